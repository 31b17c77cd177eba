/*
 * Turns each sample instant into UTC calendar fields once and checks four text forms made from
 * those same fields. The ISO 8601 form is also parsed back and must give the starting second, so
 * writer and parser are held to each other as well as to the literal text.
 */
#include "commands/time_text.h"
#include "platform/input/clock.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(TimeText, EveryFormOfOneInstant)
{
    struct Case {
        const char* why;
        std::int64_t instant_s;
        const char* iso8601;
        const char* compact;
        const char* date_time;
        const char* time_of_day;
    };
    // 2214133509 is above 2147483647, the largest signed 32-bit value, so a seconds count narrowed
    // to 32 bits anywhere on the way fails here.
    const std::array<Case, 3> cases { {
        { "the example instant", 1798012800, "2026-12-23T08:00:00Z", "20261223T080000Z",
            "2026-12-23 08:00:00", "08:00:00" },
        { "a leap day past 2038, one digit fields padded", 2214133509, "2040-02-29T13:05:09Z",
            "20400229T130509Z", "2040-02-29 13:05:09", "13:05:09" },
        { "the last second of a year", 1798761599, "2026-12-31T23:59:59Z", "20261231T235959Z",
            "2026-12-31 23:59:59", "23:59:59" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::tm utc = platform::gmtime(c.instant_s);
        EXPECT_EQ(iso8601_utc_text(utc), c.iso8601);
        EXPECT_EQ(platform::parse_iso8601_utc(iso8601_utc_text(utc)), c.instant_s);
        EXPECT_EQ(compact_utc_text(utc), c.compact);
        EXPECT_EQ(date_time_text(utc), c.date_time);
        EXPECT_EQ(time_of_day_text(utc), c.time_of_day);
    }
}

} // namespace
