#include "platform/input/clock.h"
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
    advance_clock(-3600);
    const TimeBase& time = state().time_base;
    EXPECT_EQ(time.now, Y2000_S - 1800);
    EXPECT_EQ(time.now_utc.tm_hour, 23);
    EXPECT_EQ(time.now_utc.tm_min, 30);
    EXPECT_EQ(time.now_utc.tm_yday, 364) << "31 December 1999";
    EXPECT_EQ(time.now_utc.tm_year, 99);
    EXPECT_EQ(time.listing_stamp, "Fri Dec 31 23:30:00");
}

TEST_F(TimeBaseClock, NowUtcIsGmtEvenWhenLocalTimeDiffers)
{
    platform::apply_tz_setting("TZ=xxx-12");
    set_clock(Y2000_S);
    advance_clock(60);
    const TimeBase& time = state().time_base;
    EXPECT_EQ(time.now_utc.tm_hour, 0);
    EXPECT_EQ(time.now_utc.tm_min, 1);
    EXPECT_EQ(time.listing_stamp, "Sat Jan  1 12:01:00") << "local time is GMT + 12";
}

TEST_F(TimeBaseClock, ReadClockSetsNowAndItsBreakdown)
{
    read_clock();
    const TimeBase& time = state().time_base;
    EXPECT_GT(time.now, Y2000_S);
    const std::tm expected = platform::gmtime(time.now);
    EXPECT_EQ(time.now_utc.tm_year, expected.tm_year);
    EXPECT_EQ(time.now_utc.tm_yday, expected.tm_yday);
    EXPECT_EQ(time.now_utc.tm_sec, expected.tm_sec);
}

} // namespace
