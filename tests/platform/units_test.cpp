/*
 * Checks the unit constants against independent sources: spans between parsed calendar dates, the
 * year that gmtime gives, and the identities of a full circle. The date checks go through one
 * helper that turns ISO text into seconds since 1970, so they also rely on the parser being right.
 */
#include "platform/base/calendar.h"
#include "platform/base/units.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

std::int64_t instant(const char* iso)
{
    const auto seconds = platform::parse_iso8601_utc(iso);
    EXPECT_TRUE(seconds.has_value()) << iso;
    // EXPECT_TRUE does not end the test, so a text that fails to parse is reported and the helper
    // goes on with 0.
    return seconds.value_or(0);
}

TEST(Units, TheTimeUnitsAreTheCalendarsSpans)
{
    struct Case {
        const char* why;
        const char* from;
        const char* to;
        std::int64_t span_s;
    };
    // Some rows cross a boundary on purpose, such as the year end or the leap day of 2028. The
    // century has 25 leap days, 2000 to 2096, which makes 36525 days.
    const std::array cases {
        Case { "a minute", "2026-12-23T08:00:00Z", "2026-12-23T08:01:00Z",
            platform::SECONDS_PER_MINUTE },
        Case {
            "an hour", "2026-12-23T08:00:00Z", "2026-12-23T09:00:00Z", platform::SECONDS_PER_HOUR },
        Case { "an hour in minutes", "2026-12-23T08:00:00Z", "2026-12-23T09:00:00Z",
            std::int64_t { platform::MINUTES_PER_HOUR } * platform::SECONDS_PER_MINUTE },
        Case { "a day", "2026-12-23T00:00:00Z", "2026-12-24T00:00:00Z", platform::SECONDS_PER_DAY },
        Case { "a day in minutes", "2026-12-31T12:00:00Z", "2027-01-01T12:00:00Z",
            std::int64_t { platform::MINUTES_PER_DAY } * platform::SECONDS_PER_MINUTE },
        Case { "a day in hours", "2028-02-28T00:00:00Z", "2028-02-29T00:00:00Z",
            std::int64_t { platform::HOURS_PER_DAY } * platform::SECONDS_PER_HOUR },
        Case { "a Julian century runs from J2000.0", "2000-01-01T12:00:00Z", "2100-01-01T12:00:00Z",
            std::int64_t { platform::DAYS_PER_JULIAN_CENTURY } * platform::SECONDS_PER_DAY },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(instant(c.to) - instant(c.from), c.span_s);
    }
}

TEST(Units, TheJulianDatesAreTheirInstants)
{
    // The cast keeps the half day: 946728000 / 86400 is 10957.5, which a double holds exactly, so
    // the comparison below can be exact.
    const double days_1970_to_j2000
        = static_cast<double>(instant("2000-01-01T12:00:00Z")) / platform::SECONDS_PER_DAY;
    EXPECT_EQ(platform::JD_2000_JAN_1_5 - platform::JD_1970_JAN_1, days_1970_to_j2000);
}

TEST(Units, StructTmCountsItsYearsFromTheBase)
{
    EXPECT_EQ(platform::gmtime(0).tm_year + platform::TM_YEAR_BASE, 1970);
    EXPECT_EQ(
        platform::gmtime(instant("2026-12-23T08:00:00Z")).tm_year + platform::TM_YEAR_BASE, 2026);
}

TEST(Units, ARevolutionInDegreesAndRadians)
{
    // Pi has no exact double, so these products are compared within a few rounding steps.
    EXPECT_DOUBLE_EQ(
        platform::DEGREES_PER_REVOLUTION * platform::RAD_PER_DEG, platform::TWO_PI_RAD);
    EXPECT_DOUBLE_EQ(90.0 * platform::RAD_PER_DEG * 4.0, platform::TWO_PI_RAD);
}

} // namespace
