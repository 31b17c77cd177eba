/*
 * Checks that the pass listing's record line, built by pass_record_line, matches what snprintf
 * writes for the same values, character for character. The reference comes from one format string,
 * used first on hand-picked records and then on tens of thousands of generated ones that crowd
 * around rounding ties. Values too wide for their column have no such reference, because printf
 * would lengthen the line, so they are compared with lines written out by hand. Throughout, a line
 * must stay PASS_LINE_CHARS long.
 */
#include "predict/pass_listing.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The record line's format as the listing has always been written.
constexpr const char* RECORD_FORMAT = "%19s %6.2f  %7.2f  %6.2f  %6.2f  %8.2f%8.2f  %6.0f";
// Exactly 19 characters, the width of the first column; a longer stamp would push the other
// columns to the right.
constexpr const char* STAMP = "Wed Jan 10 08:18:00";

std::string printed(const PassRecord& r)
{
    char line[256];
    // The stamp is copied into a string first because %s needs a terminating zero. Values too wide
    // for their column make the result longer than a listing line, which the random test uses to
    // recognize them.
    std::snprintf(line, sizeof line, RECORD_FORMAT, std::string(r.stamp).c_str(), r.latitude_deg,
        r.longitude_deg, r.azimuth_deg, r.elevation_deg, r.range_km, r.altitude_km, r.orbit_number);
    return line;
}

