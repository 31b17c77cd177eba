/*
 * Turns SDL key and text events into DOS keyboard bytes: one byte for a plain key, or a zero
 * followed by a code for an extended one. Function keys are computed and other special keys looked
 * up in a table. Printable characters come from the text function alone; the key function returns
 * nothing for them, so each is delivered once.
 */
#include "platform/sdl_key_map.h"

#include <array>

namespace platform {

namespace {

constexpr char EXTENDED_KEY_PREFIX = 0;
constexpr int SCAN_F1 = 59;
constexpr int SCAN_SHIFT_F1 = 84;
constexpr int SCAN_CTRL_F1 = 94;
constexpr int FUNCTION_KEY_COUNT = 10;
constexpr unsigned char LAST_ASCII = 0x7F;

struct MappedKey {
    SDL_Keycode key;
    bool extended;  // a zero byte then the code
    int code;
    bool keypad;    // only while Num Lock is off; with it on the keypad types digits
};

// key               extended code keypad
constexpr std::array<MappedKey, 25> MAPPED_KEYS = { {
    { SDLK_UP, true, 72, false },
    { SDLK_DOWN, true, 80, false },
    { SDLK_LEFT, true, 75, false },
    { SDLK_RIGHT, true, 77, false },
    { SDLK_PAGEUP, true, 73, false },
    { SDLK_PAGEDOWN, true, 81, false },
    { SDLK_HOME, true, 71, false },
    { SDLK_END, true, 79, false },
    { SDLK_INSERT, true, 82, false },
    { SDLK_DELETE, true, 83, false },
    { SDLK_ESCAPE, false, 27, false },
    { SDLK_RETURN, false, 13, false },
    { SDLK_KP_ENTER, false, 13, false },
    { SDLK_BACKSPACE, false, 8, false },
    { SDLK_TAB, false, 9, false },
    { SDLK_KP_8, true, 72, true },
    { SDLK_KP_2, true, 80, true },
    { SDLK_KP_4, true, 75, true },
    { SDLK_KP_6, true, 77, true },
    { SDLK_KP_9, true, 73, true },
    { SDLK_KP_3, true, 81, true },
    { SDLK_KP_7, true, 71, true },
    { SDLK_KP_1, true, 79, true },
    { SDLK_KP_0, true, 82, true },
    { SDLK_KP_PERIOD, true, 83, true },
} };

std::string bytes_of(const MappedKey& mapped)
{
    // Built from a list of characters because the leading zero would end a C string.
    if (mapped.extended)
        return std::string { EXTENDED_KEY_PREFIX, static_cast<char>(mapped.code) };
    return std::string(1, static_cast<char>(mapped.code));
}

} // namespace

std::string key_bytes_for_sdl_key(SDL_Keycode key, Uint16 modifiers)
{
    // F11 and F12 fall outside the range and the table, so they give no bytes.
    if (key >= SDLK_F1 && key < SDLK_F1 + FUNCTION_KEY_COUNT) {
        const int number = key - SDLK_F1;
        // Shift wins when Ctrl is held too. Shift+F3 gives 84 + 2 = 86, and Ctrl+F10 gives 94 + 9
        // = 103.
        const int first = (modifiers & KMOD_SHIFT) ? SCAN_SHIFT_F1
            : (modifiers & KMOD_CTRL)              ? SCAN_CTRL_F1
                                                   : SCAN_F1;
        return std::string { EXTENDED_KEY_PREFIX, static_cast<char>(first + number) };
    }
    const bool num_lock = (modifiers & KMOD_NUM) != 0;
    for (const MappedKey& mapped : MAPPED_KEYS) {
        // With Num Lock on, a keypad digit matches nothing here and arrives as text instead.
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
        // Every byte of a multi-byte UTF-8 character is 0x80 or more, so such a character vanishes
        // whole: 61 C3 A9 62 leaves "ab". 0x7F is dropped as well.
        if (c < LAST_ASCII)
            bytes += static_cast<char>(c);
    }
    return bytes;
}

} // namespace platform
