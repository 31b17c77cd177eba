#pragma once
// The PC key bytes of SDL key events. Printable characters come from SDL's text input (so
// Shift and the keyboard layout are right); these are the keys that have no text: function,
// cursor and editing keys, and the keypad's cursor keys while Num Lock is off.

#include <SDL.h>
#include <string>

namespace platform {

// The bytes of a key press, or empty when the key gives none (or gives its text instead).
std::string key_bytes_for_sdl_key(SDL_Keycode key, Uint16 modifiers);

// The bytes of SDL text input (UTF-8): the ASCII characters, others dropped.
std::string key_bytes_for_sdl_text(const char* utf8);

} // namespace platform
