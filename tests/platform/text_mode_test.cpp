#include "platform/text_mode.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> all_lines(std::string_view bytes, std::size_t max_chars)
{
    platform::TextLines lines(bytes);
    std::vector<std::string> out;
    while (const auto line = lines.next_line(max_chars))
        out.push_back(*line);
    return out;
}

TEST(TextLines, LineEndsAndLimits)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* why;
        std::string_view bytes;
        std::size_t max_chars;
        Lines lines;
    };
    const std::array cases {
        Case { "no bytes, no lines", "", 79, {} },
        Case { "CR LF line ends", "ab\r\ncd\r\n", 79, { "ab", "cd" } },
        Case { "LF line ends", "ab\ncd\n", 79, { "ab", "cd" } },
        Case { "the last line needs no line end", "ab\ncd", 79, { "ab", "cd" } },
        Case { "empty lines", "\r\n\n", 79, { "", "" } },
        Case { "a CR inside a line is kept", "a\rb\n", 79, { "a\rb" } },
        Case { "a longer line is cut and its rest skipped", "abcdef\r\ngh\n", 3, { "abc", "gh" } },
        Case { "a CR at the end of the bytes ends the line", "ab\r", 79, { "ab" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(all_lines(c.bytes, c.max_chars), c.lines);
    }
}

TEST(TextLines, RestIsWhatFollowsTheLinesRead)
{
    platform::TextLines lines("name\r\n 42.25 -83.75");
    ASSERT_EQ(lines.next_line(24), "name");
    EXPECT_EQ(lines.rest(), " 42.25 -83.75");
    EXPECT_FALSE(lines.at_end());
}

TEST(DosText, LineFeedsAreStoredAsCarriageReturnAndLineFeed)
{
    EXPECT_EQ(platform::dos_text_bytes("name\n 42.2500\nTZ=xxx5"), "name\r\n 42.2500\r\nTZ=xxx5");
    EXPECT_EQ(platform::dos_text_bytes("\n\n"), "\r\n\r\n");
    EXPECT_EQ(platform::dos_text_bytes(""), "");
    // What a DOS text-mode read gives back is the text that was written.
    const std::string stored = platform::dos_text_bytes("one\ntwo\n");
    platform::TextLines lines(stored);
    EXPECT_EQ(lines.next_line(80), "one");
    EXPECT_EQ(lines.next_line(80), "two");
    EXPECT_FALSE(lines.next_line(80));
}

} // namespace
