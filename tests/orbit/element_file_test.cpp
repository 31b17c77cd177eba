/*
 * Checks how the text of an element file becomes ElementSet records, and how a two-digit epoch
 * year becomes a calendar year. The field tests take a real record of a name line, two element
 * lines and a frequency line, write other text over fixed columns and read the result back. The
 * remaining tests vary line ends, lengths and the place where the file breaks off. Throughout, the
 * parser is expected to return what it can: an unreadable number becomes 0, a record without its
 * second element line is dropped, and loading stops at 16 sets.
 */
#include "orbit/element_file.h"
#include "support/element_records.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

// The line with text written over it from a column counted from 1, padded with blanks.
std::string with_columns(std::string_view line, std::size_t first_column, std::string_view text)
{
    // Column 27 is index 26, so seven characters there need a line of at least 33. Padding first
    // keeps replace from throwing on a start beyond the end, and replacing as many characters as
    // are written leaves the later columns in place.
    std::string out(line);
    if (out.size() < first_column - 1 + text.size())
        out.resize(first_column - 1 + text.size(), ' ');
    out.replace(first_column - 1, text.size(), text);
    return out;
}

TEST(ElementFile, ReadsEveryFieldOfARealSet)
{
    const auto sets = parse_element_file(iss_record());
    ASSERT_EQ(sets.size(), 1U);
    const ElementSet& s = sets[0];
    EXPECT_EQ(s.name, "ISS");
    EXPECT_EQ(s.epoch_year, 18);
    EXPECT_EQ(s.epoch_day, 20.89808844);
    EXPECT_EQ(s.inclination, 51.6424);
    EXPECT_EQ(s.raan, 32.9776);
    // The line holds only the digits 0003646; the decimal point in front of them is implied.
    EXPECT_EQ(s.eccentricity, 0.0003646);
    EXPECT_EQ(s.arg_perigee, 28.7227);
    EXPECT_EQ(s.mean_anomaly, 39.5332);
    EXPECT_EQ(s.mean_motion, 15.54190080);
    // Columns 64-68 hold " 9561"; column 69 is the checksum.
    EXPECT_EQ(s.revolution, 9561);
    EXPECT_EQ(s.frequency, 145.8);
    EXPECT_EQ(epoch_calendar_year(s), 2018);
}

