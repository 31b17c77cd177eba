/*
 * Turns SDL key presses and text input into PC key bytes. A key press is tried first as a function
 * key, whose code is computed, then against a table of keys; a key found in neither gives an empty
 * string. Printable characters go through the text path instead, so one press does not give its
 * character twice.
 */
#include "platform/window/sdl_key_map.h"

#include "platform/input/key_bytes.h"

#include <array>

namespace platform {

namespace {

constexpr unsigned char LAST_ASCII = 0x7F;

struct MappedKey {
    SDL_Keycode key;
    bool extended; // a zero byte then the code
    int code;
    bool keypad; // only while Num Lock is off; with it on the keypad types digits
};

// key               extended code keypad
constexpr std::array<MappedKey, 25> MAPPED_KEYS = { {
    { SDLK_UP, true, SCAN_UP, false },
    { SDLK_DOWN, true, SCAN_DOWN, false },
    { SDLK_LEFT, true, SCAN_LEFT, false },
    { SDLK_RIGHT, true, SCAN_RIGHT, false },
    { SDLK_PAGEUP, true, SCAN_PAGE_UP, false },
    { SDLK_PAGEDOWN, true, SCAN_PAGE_DOWN, false },
    { SDLK_HOME, true, SCAN_HOME, false },
    { SDLK_END, true, SCAN_END, false },
    { SDLK_INSERT, true, SCAN_INSERT, false },
    { SDLK_DELETE, true, SCAN_DELETE, false },
    { SDLK_ESCAPE, false, KEY_ESC, false },
    { SDLK_RETURN, false, KEY_ENTER, false },
    { SDLK_KP_ENTER, false, KEY_ENTER, false },
    { SDLK_BACKSPACE, false, KEY_BACKSPACE, false },
    { SDLK_TAB, false, KEY_TAB, false },
    { SDLK_KP_8, true, SCAN_UP, true },
    { SDLK_KP_2, true, SCAN_DOWN, true },
    { SDLK_KP_4, true, SCAN_LEFT, true },
    { SDLK_KP_6, true, SCAN_RIGHT, true },
    { SDLK_KP_9, true, SCAN_PAGE_UP, true },
    { SDLK_KP_3, true, SCAN_PAGE_DOWN, true },
    { SDLK_KP_7, true, SCAN_HOME, true },
    { SDLK_KP_1, true, SCAN_END, true },
    { SDLK_KP_0, true, SCAN_INSERT, true },
    { SDLK_KP_PERIOD, true, SCAN_DELETE, true },
} };

std::string bytes_of(const MappedKey& mapped)
{
    return mapped.extended ? extended_key_bytes(mapped.code)
                           : std::string(1, static_cast<char>(mapped.code));
}

} // namespace

std::string key_bytes_for_sdl_key(SDL_Keycode key, Uint16 modifiers)
{
    if (key >= SDLK_F1 && key < SDLK_F1 + FUNCTION_KEY_COUNT) {
        const int number = key - SDLK_F1;
        // Shift is tested first, so it wins when Ctrl is held too. Each set of codes runs on from
        // its F1: Shift+F3 has number 2 and gives SCAN_SHIFT_F1 + 2.
        const int first = (modifiers & KMOD_SHIFT) ? SCAN_SHIFT_F1
            : (modifiers & KMOD_CTRL)              ? SCAN_CTRL_F1
                                                   : SCAN_F1;
        return extended_key_bytes(first + number);
    }
    const bool num_lock = (modifiers & KMOD_NUM) != 0;
    for (const MappedKey& mapped : MAPPED_KEYS) {
        // With Num Lock on, keypad 8 skips its row and ends with no bytes, leaving the digit to
        // text input; keypad Enter is not marked as keypad, so it matches either way.
        if (mapped.key == key && !(mapped.keypad && num_lock))
            return bytes_of(mapped);
    }
    return {};
}

std::string key_bytes_for_sdl_text(const char* utf8)
{
    std::string bytes;
    for (const char* p = utf8; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Every byte of a multi-byte UTF-8 character is 0x80 or above, so the whole character
        // drops out: "aé" arrives as 61 C3 A9 and leaves only 61. The unsigned copy matters, as a
        // signed char would make those bytes negative and let them pass.
        if (c < LAST_ASCII)
            bytes += static_cast<char>(c);
    }
    return bytes;
}

} // namespace platform
