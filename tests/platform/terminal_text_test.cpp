// Text for the terminal: code page 437 bytes in UTF-8, control bytes of names as "?".

#include "platform/base/terminal_text.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(TerminalText, CodePage437BytesBecomeTheirCharactersInUtf8)
{
    struct Case {
        const char* why;
        // The NUL row passes its length, 3, because a string made from the bare literal would end
        // after "a".
        std::string bytes;
        std::string text; // what terminal_text gives
        std::string name; // what terminal_name gives
    };
    // The characters as Python's cp437 codec decodes the bytes.
    const std::array<Case, 7> cases { {
        { "plain text stays", "ISS 145.80", "ISS 145.80", "ISS 145.80" },
        { "the first and last accented letters", "\x80\x81", "Çü", "Çü" },
        { "the station dialogue's box", "\xD5\xCD\xB8\xB3\xD4\xBE", "╒═╕│╘╛", "╒═╕│╘╛" },
        { "three-byte characters and the no-break space at the end", "\x9E\xFE\xFF", "₧■\xC2\xA0",
            "₧■\xC2\xA0" },
        { "the teletype's own control bytes pass in the program's text", "a\a\b\r\nb", "a\a\b\r\nb",
            "a????b" },
        { "escape, tab and delete never drive the terminal", "\x1b[2J\t\x7f", "?[2J??", "?[2J??" },
        { "a NUL byte", std::string("a\0b", 3), "a?b", "a?b" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The two results differ in the teletype row alone: BEL, BS, CR and LF stay in
        // terminal_text and become four question marks in terminal_name.
        EXPECT_EQ(platform::terminal_text(c.bytes), c.text);
        EXPECT_EQ(platform::terminal_name(c.bytes), c.name);
    }
}

TEST(TerminalText, WithoutControlsKeepsTheCodePageBytes)
{
    // The byte 82 stays a single code page byte here, not UTF-8, so four bytes go in and four come
    // out.
    EXPECT_EQ(platform::without_controls("A\x1b\x82\a"), "A?\x82?");
}

TEST(TerminalText, TheWidthCountsCharactersNotBytes)
{
    EXPECT_EQ(platform::terminal_width(""), 0U);
    EXPECT_EQ(platform::terminal_width("ISS"), 3U);
    // The converted text is seven bytes long, two for the first character, three for the box line
    // and two ASCII, yet its width is 4.
    EXPECT_EQ(platform::terminal_width(platform::terminal_name("\x81\xCD x")), 4U);
}

} // namespace
