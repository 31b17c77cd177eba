/*
 * Holds one millisecond count for the whole process, starting at zero, which callers read, step
 * forward or set outright, even backwards.
 */
#include "platform/virtual_clock.h"

#include <cassert>

namespace platform {

namespace {

std::int64_t current_ms = 0;

} // namespace

std::int64_t virtual_now_ms()
{
    return current_ms;
}

void set_virtual_now_ms(std::int64_t ms)
{
    current_ms = ms;
}

void advance_virtual_ms(std::int64_t step_ms)
{
    assert(step_ms >= 0);
    current_ms += step_ms;
}

} // namespace platform
