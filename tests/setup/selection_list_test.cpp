/*
 * Checks how the satellite selection list is read: raw file text goes into parse_selection_list
 * and comes out as up to sixteen entries of a source name, a display name and a ready frequency
 * text. The lines are taken strictly in threes, so a line split or skipped wrongly would shift all
 * groups after it, and many of the odd inputs here test just that. The helpers copy the used
 * entries into a plain list and compare them field by field.
 */
#include "setup/selection_list.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// n groups SAT-1 .. SAT-n with display names S1 .. Sn and frequencies 100+i.
std::string numbered_groups(int n)
{
    // For n = 2 the second group is SAT-2, S2 and 102; for n = 0 the text stays empty. Each name
    // carries its group's number, so a test can tell which groups were kept.
    std::string bytes;
    for (int i = 1; i <= n; ++i)
        bytes += "SAT-" + std::to_string(i) + "\r\nS" + std::to_string(i) + "\r\n"
            + std::to_string(100 + i) + "\r\n";
    return bytes;
}

// The three texts of one entry as a test expects them, already cut and formatted.
struct Entry {
    std::string source_name;
    std::string element_name;
    std::string frequency_text;
};

std::vector<Entry> entries_of(const SelectionList& list)
{
    std::vector<Entry> out;
    // Only the first count places are read, since count alone says how many of them the file
    // filled.
    for (std::int16_t i = 0; i < list.count; ++i) {
        const SelectionEntry& e = list.entries[static_cast<std::size_t>(i)];
        out.push_back({ e.source_name, e.element_name, e.frequency_text });
    }
    return out;
}

void expect_entries(const SelectionList& list, const std::vector<Entry>& expected)
{
    const std::vector<Entry> got = entries_of(list);
    // Ends the comparison when the counts differ, because the loop would otherwise read past the
    // shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        EXPECT_EQ(got[i].source_name, expected[i].source_name);
        EXPECT_EQ(got[i].element_name, expected[i].element_name);
        EXPECT_EQ(got[i].frequency_text, expected[i].frequency_text);
    }
}