TEST(PassRecordLine, ValuesThatFitAreWrittenExactlyAsTheFormatWritesThem)
{
    struct Case {
        const char* why;
        PassRecord record;
    };
    // What counts is the binary value, not the decimal one typed here: 2.675 is stored slightly
    // below the tie and gives 2.67, while 0.005 is stored slightly above and gives 0.01. A
    // negative value that rounds to zero keeps its sign, so -0.004 is written as -0.00.
    const std::array cases {
        Case { "a low orbit's step", { STAMP, 45.4, -98.4, 301.38, 1.57, 2175.57, 405.84, 9400 } },
        Case { "the widest longitude and a southern latitude",
            { STAMP, -81.999, -179.996, 359.999, 89.995, 512.0, 380.0, 1 } },
        Case { "halves round as printf rounds the binary value",
            { STAMP, 0.125, 2.675, 1.005, 0.005, 1234.565, 99.995, 0.5 } },
        Case { "negative zero and tiny values",
            { STAMP, -0.0, -0.004, 0.0, 0.001, 0.0, -0.001, -0.4 } },
        Case { "a geostationary satellite's range and altitude",
            { STAMP, 0.01, -75.2, 179.56, 46.05, 37329.2, 35782.21, 434 } },
        Case { "the largest values that fit",
            { STAMP, -90, -180, 360, -90, 99999.99, 99999.99, 999999 } },
        Case { "a Molniya near apogee",
            { STAMP, 63.4, 100.1, 10.2, 30.0, 45213.456, 39412.5, 14149 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string line(pass_record_line(c.record).text());
        EXPECT_EQ(line, printed(c.record));
    }
}

// Values of a field's range, and the half-way cases where rounding decides: the doubles
// nearest to decimals ending in 5 one place past the last one written (just above or below the
// tie, as the binary value falls), multiples of 1/8 and of 1/2 (exact ties), and the doubles
// next to those.
std::vector<double> testing_values(std::mt19937_64& random, double low, double high)
{
    std::uniform_real_distribution<double> anywhere(low, high);
    // Whole hundredths of the range; the 5 added behind them below makes the tie. A draw of 4236
    // becomes 42365, which gives 42.365 for two decimals and 4236.5 for none.
    std::uniform_int_distribution<long> thousandths(
        static_cast<long>(low * 100), static_cast<long>(high * 100));
    std::uniform_int_distribution<long> eighths(
        static_cast<long>(low * 8), static_cast<long>(high * 8));
    std::vector<double> values;
    for (int i = 0; i < 10'000; ++i) {
        values.push_back(anywhere(random));
        values.push_back(static_cast<double>(thousandths(random) * 10 + 5) / 1000.0);
        values.push_back(static_cast<double>(thousandths(random) * 10 + 5) / 10.0);
        const double tie = static_cast<double>(eighths(random)) / 8.0;
        values.push_back(tie);
        // The target lies outside the range on purpose: at the upper bound itself, nextafter
        // towards that same bound would return the value unchanged.
        values.push_back(std::nextafter(tie, high + 1));
        values.push_back(std::nextafter(tie, low - 1));
    }
    return values;
}

TEST(PassRecordLine, EveryValueThatFitsIsWrittenAsTheFormatWritesIt)
{
    // A fixed seed makes a failure repeatable. The lists share this one generator, so adding or
    // moving a call changes the values of those after it.
    std::mt19937_64 random(20231115);
    const std::vector<double> lat = testing_values(random, -90, 90);
    const std::vector<double> lon = testing_values(random, -180, 180);
    const std::vector<double> az = testing_values(random, 0, 360);
    const std::vector<double> el = testing_values(random, -90, 90);
    const std::vector<double> range = testing_values(random, 0, 99'999);
    const std::vector<double> alt = testing_values(random, -100, 99'999);
    const std::vector<double> orbit = testing_values(random, 0, 999'999);
    // A range of 100,000 km or more keeps one decimal.
    const std::vector<double> wide_range = testing_values(random, 100'000, 999'999);
    int compared = 0;
    for (std::size_t i = 0; i < lat.size(); ++i) {
        const PassRecord record { STAMP, lat[i], lon[i], az[i], el[i], range[i], alt[i], orbit[i] };
        const std::string expected = printed(record);
        // A longer line means that some value did not fit its column. The format has no answer for
        // that, so the record is left out here.
        if (expected.size() != PASS_LINE_CHARS)
            continue;
        ASSERT_EQ(pass_record_line(record).text(), expected) << "record " << i;
        PassRecord far = record;
        far.range_km = wide_range[i];
        char narrowed[16];
        std::snprintf(narrowed, sizeof narrowed, "%8.1f", far.range_km);
        // Even with one decimal some ranges need more than 8 characters, such as 10000000.5, and
        // these are left out too.
        if (std::string(narrowed).size() != 8)
            continue;
        // The range fills characters 53 to 60, counted from 0: 19 for the stamp, 1 space, 6 for
        // latitude, 2, 7, 2, 6, 2, 6 and 2 make 53. Only those 8 may change when the range loses a
        // decimal.
        ASSERT_EQ(
            pass_record_line(far).text(), expected.substr(0, 53) + narrowed + expected.substr(61))
            << "record " << i;
        ++compared;
    }
    // Guards against a loop that skips nearly everything and still passes. Six values a round give
    // 60,000 records; the third of each round, like a latitude of 4236.5, is mostly too wide,
    // which leaves about 50,000.
    EXPECT_GT(compared, 45'000);
}

TEST(PassRecordLine, WideValuesLoseDecimalsUntilTheLineKeepsItsLength)
{
    // A satellite in a high orbit is 100,000 km or more from the station; the columns around a
    // wide value stay where they are.
    struct Case {
        const char* why;
        PassRecord record;
        std::string line;
    };
    // Decimals go one at a time until the number fits 8 characters: 123456.78 needs 9, so it
    // becomes 123456.8. The width is judged after rounding, which is why 99999.996 turns into
    // 100000.0. Range and altitude have no space between them, so two full columns run together,
    // and 16 asterisks are two columns of 8.
    const std::array cases {
        Case { "a range of 123456.78 km keeps one decimal",
            { STAMP, 1.0, 2.0, 3.0, 4.0, 123456.78, 99999.99, 5 },
            "Wed Jan 10 08:18:00   1.00     2.00    3.00    4.00  123456.899999.99       5" },
        Case { "range and altitude both wide",
            { STAMP, 1.0, 2.0, 3.0, 4.0, 123456.78, 117078.64, 5 },
            "Wed Jan 10 08:18:00   1.00     2.00    3.00    4.00  123456.8117078.6       5" },
        Case { "rounding up to a wider number takes a decimal off",
            { STAMP, 1.0, 2.0, 3.0, 4.0, 99999.996, 1000.0, 5 },
            "Wed Jan 10 08:18:00   1.00     2.00    3.00    4.00  100000.0 1000.00       5" },
        Case { "no decimals at all", { STAMP, 1.0, 2.0, 3.0, 4.0, 12345678.9, 1000.0, 5 },
            "Wed Jan 10 08:18:00   1.00     2.00    3.00    4.00  12345679 1000.00       5" },
        Case { "not even the whole part fits: asterisks across the column",
            { STAMP, 1.0, 2.0, 3.0, 4.0, 123456789.0, 1e300, 1234567 },
            "Wed Jan 10 08:18:00   1.00     2.00    3.00    4.00  ****************  ******" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(pass_record_line(c.record).text(), c.line);
        // Checks the expected text itself, so a miscounted space in the table is reported as such.
        EXPECT_EQ(c.line.size(), PASS_LINE_CHARS);
    }
}

TEST(PassListing, TheSeparatorIsDotsAfterTwoSpaces)
{
    std::string dots = "  ";
    // Two spaces, 37 pairs of dot and space, and a last dot make 2 + 74 + 1 = 77 characters, the
    // length of a record line.
    for (int i = 0; i < 37; ++i)
        dots += ". ";
    dots += ".";
    EXPECT_EQ(PASS_SEPARATOR, dots);
}

} // namespace
