/*
 * Checks how kep.log is cut into lines and how a set is looked up in them. split_kep_log and
 * KepLogReader must give the same lines, one from memory and one from an open file in chunks, each
 * line with its text and its own line end kept apart. find_element_set then takes the first line
 * that begins with the name and the two lines after it. Since it does not look at what the lines
 * contain, line splitting decides which lines make up a set.
 */
#include "setup/kep_log.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An expected line. An empty line_end means that the file ended before any LF.
struct Line {
    std::string text;
    std::string line_end;
};

void expect_lines(const std::vector<KepLogLine>& got, const std::vector<Line>& expected)
{
    // The sizes must agree before the loop indexes both lists. A failure here leaves only this
    // helper; the test that called it goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(got[i].text, expected[i].text);
        EXPECT_EQ(got[i].line_end, expected[i].line_end);
    }
}

TEST(KepLog, LinesKeepTheirOwnLineEnds)
{
    // Nine characters over the limit of 131, so a cut is certain.
    const std::string long_line(140, 'x');
    struct Case {
        const char* why;
        std::string bytes;
        std::vector<Line> lines;
    };
    // A CR belongs to the line end only directly before an LF: "A\rB" keeps it in the text, while
    // a CR as the file's last byte is dropped. The case with the NUL byte gives its length of 5,
    // because a string made from the bare literal would stop after the A.
    const std::array cases {
        Case { "empty file", "", {} },
        Case { "CR LF lines", "A\r\nB\r\n", { { "A", "\r\n" }, { "B", "\r\n" } } },
        Case { "LF lines", "A\nB\n", { { "A", "\n" }, { "B", "\n" } } },
        Case { "line ends mixed", "A\nB\r\nC", { { "A", "\n" }, { "B", "\r\n" }, { "C", "" } } },
        Case { "no empty line after the last line end", "A\r\n", { { "A", "\r\n" } } },
        Case { "empty lines are lines", "\r\n\n", { { "", "\r\n" }, { "", "\n" } } },
        Case { "a CR inside a line belongs to it", "A\rB\r\n", { { "A\rB", "\r\n" } } },
        Case { "a CR at the very end is what is left of a line end", "A\r", { { "A", "" } } },
        // The 131-character read limit: the rest of a longer line is skipped with it.
        Case { "a long line is cut at 131 and its rest is not the next line",
            long_line + "\r\nB\r\n", { { std::string(131, 'x'), "\r\n" }, { "B", "\r\n" } } },
        Case { "a line of exactly 131 characters is whole", std::string(131, 'y') + "\n",
            { { std::string(131, 'y'), "\n" } } },
        Case { "line ends only", "\n\r\n\r", { { "", "\n" }, { "", "\r\n" }, { "", "" } } },
        Case { "a NUL byte is a byte like another", std::string("A\0B\r\n", 5),
            { { std::string("A\0B", 3), "\r\n" } } },
        Case { "a long last line without a line end is cut too", std::string(200, 'z'),
            { { std::string(131, 'z'), "" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        expect_lines(split_kep_log(c.bytes), c.lines);
    }
}

TEST(KepLog, FindsTheFirstLineThatBeginsWithTheName)
{
    // The last set lacks its second element line, which gives the two incomplete cases something
    // to run into.
    const std::string bytes = "SAT-10\r\n1 a\r\n2 a\r\n"
                              "SAT-1\r\n1 b\r\n2 b\r\n"
                              "SAT-13\r\n1 c\r\n2 c\r\n"
                              "TAIL\r\n1 d\r\n";
    struct Case {
        const char* why;
        const char* name;
        SetSearch result;
        const char* line_1;
        const char* line_2;
    };
    // "1 b" shows that any line can serve as the name line: the two lines after it are "2 b" and
    // "SAT-13", and these are returned as they stand.
    const std::array cases {
        Case { "the name of a later set", "SAT-13", SetSearch::FOUND, "1 c", "2 c" },
        Case { "SAT-1 takes the first line that begins with it: SAT-10's", "SAT-1",
            SetSearch::FOUND, "1 a", "2 a" },
        Case { "an empty name matches the first line", "", SetSearch::FOUND, "1 a", "2 a" },
        Case { "case counts", "sat-13", SetSearch::NOT_FOUND, "", "" },
        Case { "a name longer than every line", "SAT-13 EXTRA", SetSearch::NOT_FOUND, "", "" },
        Case { "a prefix of an element line counts as a name line, as its lines are not read",
            "1 b", SetSearch::FOUND, "2 b", "SAT-13" },
        Case { "a name line with one line after it is incomplete", "TAIL", SetSearch::INCOMPLETE,
            "", "" },
        Case { "the very last line is incomplete", "1 d", SetSearch::INCOMPLETE, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const FoundSet found = find_element_set(bytes, c.name);
        EXPECT_EQ(found.result, c.result);
        // For TAIL one line does follow, yet line_1 is expected empty: an incomplete set hands out
        // no part of itself.
        EXPECT_EQ(found.line_1.text, c.line_1);
        EXPECT_EQ(found.line_2.text, c.line_2);
        // The line end is empty too when nothing was found.
        EXPECT_EQ(found.line_2.line_end, c.result == SetSearch::FOUND ? "\r\n" : "");
    }
}

TEST(KepLog, AFileIsReadInChunksWithTheSameLinesAsFromMemory)
{
    // Lines across the chunk boundaries: a CR LF split between two chunks, a long line over
    // several, empty lines at a boundary.
    std::string bytes(KEP_LOG_CHUNK_BYTES - 1, 'a');
    // The a's fill all but one byte of the first chunk, so the CR is its last byte and the LF the
    // first of the next. A reader that judged the CR without waiting for the next chunk would get
    // this line end wrong.
    bytes += "\r\nB\r\n";
    // The rest of this line must be skipped through several chunks after the first 131 characters
    // are kept.
    bytes += std::string(3 * KEP_LOG_CHUNK_BYTES, 'c') + "\r\n";
    // Each LF is an empty line, and the run of them crosses a chunk boundary. The last line has no
    // LF: its first CR stays in the text and the final one is dropped.
    bytes += std::string(KEP_LOG_CHUNK_BYTES - 2, '\n') + "\rD\r";
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    // C requires a reposition between writing to a stream and reading from it, and the reader has
    // to begin at the first byte.
    std::rewind(file);
    KepLogReader reader(file);
    // The lines split from memory serve as the measure, and the fixed checks at the end make sure
    // that both are not wrong in the same way.
    const std::vector<KepLogLine> expected = split_kep_log(bytes);
    // The second pass shows that rewind makes the reader start over with nothing left from the
    // chunk it read last.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        std::vector<KepLogLine> got;
        while (auto line = reader.next_line())
            got.push_back(std::move(*line));
        std::vector<Line> wanted;
        for (const KepLogLine& line : expected)
            wanted.push_back({ line.text, line.line_end });
        expect_lines(got, wanted);
        reader.rewind();
    }
    std::fclose(file);
    // Guards the indexes 0 to 2 and the call to back() below.
    ASSERT_GE(expected.size(), 4U);
    EXPECT_EQ(expected[0].text, std::string(131, 'a'));
    EXPECT_EQ(expected[0].line_end, "\r\n");
    EXPECT_EQ(expected[1].text, "B");
    EXPECT_EQ(expected[2].text, std::string(131, 'c'));
    EXPECT_EQ(expected.back().text, "\rD");
    EXPECT_EQ(expected.back().line_end, "");
}

TEST(KepLog, NothingToFindInAnEmptyFile)
{
    // An empty name matches whatever line comes first, but here there is none, so the result is
    // NOT_FOUND and not INCOMPLETE.
    EXPECT_EQ(find_element_set(std::string_view(), "").result, SetSearch::NOT_FOUND);
    EXPECT_EQ(find_element_set(std::string_view(), "ISS").result, SetSearch::NOT_FOUND);
}

} // namespace
