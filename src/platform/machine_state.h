#pragma once
// What the parts of the emulated PC share inside the platform library: the options it was
// started with and the clocks. Not for use outside src/platform/.

#include "platform/machine.h"

#include <cstdint>

namespace platform {

struct MachineState {
    MachineOptions options;
    bool headless = false;
    // Window mode: --clock minus the real time at start, added to the real clock.
    std::int64_t clock_offset_ms = 0;
};

MachineState& machine_state();

// The real system clock in milliseconds since 1970.
std::int64_t real_now_ms();
// The machine's clock in milliseconds: virtual when headless, else real plus the offset.
std::int64_t now_ms();

} // namespace platform
