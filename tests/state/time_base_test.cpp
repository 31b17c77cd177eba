/*
 * Checks that the shared time base keeps three views of one instant in step: the seconds count,
 * the GMT breakdown and the listing text in local time. The tests move the instant with set_clock
 * and advance_clock, or take it from the clock source with read_clock, and then look at
 * state().time_base. The time zone and the clock source outlast a test, so the fixture puts the
 * zone back and the last test restores the default source.
 */
#include "platform/input/clock.h"
#include "platform/input/virtual_clock.h"
#include "state/shared_state.h"
#include "state/time_base.h"

#include <cstdint>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// 2000-01-01 00:00:00 GMT.
constexpr std::int64_t Y2000_S = 946684800;

class TimeBaseClock : public testing::Test {
protected:
    void SetUp() override
    {
        reset_state();
        platform::apply_tz_setting("TZ=xxx0");
    }
    void TearDown() override { platform::apply_tz_setting("TZ=UTC0"); }
};

TEST_F(TimeBaseClock, AdvanceMovesTheInstantAndItsTextsAcrossMidnight)
{
    set_clock(Y2000_S + 1800); // 2000-01-01 00:30:00
    // 00:30 less one hour is 23:30 the day before, so day, month and year must change too.
    advance_clock(-3600);
    const TimeBase& time = state().time_base;
    EXPECT_EQ(time.now, Y2000_S - 1800);
    EXPECT_EQ(time.now_utc.tm_hour, 23);
    EXPECT_EQ(time.now_utc.tm_min, 30);
    // tm_yday counts from 0, so the 365th day of 1999 is 364.
    EXPECT_EQ(time.now_utc.tm_yday, 364) << "31 December 1999";
    EXPECT_EQ(time.now_utc.tm_year, 99);
    EXPECT_EQ(time.listing_stamp, "Fri Dec 31 23:30:00");
}

TEST_F(TimeBaseClock, NowUtcIsGmtEvenWhenLocalTimeDiffers)
{
    // POSIX zone offsets count westward, so -12 means 12 hours ahead: 00:01 GMT is 12:01 here.
    platform::apply_tz_setting("TZ=xxx-12");
    set_clock(Y2000_S);
    advance_clock(60);
    const TimeBase& time = state().time_base;
    EXPECT_EQ(time.now_utc.tm_hour, 0);
    EXPECT_EQ(time.now_utc.tm_min, 1);
    EXPECT_EQ(time.listing_stamp, "Sat Jan  1 12:01:00") << "local time is GMT + 12";
}

TEST_F(TimeBaseClock, ReadClockSetsNowAndItsBreakdownFromTheMachineClock)
{
    // 2024-02-29 23:59:59.999 GMT, a Thursday, the 60th day of a leap year: 1709251199 s
    // (python3: datetime(2024, 2, 29, 23, 59, 59, tzinfo=timezone.utc).timestamp()).
    constexpr std::int64_t LEAP_DAY_LAST_MS = 1'709'251'199'999;
    platform::set_clock_source({ .is_virtual = true, .offset_ms = 0 });
    platform::set_virtual_now_ms(LEAP_DAY_LAST_MS);
    read_clock();
    // The time base already holds what was read, so the source can go back before the checks.
    platform::set_clock_source({});
    const TimeBase& time = state().time_base;
    EXPECT_EQ(time.now, 1'709'251'199) << "whole seconds, the milliseconds dropped";
    EXPECT_EQ(time.now_utc.tm_year, 124);
    EXPECT_EQ(time.now_utc.tm_mon, 1);
    EXPECT_EQ(time.now_utc.tm_mday, 29);
    EXPECT_EQ(time.now_utc.tm_yday, 59);
    EXPECT_EQ(time.now_utc.tm_wday, 4);
    EXPECT_EQ(time.now_utc.tm_hour, 23);
    EXPECT_EQ(time.now_utc.tm_min, 59);
    EXPECT_EQ(time.now_utc.tm_sec, 59);
}

} // namespace
