#pragma once
// The headless machine's clock: virtual microseconds since 1970-01-01 00:00:00 GMT that move
// only when the keyboard and delay code move them, so a headless run is repeatable.

#include <cstdint>

namespace platform {

inline constexpr std::int64_t US_PER_MS = 1000;

std::int64_t virtual_now_us();
void set_virtual_now_us(std::int64_t us);
// Moves the clock forward; a negative step is a programmer error.
void advance_virtual_us(std::int64_t step_us);

// The clock in whole milliseconds (rounded down), and set to a millisecond.
std::int64_t virtual_now_ms();
void set_virtual_now_ms(std::int64_t ms);

} // namespace platform
