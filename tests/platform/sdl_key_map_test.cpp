/*
 * Checks how key presses and typed text turn into key bytes: the first test passes key codes with
 * modifier states, the second passes UTF-8 strings. The two mappings share out the keyboard. A key
 * whose character arrives as text must give no bytes in the first, or one press would count twice.
 */
#include "platform/window/sdl_key_map.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SdlKeyMapTest, KeysWithoutTextGiveThePcBytes)
{
    struct Case {
        const char* why;
        SDL_Keycode key;
        Uint16 modifiers;
        // The braces build the string from a list, so { '\0', 59 } holds two bytes and the leading
        // zero counts in the comparison.
        std::string bytes;
    };
    const std::array<Case, 14> cases = { {
        { "F1", SDLK_F1, KMOD_NONE, { '\0', 59 } },
        { "F10", SDLK_F10, KMOD_NONE, { '\0', 68 } },
        { "Shift-F4", SDLK_F4, KMOD_LSHIFT, { '\0', 87 } },
        { "Ctrl-F4", SDLK_F4, KMOD_RCTRL, { '\0', 97 } },
        { "F11 is no PC key here", SDLK_F11, KMOD_NONE, {} },
        { "Up", SDLK_UP, KMOD_NONE, { '\0', 72 } },
        { "Page Down", SDLK_PAGEDOWN, KMOD_NONE, { '\0', 81 } },
        { "End", SDLK_END, KMOD_NONE, { '\0', 79 } },
        { "Esc", SDLK_ESCAPE, KMOD_NONE, { 27 } },
        { "keypad Enter", SDLK_KP_ENTER, KMOD_NUM, { 13 } },
        { "Backspace", SDLK_BACKSPACE, KMOD_NONE, { 8 } },
        { "keypad 8 without Num Lock is Up", SDLK_KP_8, KMOD_NONE, { '\0', 72 } },
        { "keypad 8 with Num Lock types its digit as text", SDLK_KP_8, KMOD_NUM, {} },
        { "letters come as text", SDLK_p, KMOD_LSHIFT, {} },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(platform::key_bytes_for_sdl_key(c.key, c.modifiers), c.bytes);
    }
}

TEST(SdlKeyMapTest, TextInputGivesItsAsciiBytes)
{
    EXPECT_EQ(platform::key_bytes_for_sdl_text("P"), "P");
    EXPECT_EQ(platform::key_bytes_for_sdl_text("a;"), "a;");
    // C3 A9 is one character in UTF-8, so both its bytes go.
    EXPECT_EQ(platform::key_bytes_for_sdl_text("\xC3\xA9x"), "x")
        << "non-ASCII letters are dropped";
}

} // namespace
