#pragma once
// The headless keyboard: a key script played against the virtual clock.
//
// Timing rules:
// - the clock moves only by delay, by 1 microsecond for each kbhit poll, by a pacing wait (to
//   its instant, or to the next key's time when that comes first) and, when the program blocks
//   for a key, by jumping to the time the next scripted key becomes due;
// - a snap fires once every key written before it has been read and the clock has reached
//   its time; a delay that runs past a snap's time is split there, so the snap shows the
//   screen as it was at that instant of the delay;
// - the run ends with status 3 and "key script ran out" on standard error when the program
//   blocks for a key and none is left (after the snaps still due are taken), or when it polls
//   with every item used and the clock past the script's end (the time after its last wait),
//   so that a polling loop cannot run for ever.

#include "platform/input/key_script.h"

#include <cstdint>

namespace platform {

inline constexpr int SCRIPT_RAN_OUT_STATUS = 3;
inline constexpr const char* SCRIPT_RAN_OUT_MESSAGE = "key script ran out";

// Starts playing the script with its time 0 at the virtual clock's present reading.
void start_headless_keys(KeyScript script);

bool headless_key_waiting();
int headless_next_key_byte();
void headless_wait_ms(std::int64_t milliseconds);
// Until the instant (milliseconds since 1970) or until a key byte is due, whichever comes
// first; true when a key byte is waiting.
bool headless_wait_until_ms(std::int64_t instant_ms);

} // namespace platform
