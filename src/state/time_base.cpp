/*
 * Changes the time base's instant and then works out its UTC breakdown from the new value, so that
 * now and now_utc describe the same second.
 */
#include "state/time_base.h"

#include "platform/input/clock.h"
#include "state/shared_state.h"

#include <string>

namespace {

constexpr std::size_t LISTING_STAMP_CHARS = 19;

} // namespace

void read_clock()
{
    TimeBase& time = state().time_base;
    time.now = platform::time_now();
    time.now_utc = platform::gmtime(time.now);
}

void advance_clock(std::int16_t seconds)
{
    TimeBase& time = state().time_base;
    time.now += seconds;
    platform::write_ctime(time.now, time.listing_stamp);
    // ctime's text goes on with the year and a line break; "Thu Jan  1 00:00:00" is what stays.
    time.listing_stamp.resize(LISTING_STAMP_CHARS);
    // Last, so that no local-time conversion can be left in now_utc.
    time.now_utc = platform::gmtime(time.now);
}

void set_clock(std::int64_t seconds)
{
    TimeBase& time = state().time_base;
    time.now = seconds;
    time.now_utc = platform::gmtime(time.now);
}
