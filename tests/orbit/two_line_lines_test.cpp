// Element lines built from orbit mean-element messages: a record made from a published set gives
// that set's two lines back, column for column; Alpha-5 numbers go both ways.

#include "orbit/two_line_lines.h"
#include "support/element_records.h"
#include "support/file_bytes.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The space station's set of 20 January 2018 as the catalogue's OMM gives it.
OmmElements iss_elements()
{
    // The epoch is held both as text and as parts, and the two must agree: 21:33:14.841216 is
    // 77,594.841216 s into the day, or 0.89808844 of a day, which the element line writes as
    // 18020.89808844. The tests below start from a copy of this set and change single values.
    return OmmElements { .name = "ISS (ZARYA)",
        .object_id = "1998-067A",
        .epoch_text = "2018-01-20T21:33:14.841216",
        .epoch_year = 2018,
        .epoch_day_of_year = 20,
        .epoch_microsecond_of_day = 77'594'841'216,
        .mean_motion = 15.5419008,
        .eccentricity = 0.0003646,
        .inclination = 51.6424,
        .raan = 32.9776,
        .arg_perigee = 28.7227,
        .mean_anomaly = 39.5332,
        .ephemeris_type = 0,
        .classification = "U",
        .catalogue_number = 25544,
        .element_set_number = 999,
        .revolution = 9561,
        .bstar = 0.00003855,
        .mean_motion_dot = 0.00002078,
        .mean_motion_ddot = 0.0 };
}

// The lines of the sample kep.log after the name line that begins with the name.
std::pair<std::string, std::string> sample_lines(std::string_view name)
{
    const std::string kep_log = file_bytes(std::string(TARVIK_SOURCE_DIR) + "/data/kep.log");
    // The line end is part of the search, so a name that is merely the beginning of a longer one
    // does not match: NOAA 1 would not find NOAA 19.
    const std::size_t at = kep_log.find(std::string(name) + "\r\n");
    const std::size_t line_1 = kep_log.find('\n', at) + 1;
    const std::size_t line_2 = kep_log.find('\n', line_1) + 1;
    // Cutting at the fixed length leaves out the carriage return that would otherwise spoil the
    // comparison.
    return { kep_log.substr(line_1, TWO_LINE_CHARS), kep_log.substr(line_2, TWO_LINE_CHARS) };
}

TEST(TwoLineLines, APublishedSetComesBackColumnForColumn)
{
    const TwoLineBuild built = two_line_lines(iss_elements());
    // Asserted, not expected, because the lines are dereferenced next.
    ASSERT_TRUE(built.lines);
    EXPECT_EQ(built.lines->line_1, ISS_LINE_1);
    EXPECT_EQ(built.lines->line_2, ISS_LINE_2);

    // The hand-made OMM's first records are the sample's sets of a low orbit and of a Molniya
    // orbit with a revolution number of five digits, as the catalogue's CSV writes them.
    std::vector<OmmText> records;
    read_omm(
        ElementTextFormat::OMM_CSV, fixture_bytes("omm_hand_made.csv"), [&](const OmmText& record) {
            // Each record is copied so that it can be used after the reader has returned; true
            // lets the reading go on to the next one.
            records.push_back(record);
            return true;
        });
    ASSERT_GE(records.size(), 2U);
    for (const OmmText& record : { records[0], records[1] }) {
        // The record's own name selects the lines to compare with, so the names in the hand-made
        // file must be spelled as in kep.log.
        const std::string name = record[OmmField::OBJECT_NAME].value_or("");
        SCOPED_TRACE(name);
        // A record that yields no elements makes value() throw, which fails the test here.
        const TwoLineBuild from_record = two_line_lines(omm_elements(record).elements.value());
        ASSERT_TRUE(from_record.lines);
        const auto [line_1, line_2] = sample_lines(name);
        EXPECT_EQ(from_record.lines->line_1, line_1);
        EXPECT_EQ(from_record.lines->line_2, line_2);
    }
}

