#pragma once
// The PC clock, in 64-bit seconds (or milliseconds) since 1970-01-01 00:00:00 GMT; calendar.h
// breaks its instants down.

#include "platform/base/calendar.h"
#include "platform/base/floor_div.h"

#include <cstdint>

namespace platform {

// What the machine's clock reads: the virtual clock (a headless run), or the system clock
// shifted by offset_ms (--clock in a window). The machine sets it once at start.
struct ClockSource {
    bool is_virtual = false;
    std::int64_t offset_ms = 0;
};
void set_clock_source(const ClockSource& source);

// The system clock in milliseconds since 1970.
std::int64_t real_now_ms();
// The machine's clock in milliseconds since 1970.
std::int64_t now_ms();
// The system clock's reading when the machine's clock reads machine_ms.
std::int64_t real_instant_of(std::int64_t machine_ms);

// The current instant: the virtual clock in headless mode, else the system clock (shifted by
// --clock when given).
std::int64_t time_now();

} // namespace platform
