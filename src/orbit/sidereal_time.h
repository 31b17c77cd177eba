#pragma once
// Greenwich sidereal time and the day count of the model's time base.

#include <cmath>
#include <cstdint>
#include <ctime>

// Julian date of 0h UT on 31 December 1949 (1950 January 0.0).
inline constexpr double JD_1950_JAN_0 = 2433281.5;
// Julian date of 12h UT on 31 December 1899, the origin of T.
inline constexpr double JD_1900_JAN_0_5 = 2415020.0;
// Newcomb's mean sidereal time at 0h UT: degrees, degrees per century, per century squared.
inline constexpr double GMST_0 = 99.6909833;
inline constexpr double GMST_1 = 36000.7689;
inline constexpr double GMST_2 = 0.00038708;
// Sidereal days per solar day.
inline constexpr double SIDEREAL_RATE = 1.0027379093;
// The full circle in radians, to seven decimals.
inline constexpr double TWO_PI = 6.2831853;

// Gregorian leap year: divisible by 4, except centuries not divisible by 400.
bool is_leap_year(int year);

// Greenwich mean sidereal time at 0h UT on day 0 of the year (31 December of the year before),
// in revolutions, [0, 1]. The same value, to the last bit, as counting the days year by year
// from 1950 and subtracting 360 degrees one at a time.
double gmst_year_start(int year);

// Days with fraction from 0h UT on day 0 of the epoch's calendar year to the instant, so that
// 0h UT on 1 January of that year gives 1.0. The instant must not lie in an earlier year.
double days_since_year_start(int epoch_year, const std::tm& now_utc);

// Greenwich sidereal angle in radians, [0, TWO_PI), for the days since day 0 of the year.
double sidereal_angle(int epoch_year, double days);

// sidereal_angle with gmst_year_start(epoch_year) already at hand.
inline double sidereal_angle_from_year_start(double days, double year_start_rev)
{
    const double revolutions = days * SIDEREAL_RATE + year_start_rev;
    return (revolutions - std::floor(revolutions)) * TWO_PI;
}
