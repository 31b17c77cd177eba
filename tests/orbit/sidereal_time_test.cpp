/*
 * Checks the sidereal-time functions against worked values, against the year-by-year reference
 * count and against the ranges their results must keep. Two units are in play: gmst_year_start
 * gives a fraction of a revolution, which the first test scales to degrees, while sidereal_angle
 * gives radians. The tests share constants but no state, so they can run in any order.
 */
#include "orbit/sidereal_time.h"
#include "platform/input/clock.h"
#include "support/reference_propagation.h"

#include <array>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// 2000-01-01 00:00:00 GMT.
constexpr std::int64_t Y2000_S = 946684800;

constexpr double DEGREES_PER_REVOLUTION = 360.0;
// The worked values are given to five or six decimals.
constexpr double SIX_DECIMALS = 1e-6;
constexpr double FIVE_DECIMALS_DEG = 1e-5;

// Comparing patterns is stricter than == on doubles: 0.0 and -0.0 are equal as values but differ
// here.
std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

TEST(SiderealTime, GmstAtTheStartOfWorkedYears)
{
    struct Case {
        const char* why;
        int year;
        double expected_deg;
    };
    // From Newcomb's expression with J = 2448256.5, 2451543.5 and 2451909.5.
    const std::array cases {
        Case { "1991", 1991, 99.15894 },
        Case { "2000", 2000, 98.98180 },
        Case { "2001: 2000 counts 366 days", 2001, 99.72873 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(
            gmst_year_start(c.year) * DEGREES_PER_REVOLUTION, c.expected_deg, FIVE_DECIMALS_DEG);
    }
    EXPECT_NEAR(gmst_year_start(1991), 0.275442, SIX_DECIMALS);
}

TEST(SiderealTime, GmstClosedFormGivesTheBitsOfTheYearByYearCount)
{
    // ASSERT ends the test at the first year that differs, so a systematic difference does not
    // report 401 failures.
    for (int year = 1900; year <= 2300; ++year) {
        SCOPED_TRACE(year);
        ASSERT_EQ(bits(gmst_year_start(year)), bits(reference_gmst_year_start(year)));
    }
    for (const int year : { -5, 0, 1, 1949, 1950, 1951, 3000, 9999, 40000 }) {
        SCOPED_TRACE(year);
        EXPECT_EQ(bits(gmst_year_start(year)), bits(reference_gmst_year_start(year)));
        EXPECT_GE(gmst_year_start(year), 0.0);
        EXPECT_LE(gmst_year_start(year), 1.0);
    }
}

TEST(SiderealTime, DaysSinceTheStartOfTheEpochYear)
{
    struct Case {
        const char* why;
        int epoch_year;
        std::int64_t instant_s;
        double days;
    };
    // Days count from 1.0, so noon on 7 January is 1 + 6 + 0.5 = 7.5, and 1998 to 2000 gives 365 +
    // 365 + 1 = 731. Halves are exact in binary, so the comparison below needs no tolerance.
    const std::array cases {
        Case { "365 days of 1999 plus 1.0", 1999, Y2000_S, 366.0 },
        Case { "0h UT on 1 January is day 1.0", 2000, Y2000_S, 1.0 },
        Case { "noon on 7 January is 7.5", 2000, Y2000_S + 6 * 86400 + 43200, 7.5 },
        Case { "2000 is a leap year", 2000, Y2000_S + 366 * 86400, 367.0 },
        Case { "three years on", 1998, Y2000_S, 731.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(days_since_year_start(c.epoch_year, platform::gmtime(c.instant_s)), c.days);
    }
}

TEST(SiderealTime, SiderealAngleDropsWholeRevolutions)
{
    // The step is not a whole number of days, so the 150 instants fall at varied times of day.
    for (double days = 0.0; days < 2000.0; days += 13.37) {
        SCOPED_TRACE(days);
        const double angle = sidereal_angle(2018, days);
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, TWO_PI);
    }
    // One sidereal day later the angle is the same but for rounding.
    EXPECT_NEAR(sidereal_angle(2018, 10.0), sidereal_angle(2018, 10.0 + 1.0 / SIDEREAL_RATE), 1e-9);
}

TEST(SiderealTime, LeapYears)
{
    EXPECT_TRUE(is_leap_year(2000));
    EXPECT_TRUE(is_leap_year(2024));
    EXPECT_FALSE(is_leap_year(1900));
    EXPECT_FALSE(is_leap_year(2023));
}

} // namespace