TEST(TwoLineLines, Alpha5NumbersBothWays)
{
    struct Case {
        std::int64_t number;
        const char* text;
    };
    const std::array cases {
        Case { 0, "00000" },
        Case { 25544, "25544" },
        Case { 99999, "99999" },
        Case { 100000, "A0000" },
        Case { 179999, "H9999" },
        Case { 180000, "J0000" }, // I is left out
        Case { 189999, "J9999" },
        Case { 229999, "N9999" },
        Case { 230000, "P0000" }, // O is left out
        Case { 339999, "Z9999" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(catalogue_number_text(c.number), c.text);
        EXPECT_EQ(catalogue_number_of_text(c.text), c.number);
    }
    // The first number past Z9999 and the first below zero have no text.
    EXPECT_EQ(catalogue_number_text(340000), std::nullopt);
    EXPECT_EQ(catalogue_number_text(-1), std::nullopt);
    // A leading blank is accepted when reading, as in lines that pad short numbers with spaces.
    EXPECT_EQ(catalogue_number_of_text(" 5544"), 5544);
    // Refused are the two skipped letters, a lower-case letter, texts of four and of six
    // characters, a letter beyond the first place, and a field of blanks alone.
    for (const char* bad : { "I0000", "O1234", "a0000", "A000", "A00000", "AB000", "     " }) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(catalogue_number_of_text(bad), std::nullopt);
    }
}

TEST(TwoLineLines, NewNumbersAreWrittenInAlpha5WithRightChecksums)
{
    OmmElements e = iss_elements();
    e.catalogue_number = 100000;
    const TwoLineBuild built = two_line_lines(e);
    ASSERT_TRUE(built.lines);
    // Eight characters reach past the number to the classification letter, which shows that the
    // letter form takes no more columns than five digits do.
    EXPECT_EQ(built.lines->line_1.substr(0, 8), "1 A0000U");
    EXPECT_EQ(built.lines->line_2.substr(0, 7), "2 A0000");
    for (const std::string& line : { built.lines->line_1, built.lines->line_2 }) {
        ASSERT_EQ(line.size(), TWO_LINE_CHARS);
        // The whole line is passed in, its own check digit included, so the checksum has to leave
        // the last column out of the sum.
        EXPECT_EQ(line.back() - '0', two_line_checksum(line)) << line;
    }
    // The checksum of the published lines is the digit they end in.
    EXPECT_EQ(two_line_checksum(ISS_LINE_1), 2);
    EXPECT_EQ(two_line_checksum(ISS_LINE_2), 4);

    e.catalogue_number = 340000;
    const TwoLineBuild too_large = two_line_lines(e);
    EXPECT_FALSE(too_large.lines);
    // A number too large has a problem value of its own, while a negative one is reported as out
    // of range with its field.
    EXPECT_EQ(too_large.problem, TwoLineProblem::CATALOGUE_NUMBER_TOO_LARGE);
}

