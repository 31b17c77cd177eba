/*
 * Checks reading and writing of DOS text lines, from bytes in memory and from a C stream. The two
 * readers have different rules: TextLines drops the line end and skips what exceeds the limit,
 * while read_text_line keeps the end as a single LF and leaves the excess for the next call. Small
 * helpers call each reader until it gives no line, so the tables can compare whole lists. The
 * writing direction is checked by its bytes and by reading them back.
 */
#include "platform/base/text_mode.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> all_lines(std::string_view bytes, std::size_t max_chars)
{
    platform::TextLines lines(bytes);
    std::vector<std::string> out;
    // The loop ends on an empty optional, not on an empty string, so "\r\n\n" still gives two
    // empty lines.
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
    // The checks below depend on this read, so a failure stops the test. The CR LF is consumed
    // with the line, and the rest starts at the space.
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
    // The final line end closes "two" and does not open an empty third line.
    EXPECT_FALSE(lines.next_line(80));
}

// Every line read_text_line gives from the start of the bytes, and where the stream then is.
struct StreamLines {
    std::vector<std::string> lines;
    // A byte offset, not a character count of the line; it stays 0 when no line was read.
    long position_after_first = 0;
};

StreamLines stream_lines(const std::string& bytes, std::size_t max_chars)
{
    // tmpfile opens in binary mode, so CR and LF are stored unchanged and ftell counts real bytes.
    std::FILE* stream = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    // C requires a reposition between writing and reading on one stream; this one also goes back
    // to the first byte.
    std::rewind(stream);
    StreamLines out;
    while (const auto line = platform::read_text_line(stream, max_chars)) {
        out.lines.push_back(*line);
        if (out.lines.size() == 1)
            out.position_after_first = std::ftell(stream);
    }
    std::fclose(stream);
    return out;
}

TEST(ReadTextLine, ReadsAsADosTextModeFgets)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* why;
        std::string bytes;
        std::size_t max_chars;
        Lines lines;
        long position_after_first;
    };
    // With "ab\r\ncd" the first line has three characters but the stream stands at 4, past both CR
    // and LF. With "abcd\r\nx" and limit 4 it stops before the CR, so the next read gives a lone
    // "\n".
    const std::array cases {
        Case { "nothing at the end", "", 79, {}, 0 },
        Case { "CR LF reads as LF, kept with the line", "ab\r\ncd", 79, { "ab\n", "cd" }, 4 },
        Case { "a bare LF line end", "ab\ncd\n", 79, { "ab\n", "cd\n" }, 3 },
        Case { "a lone CR is a character", "a\rb\r\n", 79, { "a\rb\n" }, 5 },
        Case { "a CR as the last byte stays", "ab\r", 79, { "ab\r" }, 3 },
        Case {
            "a longer line is left where the limit fell", "abcdef\r\n", 4, { "abcd", "ef\n" }, 4 },
        Case { "a limit that falls on the line end reads the end next", "abcd\r\nx", 4,
            { "abcd", "\n", "x" }, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const StreamLines read = stream_lines(c.bytes, c.max_chars);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.position_after_first, c.position_after_first);
    }
}

} // namespace
