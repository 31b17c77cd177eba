#pragma once
// Where key bytes come from: the key script in headless mode, the window's keyboard otherwise.
// These carry the timing rules of each mode (the virtual clock, the end of the script).

#include <cstdint>

namespace platform {

// Where key bytes come from; the machine sets it once at start.
enum class KeySource : std::uint8_t { WINDOW, SCRIPT };
void set_key_source(KeySource source);

// True when a key byte is waiting. Headless: advances the virtual clock by 1 ms per call.
bool key_waiting();
// Blocks for the next key byte.
int next_key_byte();
// Waits the given milliseconds (virtual time when headless).
void wait_ms(std::int64_t milliseconds);

} // namespace platform
