/*
 * Reads the time from one process-wide setting: the virtual clock alone, or the system clock plus
 * an offset.
 */
#include "platform/input/clock.h"

#include "platform/input/virtual_clock.h"

#include <chrono>

namespace platform {

namespace {

constexpr std::int64_t MS_PER_S = 1000;

} // namespace

namespace {

ClockSource clock_source;

} // namespace

void set_clock_source(const ClockSource& source)
{
    clock_source = source;
}

std::int64_t real_now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t now_ms()
{
    if (clock_source.is_virtual)
        return virtual_now_ms();
    return real_now_ms() + clock_source.offset_ms;
}

std::int64_t real_instant_of(std::int64_t machine_ms)
{
    // Undoes the shift in now_ms() without consulting is_virtual: at offset 5000, machine time
    // 12000 is system time 7000.
    return machine_ms - clock_source.offset_ms;
}

std::int64_t time_now()
{
    return floor_div(now_ms(), MS_PER_S);
}

} // namespace platform
