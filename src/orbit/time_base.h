#pragma once
// The current instant and Greenwich sidereal time.

#include <cstdint>
#include <ctime>

// now := the clock; now_utc := its GMT breakdown.
void read_clock();
// Moves now by the seconds, sets listing_stamp, then now_utc.
void advance_clock(std::int16_t seconds);
double gmst_year_start(int year);
double days_since_year_start(int epoch_year, const std::tm& now_utc);
double sidereal_angle(int epoch_year, double days);