TEST(TwoLineLines, ValuesAreRoundedToTheirColumns)
{
    struct Case {
        const char* why;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(OmmElements&);
        std::size_t line; // 1 or 2
        // Column numbers as descriptions of the format give them; one is subtracted before the
        // text is cut.
        std::size_t first_column; // counted from 1
        const char* columns;
    };
    // The drag term and the second derivative are written as five digits after an implied point
    // and a one-digit power of ten: -0.0046919 is -0.46919e-2, hence -46919-2. Rounding can move
    // the power: 0.0000999996 becomes 1.00000e-4, which has to be written 0.10000e-3. 1e-12 would
    // need the power -11, so it is written as zero. Element set and revolution numbers lose their
    // leading digits, so 12345 gives 2345 and 123456 gives 23456.
    const std::array cases {
        Case { "a negative drag term", [](OmmElements& e) { e.bstar = -0.0046919; }, 1, 54,
            "-46919-2" },
        Case { "a drag term rounded up to the next power",
            [](OmmElements& e) { e.bstar = 0.0000999996; }, 1, 54, " 10000-3" },
        Case { "a drag term too small for the exponent", [](OmmElements& e) { e.bstar = 1e-12; }, 1,
            54, " 00000-0" },
        Case { "a second derivative", [](OmmElements& e) { e.mean_motion_ddot = 1.2345e-6; }, 1, 45,
            " 12345-5" },
        Case { "a negative first derivative", [](OmmElements& e) { e.mean_motion_dot = -2.5e-7; },
            1, 34, "-.00000025" },
        Case { "the epoch rounded to 1e-8 day carries into the next year",
            [](OmmElements& e) {
                // The instant is 100 microseconds before midnight. One unit of the epoch's last
                // decimal is 864 microseconds, so it rounds up to a full day, and day 366 of a
                // year with 365 days has to become day 1 of 2027.
                e.epoch_year = 2026;
                e.epoch_day_of_year = 365;
                e.epoch_microsecond_of_day = 86'399'999'900;
            },
            1, 19, "27001.00000000" },
        Case { "a designator of a three-letter piece",
            [](OmmElements& e) { e.object_id = "2026-150ABC"; }, 1, 10, "26150ABC" },
        Case { "an unknown designator is left blank",
            [](OmmElements& e) { e.object_id = "UNKNOWN"; }, 1, 10, "        " },
        Case { "an element set number keeps four digits",
            [](OmmElements& e) { e.element_set_number = 12345; }, 1, 65, "2345" },
        Case { "a negative node is brought into the circle", [](OmmElements& e) { e.raan = -10.0; },
            2, 18, "350.0000" },
        Case { "a revolution number keeps five digits",
            [](OmmElements& e) { e.revolution = 123456; }, 2, 64, "23456" },
        Case { "the eccentricity rounded to seven digits",
            [](OmmElements& e) { e.eccentricity = 0.00036465; }, 2, 27, "0003647" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new copy for each case, so that no change carries over to the next.
        OmmElements e = iss_elements();
        c.change(e);
        const TwoLineBuild built = two_line_lines(e);
        ASSERT_TRUE(built.lines);
        const std::string& line = c.line == 1 ? built.lines->line_1 : built.lines->line_2;
        ASSERT_EQ(line.size(), TWO_LINE_CHARS);
        // Only the columns the case names are compared, so the expected text must have its full
        // width, blanks included.
        EXPECT_EQ(line.substr(c.first_column - 1, std::string_view(c.columns).size()), c.columns);
        // The changed value alters the sum, so the check digit must be worked out after the
        // columns are filled.
        EXPECT_EQ(line.back() - '0', two_line_checksum(line));
    }
}

TEST(TwoLineLines, ValuesTheColumnsCannotHoldAreNamed)
{
    struct Case {
        const char* why;
        void (*change)(OmmElements&);
        OmmField field;
    };
    // Most limits follow from the columns. Two-digit years run from 57 for 1957 to 56 for 2056.
    // The eccentricity and the first derivative have no place before the point, so 1 does not fit,
    // and 0.99999999 is refused because at seven digits it rounds to 1. A mean motion has two
    // places before the point, which 100 exceeds. A drag term of 1e10 is 0.1e11, whose power needs
    // two digits; unlike one that is too small, it is refused and not written as zero.
    const std::array cases {
        Case {
            "an epoch before 1957", [](OmmElements& e) { e.epoch_year = 1956; }, OmmField::EPOCH },
        Case {
            "an epoch after 2056", [](OmmElements& e) { e.epoch_year = 2057; }, OmmField::EPOCH },
        Case { "an eccentricity of 1", [](OmmElements& e) { e.eccentricity = 1.0; },
            OmmField::ECCENTRICITY },
        Case { "an eccentricity that rounds to 1",
            [](OmmElements& e) { e.eccentricity = 0.99999999; }, OmmField::ECCENTRICITY },
        Case { "a negative eccentricity", [](OmmElements& e) { e.eccentricity = -0.1; },
            OmmField::ECCENTRICITY },
        Case { "an inclination above 180", [](OmmElements& e) { e.inclination = 180.5; },
            OmmField::INCLINATION },
        Case { "a mean motion of 0", [](OmmElements& e) { e.mean_motion = 0.0; },
            OmmField::MEAN_MOTION },
        Case { "a mean motion of 100", [](OmmElements& e) { e.mean_motion = 100.0; },
            OmmField::MEAN_MOTION },
        Case { "a first derivative of 1", [](OmmElements& e) { e.mean_motion_dot = 1.0; },
            OmmField::MEAN_MOTION_DOT },
        Case { "a drag term of 1e10", [](OmmElements& e) { e.bstar = 1e10; }, OmmField::BSTAR },
        Case { "an ephemeris type of 10", [](OmmElements& e) { e.ephemeris_type = 10; },
            OmmField::EPHEMERIS_TYPE },
        Case { "a classification of two letters", [](OmmElements& e) { e.classification = "UU"; },
            OmmField::CLASSIFICATION_TYPE },
        Case { "a negative revolution", [](OmmElements& e) { e.revolution = -1; },
            OmmField::REV_AT_EPOCH },
        Case { "a negative catalogue number", [](OmmElements& e) { e.catalogue_number = -1; },
            OmmField::NORAD_CAT_ID },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        OmmElements e = iss_elements();
        c.change(e);
        const TwoLineBuild built = two_line_lines(e);
        EXPECT_FALSE(built.lines);
        EXPECT_EQ(built.problem, TwoLineProblem::OUT_OF_RANGE);
        // The field must be the one the case changed; since the other values are those of a valid
        // set, naming a different field would mislead the user of the result.
        EXPECT_EQ(built.field, c.field);
    }
}

} // namespace
