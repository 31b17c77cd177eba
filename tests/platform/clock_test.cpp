#include "headless_fixture.h"
#include "platform/input/clock.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The fields of a broken-down time as "YYYY-MM-DD hh:mm:ss wday yday isdst".
std::string fields(const std::tm& t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %d %d %d", t.tm_year + 1900,
        t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday, t.tm_yday, t.tm_isdst);
    return text;
}

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::apply_tz_setting("TZ=UTC0"); }
    void TearDown() override { platform::apply_tz_setting("TZ=UTC0"); }
};

TEST_F(ClockTest, GmtimeHoldsInstantsPast2038)
{
    struct Case {
        const char* why;
        std::int64_t seconds;
        const char* gmt;
    };
    const std::array<Case, 4> cases = { {
        { "the epoch", 0, "1970-01-01 00:00:00 4 0 0" },
        { "the last second of 32-bit time", 2147483647, "2038-01-19 03:14:07 2 18 0" },
        { "one second later, where 32 bits overflow", 2147483648, "2038-01-19 03:14:08 2 18 0" },
        { "2100 is no leap year: 1 March follows 28 February", 4107542400,
            "2100-03-01 00:00:00 1 59 0" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(fields(platform::gmtime(c.seconds)), c.gmt);
    }
}

TEST_F(ClockTest, GmtimeIsTheLibrarysBreakdownOfEveryInstant)
{
    // Every 7 days and 3607 seconds from 1800 to 2200, and the instants at the ends of the
    // years the breakdown is computed for and beyond them.
    std::vector<std::int64_t> instants;
    for (std::int64_t t = -5'364'662'400; t < 7'258'118'400; t += 7 * 86'400 + 3607)
        instants.push_back(t);
    for (const std::int64_t t :
        { std::int64_t { -62'135'596'801 }, std::int64_t { -62'135'596'800 }, std::int64_t { -1 },
            std::int64_t { 951'782'400 }, std::int64_t { 253'402'300'799 },
            std::int64_t { 253'402'300'800 }, std::int64_t { 1'000'000'000'000'000 } })
        instants.push_back(t);
    for (const std::int64_t t : instants) {
        const std::time_t time = static_cast<std::time_t>(t);
        std::tm expected {};
        ::gmtime_r(&time, &expected);
        const std::tm gmt = platform::gmtime(t);
        ASSERT_EQ(fields(gmt), fields(expected)) << t;
        ASSERT_EQ(gmt.tm_gmtoff, expected.tm_gmtoff) << t;
        ASSERT_STREQ(gmt.tm_zone, expected.tm_zone) << t;
    }
}

TEST_F(ClockTest, LocaltimeFollowsTheTzSettingWithDaylightSaving)
{
    platform::apply_tz_setting("TZ=EST5EDT");
    // 2026-07-01 12:00:00 GMT is 08:00 EDT; 2026-12-23 08:00:00 GMT is 03:00 EST.
    EXPECT_EQ(fields(platform::localtime(1782907200)), "2026-07-01 08:00:00 3 181 1");
    EXPECT_EQ(fields(platform::localtime(TEST_CLOCK_START_S)), "2026-12-23 03:00:00 3 356 0");
}

TEST_F(ClockTest, CtimeIsTheStandardTextInLocalTime)
{
    EXPECT_EQ(platform::ctime(TEST_CLOCK_START_S), "Wed Dec 23 08:00:00 2026\n");
    platform::apply_tz_setting("TZ=EST5");
    EXPECT_EQ(platform::ctime(TEST_CLOCK_START_S), "Wed Dec 23 03:00:00 2026\n");
}

TEST_F(ClockTest, CtimeWritesWhatTheLibrarysAsctimeWrites)
{
    // Instants 1,000,003 seconds apart (a little over 11.5 days, so every weekday, day of the
    // month and time of day comes round) from 1901 to 2100, and the ends of days and years,
    // in zones east and west of GMT with daylight saving.
    std::vector<std::int64_t> instants;
    for (std::int64_t t = -2'145'916'800; t < 4'102'444'800; t += 1'000'003)
        instants.push_back(t);
    for (const std::int64_t t : { 0LL, -1LL, 946'684'799LL, 946'684'800LL, 1'546'300'799LL })
        instants.push_back(t);
    for (const char* zone : { "TZ=UTC0", "TZ=EST5EDT", "TZ=JST-9", "TZ=NZST-12NZDT" }) {
        SCOPED_TRACE(zone);
        platform::apply_tz_setting(zone);
        for (const std::int64_t t : instants) {
            const std::tm local = platform::localtime(t);
            char expected[32] = {};
            ASSERT_NE(::asctime_r(&local, expected), nullptr);
            ASSERT_EQ(platform::ctime(t), expected) << t;
        }
    }
}

TEST_F(ClockTest, LocalTimeIsTheZoneRulesEvenAcrossTheirTransitions)
{
    // Every 37 seconds through two days around each change of the clocks, in zones whose
    // changes fall on the hour, at a quarter hour of GMT, by half an hour and within a quarter
    // hour.
    struct Case {
        const char* zone;
        std::int64_t change_s; // an instant near a change
    };
    const std::array<Case, 6> cases { {
        { "TZ=EST5EDT,M3.2.0,M11.1.0", 1'710'054'000 }, // 2024-03-10 07:00 GMT
        { "TZ=EST5EDT,M3.2.0,M11.1.0", 1'730'613'600 }, // 2024-11-03 06:00 GMT
        { "TZ=NPT-5:45", 1'710'054'000 },
        { "TZ=LHST-10:30LHDT-11,M10.1.0,M4.1.0", 1'727'971'200 }, // 2024-10-06 around 2:00
        { "TZ=CET-1CEST,M3.5.0,M10.5.0/3", 1'711'846'800 }, // 2024-03-31 01:00 GMT
        // Changes at 1:07 GMT, within a quarter hour of GMT.
        { "TZ=XST-1XDT,M3.5.0/2:07,M10.5.0/3:07", 1'711'847'220 }, // 2024-03-31 01:07 GMT
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        platform::apply_tz_setting(c.zone);
        for (std::int64_t t = c.change_s - 86'400; t < c.change_s + 86'400; t += 37) {
            const std::time_t time = static_cast<std::time_t>(t);
            std::tm expected {};
            ::localtime_r(&time, &expected);
            const std::tm local = platform::localtime(t);
            ASSERT_EQ(local.tm_hour, expected.tm_hour) << t;
            ASSERT_EQ(local.tm_min, expected.tm_min) << t;
            ASSERT_EQ(local.tm_sec, expected.tm_sec) << t;
            ASSERT_EQ(local.tm_mday, expected.tm_mday) << t;
            ASSERT_EQ(local.tm_wday, expected.tm_wday) << t;
            ASSERT_EQ(local.tm_yday, expected.tm_yday) << t;
            ASSERT_EQ(local.tm_isdst, expected.tm_isdst) << t;
            ASSERT_EQ(local.tm_gmtoff, expected.tm_gmtoff) << t;
        }
    }
}

TEST_F(ClockTest, ASettingWithoutAnEqualsSignChangesNothing)
{
    platform::apply_tz_setting("TZ=EST5");
    platform::apply_tz_setting("EST9");
    EXPECT_STREQ(std::getenv("TZ"), "EST5");
    EXPECT_EQ(platform::localtime(TEST_CLOCK_START_S).tm_hour, 3);
}

TEST_F(ClockTest, HeadlessTimeIsTheVirtualClockInWholeSeconds)
{
    start_headless("");
    EXPECT_EQ(platform::time_now(), TEST_CLOCK_START_S);
    platform::advance_virtual_us(999 * platform::US_PER_MS);
    EXPECT_EQ(platform::time_now(), TEST_CLOCK_START_S);
    platform::advance_virtual_us(platform::US_PER_MS);
    EXPECT_EQ(platform::time_now(), TEST_CLOCK_START_S + 1);
}

} // namespace
