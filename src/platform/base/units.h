#pragma once
// The units of time, angle and frequency the program counts in, each stated once for every
// room.
//
// The time units are whole numbers (int), so that a clock's integer seconds and a model's
// floating-point days both take them without a cast: an int divides or multiplies a double
// exactly as the same number written with a decimal point does. Divide an int by them only
// where whole units are meant.

#include <numbers>

namespace platform {

inline constexpr int SECONDS_PER_MINUTE = 60;
inline constexpr int MINUTES_PER_HOUR = 60;
inline constexpr int HOURS_PER_DAY = 24;
inline constexpr int SECONDS_PER_HOUR = SECONDS_PER_MINUTE * MINUTES_PER_HOUR;
inline constexpr int MINUTES_PER_DAY = MINUTES_PER_HOUR * HOURS_PER_DAY;
inline constexpr int SECONDS_PER_DAY = SECONDS_PER_HOUR * HOURS_PER_DAY;
inline constexpr int DAYS_PER_JULIAN_CENTURY = 36525;

// Julian dates of the instants the program counts from.
inline constexpr double JD_1970_JAN_1 = 2440587.5; // 0h UT on 1 January 1970
inline constexpr double JD_2000_JAN_1_5 = 2451545.0; // 12h UT on 1 January 2000 (J2000.0)

// The C library's struct tm counts its years from this one (tm_year 0 is 1900).
inline constexpr int TM_YEAR_BASE = 1900;

inline constexpr double DEGREES_PER_REVOLUTION = 360.0;
inline constexpr int ARCMINUTES_PER_DEGREE = 60;
inline constexpr double TWO_PI_RAD = 2.0 * std::numbers::pi; // one revolution
inline constexpr double RAD_PER_DEG = std::numbers::pi / 180.0;

// The element file gives frequencies in MHz; the radio is tuned in Hz.
inline constexpr double HZ_PER_MHZ = 1e6;

} // namespace platform
