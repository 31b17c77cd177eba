/*
 * Keeps the virtual time as one process-wide microsecond count, converted for millisecond callers.
 */
#include "platform/input/virtual_clock.h"

#include <cassert>

namespace platform {

namespace {

std::int64_t current_us = 0;

} // namespace

std::int64_t virtual_now_us()
{
    return current_us;
}

void set_virtual_now_us(std::int64_t us)
{
    current_us = us;
}

void advance_virtual_us(std::int64_t step_us)
{
    assert(step_us >= 0);
    current_us += step_us;
}

std::int64_t virtual_now_ms()
{
    const std::int64_t ms = current_us / US_PER_MS;
    // Division truncates towards zero, so negative remainders need one less: -1500 us gives -2 ms.
    return current_us % US_PER_MS < 0 ? ms - 1 : ms;
}

void set_virtual_now_ms(std::int64_t ms)
{
    current_us = ms * US_PER_MS;
}

} // namespace platform
