#pragma once
// The headless machine's clock: virtual milliseconds since 1970-01-01 00:00:00 GMT that move
// only when the keyboard and delay code move them, so a headless run is repeatable.

#include <cstdint>

namespace platform {

std::int64_t virtual_now_ms();
void set_virtual_now_ms(std::int64_t ms);
// Moves the clock forward; a negative step is a programmer error.
void advance_virtual_ms(std::int64_t step_ms);

} // namespace platform
