#pragma once
// The current instant of the time base: read from the clock, set, or moved.

#include <cstdint>

// now := the clock; now_utc := its GMT breakdown.
void read_clock();
// Moves now by the seconds, sets listing_stamp (the first 19 characters of ctime in local
// time), then now_utc.
void advance_clock(std::int16_t seconds);
// now := the instant (seconds since 1970-01-01 00:00:00 GMT), then now_utc.
void set_clock(std::int64_t seconds);