TEST(SelectionList, FrequencyTextIsSixCharactersOfTwoDecimals)
{
    struct Case {
        const char* why;
        const char* line;
        const char* text;
    };
    // The number is written with two decimals, padded on the left to six characters and then cut
    // to six. 29.4 becomes "29.40" and gets one blank; 12345.678 becomes "12345.68" and keeps
    // "12345.", with its point. 1e300 has 301 digits before the point, of which the first six
    // remain.
    const std::array cases {
        Case { "rounded to two decimals", "145.8125", "145.81" },
        Case { "a short number is right-aligned in six", "29.4", " 29.40" },
        Case { "a four-digit number loses its second decimal", "1269.5", "1269.5" },
        Case { "a five-digit number keeps six characters", "12345.678", "12345." },
        Case { "leading blanks are skipped", "   137.9125", "137.91" },
        Case { "trailing text ends the number", "436.795 MHz", "436.80" },
        Case { "text that is no number reads as 0", "downlink", "  0.00" },
        Case { "an empty line reads as 0", "", "  0.00" },
        Case { "negative", "-1.5", " -1.50" },
        Case { "a huge number is cut, not overflowed", "1e300", "100000" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(frequency_text(c.line), c.text);
    }
}

TEST(SelectionList, GroupsOfThreeLinesInFileOrder)
{
    const SelectionList list = parse_selection_list(
        "ISS (ZARYA)\r\nISS\r\n145.800\r\nNOAA 18\r\nNOAA 18\r\n137.9125\r\n");
    expect_entries(
        list, { { "ISS (ZARYA)", "ISS", "145.80" }, { "NOAA 18", "NOAA 18", "137.91" } });
}

TEST(SelectionList, NamesAreCutTo11And8Characters)
{
    // METEOSAT-11 (MSG-4) keeps its first 11 characters and MOLNIYA 1-91 its first 8, which end in
    // a blank that is not trimmed. EIGHT-CH just fits.
    const SelectionList list
        = parse_selection_list("METEOSAT-11 (MSG-4)\nMOLNIYA 1-91\n1691.0\nSAT\nEIGHT-CH\n1\n");
    expect_entries(
        list, { { "METEOSAT-11", "MOLNIYA ", "1691.0" }, { "SAT", "EIGHT-CH", "  1.00" } });
}

TEST(SelectionList, AtMostSixteenGroups)
{
    struct Case {
        const char* why;
        int groups;
        int count;
    };
    // The cases stand on both sides of the limit: 16 groups fill the list, and 17 and 20 go past
    // it.
    const std::array cases {
        Case { "no group", 0, 0 },
        Case { "one group", 1, 1 },
        Case { "sixteen groups", 16, 16 },
        Case { "a seventeenth group is ignored", 17, 16 },
        Case { "twenty groups give sixteen", 20, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const SelectionList list = parse_selection_list(numbered_groups(c.groups));
        EXPECT_EQ(list.count, c.count);
        // With no group, count - 1 would be -1 and turn into a huge index.
        if (c.count > 0) {
            const SelectionEntry& last = list.entries[static_cast<std::size_t>(c.count - 1)];
            // The last entry is SAT-16 even for 20 groups, so the first sixteen are kept and later
            // ones do not overwrite them.
            EXPECT_EQ(last.source_name, "SAT-" + std::to_string(c.count));
        }
    }
}

TEST(SelectionList, TheCountMessage)
{
    EXPECT_EQ(selection_count_message(16),
        "\nNumber of satellites found (max 16) in TARV_LST.DAT:  16.\n");
    EXPECT_EQ(
        selection_count_message(0), "\nNumber of satellites found (max 16) in TARV_LST.DAT:  0.\n");
}

TEST(SelectionList, BadInput)
{
    // Eleven characters longer than the read limit of 49, and so also longer than the 11 kept of a
    // name.
    const std::string long_name(60, 'A');
    struct Case {
        const char* why;
        std::string bytes;
        std::vector<Entry> entries;
    };
    // A group counts as soon as its first line exists; lines missing after it read as empty, and
    // an empty frequency as 0. If the 11 characters past the limit in long_name were taken for the
    // next line, the display name would be eight A's and B would be read as the frequency. In the
    // case after it, 49 blanks fill the limit and the 7 in column 50 is lost, so the frequency is
    // 0.
    const std::array cases {
        Case { "empty file", "", {} },
        Case { "an empty first line gives an empty name", "\r\nX\r\n1\r\n",
            { { "", "X", "  1.00" } } },
        Case { "a group cut short after its name reads the rest as empty", "SAT-1\r\n",
            { { "SAT-1", "", "  0.00" } } },
        Case { "a group cut short after its display name", "SAT-1\nS1",
            { { "SAT-1", "S1", "  0.00" } } },
        Case { "LF line ends as a Unix editor writes them", "A\nB\n2.5\n",
            { { "A", "B", "  2.50" } } },
        Case { "no line end after the last line", "A\r\nB\r\n2.5", { { "A", "B", "  2.50" } } },
        // The 49-character read limit: what is past it is skipped with its line, not taken
        // as the next line of the group.
        Case { "a line longer than the read limit does not become the next line",
            long_name + "\r\nB\r\n3\r\n", { { "AAAAAAAAAAA", "B", "  3.00" } } },
        Case { "a frequency past column 49 is not read",
            "A\r\nB\r\n" + std::string(49, ' ') + "7\r\n", { { "A", "B", "  0.00" } } },
        Case { "a blank line as the frequency", "A\r\nB\r\n\r\nC\r\nD\r\n4\r\n",
            { { "A", "B", "  0.00" }, { "C", "D", "  4.00" } } },
        Case {
            "a CR alone does not end a line", "A\rB\r\nC\r\n5\r\n", { { "A\rB", "C", "  5.00" } } },
        Case { "control and high bytes are kept as they are", "\x01\xFF\r\n\xCD\r\n6\r\n",
            { { "\x01\xFF", "\xCD", "  6.00" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        expect_entries(parse_selection_list(c.bytes), c.entries);
    }
}

} // namespace
