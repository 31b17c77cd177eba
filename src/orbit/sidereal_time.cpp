#include "orbit/sidereal_time.h"

#include "platform/base/units.h"

namespace {

constexpr int FIRST_YEAR_COUNTED = 1950;
constexpr double DAYS_PER_YEAR = 365.0;
using platform::DAYS_PER_JULIAN_CENTURY;
using platform::DEGREES_PER_REVOLUTION;
using platform::HOURS_PER_DAY;
using platform::MINUTES_PER_HOUR;
using platform::SECONDS_PER_MINUTE;
using platform::TM_YEAR_BASE;

// Leap years in 1..year (a proleptic Gregorian count; year >= 0).
long leap_years_through(long year)
{
    return year / 4 - year / 100 + year / 400;
}

// Days of the years FIRST_YEAR_COUNTED..year-1, as the year-by-year count adds them.
double days_counted_before(int year)
{
    if (year <= FIRST_YEAR_COUNTED)
        return 0.0;
    const long years = static_cast<long>(year) - FIRST_YEAR_COUNTED;
    const long leap_days = leap_years_through(static_cast<long>(year) - 1)
        - leap_years_through(FIRST_YEAR_COUNTED - 1);
    return static_cast<double>(years * 365 + leap_days);
}

// The result of "while g > 360 subtract 360". Each of those subtractions is exact: 360 is a
// multiple of g's last-place unit and the difference is smaller than g, so it fits. Hence
// g - 360k computed at once, then corrected by exact steps of 360, is the same value.
double subtract_whole_circles(double g)
{
    if (!(g > DEGREES_PER_REVOLUTION))
        return g;
    double reduced = g - DEGREES_PER_REVOLUTION * std::floor(g / DEGREES_PER_REVOLUTION);
    while (reduced > DEGREES_PER_REVOLUTION)
        reduced -= DEGREES_PER_REVOLUTION;
    while (reduced <= 0.0)
        reduced += DEGREES_PER_REVOLUTION;
    return reduced;
}

} // namespace

bool is_leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

double gmst_year_start(int year)
{
    // Whole days plus one half: every sum is exact, as in the year-by-year count.
    const double julian_date = JD_1950_JAN_0 + days_counted_before(year);
    const double t = (julian_date - JD_1900_JAN_0_5) / DAYS_PER_JULIAN_CENTURY;
    double g = GMST_0 + GMST_1 * t + GMST_2 * (t * t);
    g = subtract_whole_circles(g);
    while (g < 0.0)
        g += DEGREES_PER_REVOLUTION;
    return g / DEGREES_PER_REVOLUTION;
}

double days_since_year_start(int epoch_year, const std::tm& now_utc)
{
    const double seconds = now_utc.tm_sec;
    double days
        = ((seconds / SECONDS_PER_MINUTE + now_utc.tm_min) / MINUTES_PER_HOUR + now_utc.tm_hour)
            / HOURS_PER_DAY
        + (now_utc.tm_yday + 1);
    // Year by year: adding the year lengths at once could round differently once the sum
    // crosses powers of two, and the instant is rarely more than a year or two on.
    const int year = now_utc.tm_year + TM_YEAR_BASE;
    for (int y = epoch_year; y < year; ++y)
        days += is_leap_year(y) ? DAYS_PER_YEAR + 1.0 : DAYS_PER_YEAR;
    return days;
}

double sidereal_angle(int epoch_year, double days)
{
    return sidereal_angle_from_year_start(days, gmst_year_start(epoch_year));
}