TEST(ElementFile, FieldExamples)
{
    struct Case {
        const char* why;
        std::size_t line; // 1 or 2: element line
        std::size_t first_column;
        std::string_view text;
        // A pointer to member, so that one table can check different fields of the record.
        double ElementSet::*field;
        double expected;
    };
    // Each text starts at the first column of its field. In the last case the 16 characters from
    // column 53 split into 15.08965836 in columns 53 to 63 and 32313 in 64 to 68, which belong to
    // the revolution number. Day 1.0 is midnight at the start of 1 January, which makes 7.5 noon
    // on the 7th.
    const std::array cases {
        Case { "eccentricity read behind an inserted point", 2, 27, "0011734",
            &ElementSet::eccentricity, 0.0011734 },
        Case { "smallest eccentricity", 2, 27, "0000001", &ElementSet::eccentricity, 1.0E-7 },
        Case { "largest eccentricity stays below 1", 2, 27, "9999999", &ElementSet::eccentricity,
            0.9999999 },
        Case { "blank eccentricity", 2, 27, "       ", &ElementSet::eccentricity, 0.0 },
        Case { "epoch day with leading blanks is noon on 7 January", 1, 21, "  7.50000000",
            &ElementSet::epoch_day, 7.5 },
        Case { "letters in a numeric column read as 0", 2, 9, "abcdefgh", &ElementSet::inclination,
            0.0 },
        Case { "a number with trailing garbage reads as far as it goes", 2, 53, "14.5x123456",
            &ElementSet::mean_motion, 14.5 },
        Case { "mean motion ends where the revolution number begins, as in HST's set", 2, 53,
            "15.0896583632313", &ElementSet::mean_motion, 15.08965836 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Only the line that the case names is altered; the other stays the real one.
        const std::string line_1 = c.line == 1 ? with_columns(ISS_LINE_1, c.first_column, c.text)
                                               : std::string(ISS_LINE_1);
        const std::string line_2 = c.line == 2 ? with_columns(ISS_LINE_2, c.first_column, c.text)
                                               : std::string(ISS_LINE_2);
        const auto sets = parse_element_file(record("X", line_1, line_2, "1"));
        ASSERT_EQ(sets.size(), 1U);
        // Compared without a tolerance: the field must be the same double as the literal.
        EXPECT_EQ(sets[0].*c.field, c.expected);
    }
}

TEST(ElementFile, FieldsEndAtTheirLastColumn)
{
    // Digits right after a field must not be read into it.
    const std::string line_2 = with_columns(ISS_LINE_2, 18, "12345678");
    // Eight digits fill columns 18 to 25 and the 9 goes into column 26, right behind them. A
    // reader that ran on would give 123456789.
    const auto with_digits_after
        = parse_element_file(record("X", ISS_LINE_1, with_columns(line_2, 26, "9"), "1"));
    ASSERT_EQ(with_digits_after.size(), 1U);
    EXPECT_EQ(with_digits_after[0].raan, 12345678.0);
}

TEST(ElementFile, RevolutionAndFrequencyExamples)
{
    struct Case {
        const char* why;
        std::string_view revolution_columns;
        std::string_view frequency_line;
        std::int32_t revolution;
        double frequency;
    };
    // The revolution is read as a real number and then cut to an integer, so 12.9 gives 12.
    // Converting a double that is NaN or beyond 32 bits to an integer is undefined in C++, hence
    // the expected clamp to 2147483647 and the 0 for nan.
    const std::array cases {
        Case { "five digits", "12345", "145.8", 12345, 145.8 },
        Case { "blank revolution field", "     ", "145.8", 0, 145.8 },
        Case { "only the first six characters of the frequency", "    1", "2401.500", 1, 2401.5 },
        Case { "a real revolution number is truncated", " 12.9", "  29.40", 12, 29.4 },
        Case { "corrupt text beyond 32 bits is clamped", "9e99 ", "x", 2147483647, 0.0 },
        Case { "nan reads as 0", "nan  ", "", 0, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto sets = parse_element_file(record(
            "X", ISS_LINE_1, with_columns(ISS_LINE_2, 64, c.revolution_columns), c.frequency_line));
        ASSERT_EQ(sets.size(), 1U);
        EXPECT_EQ(sets[0].revolution, c.revolution);
        EXPECT_EQ(sets[0].frequency, c.frequency);
    }
}

TEST(ElementFile, CalendarYearOfTheTwoDigits)
{
    struct Case {
        const char* why;
        std::int16_t digits;
        std::int16_t year;
    };
    // The turn lies between 56 and 57, the usual rule for two-line sets, since the first satellite
    // flew in 1957.
    const std::array cases {
        Case { "99 is the last year of the 1900s", 99, 1999 },
        Case { "00 is 2000", 0, 2000 },
        Case { "56 is the last year of the 2000s", 56, 2056 },
        Case { "57 is the first year of the 1900s", 57, 1957 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ElementSet set;
        set.epoch_year = c.digits;
        EXPECT_EQ(epoch_calendar_year(set), c.year);
    }
}

TEST(ElementFile, NamesAndLineEnds)
{
    // The second name is empty on purpose. Were its blank line skipped, each later line of the
    // record would be taken for the one before it.
    const std::string crlf = iss_record("ISS (ZARYA)") + iss_record("");
    const std::string lf = record("ISS (ZARYA)", ISS_LINE_1, ISS_LINE_2, "145.80", "\n")
        + record("", ISS_LINE_1, ISS_LINE_2, "145.80", "\n");
    const auto from_crlf = parse_element_file(crlf);
    const auto from_lf = parse_element_file(lf);
    ASSERT_EQ(from_crlf.size(), 2U);
    ASSERT_EQ(from_lf.size(), 2U);
    EXPECT_EQ(from_crlf[0].name, "ISS (ZARYA)");
    EXPECT_EQ(from_crlf[1].name, "") << "an empty name line still gives a record";
    // A carriage return left at the end of a CRLF line would show up here as a difference in the
    // name.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(from_lf[i].name, from_crlf[i].name);
        EXPECT_EQ(from_lf[i].revolution, from_crlf[i].revolution);
        EXPECT_EQ(from_lf[i].frequency, from_crlf[i].frequency);
    }
    const auto long_name = parse_element_file(iss_record("A NAME OF TWENTY CHARS"));
    ASSERT_EQ(long_name.size(), 1U);
    // The cut is by count and may fall inside a word; "ISS (ZARYA)" above has exactly 11
    // characters and stays whole.
    EXPECT_EQ(long_name[0].name, "A NAME OF T") << "names keep their first 11 characters";
}

TEST(ElementFile, DamagedFiles)
{
    std::string garbage;
    // A fixed formula instead of random numbers, so a failure comes back on every run.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    const std::string long_line(200, '7');
    struct Case {
        const char* why;
        std::string bytes;
        // Equal limits ask for an exact count; only the garbage case leaves a range.
        std::size_t min_count;
        std::size_t max_count;
    };
    // The second element line decides whether a broken record counts: cut before it, the NOAA
    // record is lost and 1 set remains; cut after it, 2 remain.
    const std::array cases {
        Case { "empty file", "", 0, 0 },
        Case { "a name line alone", "ISS\r\n", 0, 0 },
        Case { "a record cut short after its first element line",
            iss_record() + "NOAA\r\n" + std::string(ISS_LINE_1) + "\r\n", 1, 1 },
        Case { "a last record without its frequency line is kept",
            iss_record() + "NOAA\r\n" + std::string(ISS_LINE_1) + "\r\n" + std::string(ISS_LINE_2),
            2, 2 },
        Case { "200-character lines",
            long_line + "\n" + long_line + "\n" + long_line + "\n" + long_line + "\n", 1, 1 },
        Case { "binary garbage loads what its lines give, never more than 16", garbage, 0, 16 },
        Case { "twenty records: the first 16 are loaded", repeated_records(20), 16, 16 },
        Case { "sixteen records and a seventeenth name line", repeated_records(16) + "EXTRA\r\n",
            16, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto sets = parse_element_file(c.bytes);
        EXPECT_GE(sets.size(), c.min_count);
        EXPECT_LE(sets.size(), c.max_count);
    }
    const auto twenty = parse_element_file(repeated_records(20));
    ASSERT_EQ(twenty.size(), 16U);
    // The names count from 1, so index 15 holds the sixteenth: the first records are kept, not the
    // last.
    EXPECT_EQ(twenty[15].name, "SAT-16");
    const auto missing_frequency = parse_element_file(
        iss_record() + "NOAA\r\n" + std::string(ISS_LINE_1) + "\r\n" + std::string(ISS_LINE_2));
    // The missing line costs only the frequency; the element lines are still read in full.
    EXPECT_EQ(missing_frequency[1].frequency, 0.0);
    EXPECT_EQ(missing_frequency[1].mean_motion, 15.5419008);
    // Here the last line has no line end, unlike in the table, and must still be read.
    const auto long_lines
        = parse_element_file(long_line + "\n" + long_line + "\n" + long_line + "\n" + long_line);
    EXPECT_EQ(long_lines[0].name, "77777777777");
    // Six characters are taken from the frequency line, as eleven are for the name, so 200 sevens
    // give 777777.
    EXPECT_EQ(long_lines[0].frequency, 777777.0);
}

} // namespace
