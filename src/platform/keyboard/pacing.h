#pragma once
// Pacing for loops that the PC ran flat out: on today's machines they would spin a core and
// flash faster than the eye, so they wait for their next step's instant instead, while staying
// responsive to keys.

#include <cstdint>

namespace platform {

// The machine's clock in milliseconds since 1970-01-01 00:00:00 GMT: the virtual clock when
// headless, else the system clock (shifted by --clock).
std::int64_t pacing_now_ms();

// Waits until the machine's clock reaches instant_ms, or until a key byte is waiting, whichever
// comes first; true when a key byte is waiting (it is not read). An instant already past
// returns at once. The window blocks in its event wait and presents what changed; a headless
// run moves its virtual clock, and like a key poll ends the run once the script is used up and
// its end is passed.
bool wait_until_ms(std::int64_t instant_ms);

} // namespace platform
