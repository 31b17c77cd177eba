/*
 * Computes the Sun's place from closed formulas in days from JD 2451545.0, turns it into the
 * Earth-fixed frame by the sidereal angle, and tests points against the Earth's shadow. The frame
 * ties the functions together: the direction from sun_direction_earth_fixed is what the sunlight
 * and elevation tests expect, beside a satellite or station position in the same rotating axes and
 * in km. Nothing is kept between calls, so instants may be asked for in any order.
 */
#include "orbit/sun.h"

#include "platform/base/units.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::DEGREES_PER_REVOLUTION;
using platform::HOURS_PER_DAY;
using platform::JD_1970_JAN_1;
using platform::JD_2000_JAN_1_5; // the origin of the theory's day count
using platform::RAD_PER_DEG;
using platform::SECONDS_PER_DAY;
using platform::TWO_PI_RAD;

// The Astronomical Almanac's low-precision Sun, n days from JD 2451545.0:
//   mean longitude (aberration included)  L = 280.460 + 0.9856474 n
//   mean anomaly                          g = 357.528 + 0.9856003 n
//   ecliptic longitude                    lambda = L + 1.915 sin g + 0.020 sin 2g
//   obliquity                             epsilon = 23.439 - 0.0000004 n
//   distance, au                          R = 1.00014 - 0.01671 cos g - 0.00014 cos 2g
constexpr double MEAN_LONGITUDE_0_DEG = 280.460;
constexpr double MEAN_LONGITUDE_RATE_DEG = 0.9856474;
constexpr double MEAN_ANOMALY_0_DEG = 357.528;
constexpr double MEAN_ANOMALY_RATE_DEG = 0.9856003;
constexpr double CENTRE_1_DEG = 1.915;
constexpr double CENTRE_2_DEG = 0.020;
constexpr double OBLIQUITY_0_DEG = 23.439;
constexpr double OBLIQUITY_RATE_DEG = -0.0000004;
constexpr double DISTANCE_0_AU = 1.00014;
constexpr double DISTANCE_1_AU = -0.01671;
constexpr double DISTANCE_2_AU = -0.00014;

// Greenwich mean sidereal time in hours, D days from JD 2451545.0: 18.697374558 + 24.06570982441908
// D.
constexpr double GMST_0_HOURS = 18.697374558;
constexpr double GMST_RATE_HOURS = 24.06570982441908;

double in_circle_deg(double angle_deg)
{
    // fmod keeps the sign of its first argument, so instants before 2000 can leave a negative
    // remainder: -30 becomes 330.
    const double a = std::fmod(angle_deg, DEGREES_PER_REVOLUTION);
    return a < 0.0 ? a + DEGREES_PER_REVOLUTION : a;
}

double days_since_2000(double time_s)
{
    // The two Julian dates are subtracted first, giving -10957.5, so the fraction of a day is not
    // lost in a sum near 2.4 million. 946728000 s gives 0.
    return time_s / SECONDS_PER_DAY + (JD_1970_JAN_1 - JD_2000_JAN_1_5);
}

} // namespace

SunPosition sun_position(double time_s)
{
    const double n = days_since_2000(time_s);
    const double mean_longitude_deg
        = in_circle_deg(MEAN_LONGITUDE_0_DEG + MEAN_LONGITUDE_RATE_DEG * n);
    const double g = in_circle_deg(MEAN_ANOMALY_0_DEG + MEAN_ANOMALY_RATE_DEG * n) * RAD_PER_DEG;
    SunPosition sun;
    sun.ecliptic_longitude_deg = in_circle_deg(
        mean_longitude_deg + CENTRE_1_DEG * std::sin(g) + CENTRE_2_DEG * std::sin(2.0 * g));
    sun.obliquity_deg = OBLIQUITY_0_DEG + OBLIQUITY_RATE_DEG * n;
    sun.distance_km
        = (DISTANCE_0_AU + DISTANCE_1_AU * std::cos(g) + DISTANCE_2_AU * std::cos(2.0 * g))
        * ASTRONOMICAL_UNIT_KM;
    const double lambda = sun.ecliptic_longitude_deg * RAD_PER_DEG;
    const double epsilon = sun.obliquity_deg * RAD_PER_DEG;
    // The Sun's ecliptic latitude is taken as zero, so this is (cos lambda, sin lambda, 0) turned
    // about the x axis by the obliquity, still of length 1. At lambda = 90 degrees it is (0, cos
    // epsilon, sin epsilon), and the declination equals the obliquity.
    sun.unit = { std::cos(lambda), std::cos(epsilon) * std::sin(lambda),
        std::sin(epsilon) * std::sin(lambda) };
    sun.right_ascension_deg = in_circle_deg(std::atan2(sun.unit[1], sun.unit[0]) / RAD_PER_DEG);
    sun.declination_deg = std::asin(sun.unit[2]) / RAD_PER_DEG;
    return sun;
}

double greenwich_sidereal_rad(double time_s)
{
    const double hours
        = std::fmod(GMST_0_HOURS + GMST_RATE_HOURS * days_since_2000(time_s), HOURS_PER_DAY);
    const double h = hours < 0.0 ? hours + HOURS_PER_DAY : hours;
    return h / HOURS_PER_DAY * TWO_PI_RAD;
}

SunDirection sun_direction_earth_fixed(double time_s)
{
    const SunPosition sun = sun_position(time_s);
    const double theta = greenwich_sidereal_rad(time_s);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    SunDirection d;
    // A turn about the polar axis by theta, which leaves z alone. With theta = 90 degrees, a Sun
    // at (0, 1, 0) comes out at (1, 0, 0), over longitude 0.
    d.unit = { sun.unit[0] * c + sun.unit[1] * s, -sun.unit[0] * s + sun.unit[1] * c, sun.unit[2] };
    d.distance_km = sun.distance_km;
    return d;
}

Vector3 earth_fixed_position_km(const LookAngles& angles)
{
    // The angles were turned from radians with the model's DEG; turning back with it gives the
    // model's own direction.
    const double r = angles.altitude + static_cast<double>(EARTH_RADIUS_KM_SINGLE);
    const double phi = angles.latitude * DEG;
    const double lambda = angles.longitude * DEG;
    return { r * std::cos(phi) * std::cos(lambda), r * std::cos(phi) * std::sin(lambda),
        r * std::sin(phi) };
}

bool is_sunlit(const Vector3& position_km, const SunDirection& sun)
{
    const double along = position_km[0] * sun.unit[0] + position_km[1] * sun.unit[1]
        + position_km[2] * sun.unit[2];
    // The cylinder extends only behind the Earth, so the Sun's side needs no distance test.
    if (along >= 0.0)
        return true;
    double across_squared = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
        const double d = position_km[i] - along * sun.unit[i];
        across_squared += d * d;
    }
    // With the Sun along +x, (-5000, 6000, 0) is 6000 km off the axis and in shadow; at y = 6500
    // it is sunlit. A point exactly on the cylinder counts as shadowed.
    return across_squared > SHADOW_RADIUS_KM * SHADOW_RADIUS_KM;
}

double sun_elevation_deg(const StationTerms& station, const SunDirection& sun)
{
    // Starting from the station instead of the Earth's centre shifts the direction by at most
    // about 0.0025 degrees.
    const Vector3 to_sun = { sun.unit[0] * sun.distance_km - station.x,
        sun.unit[1] * sun.distance_km - station.y, sun.unit[2] * sun.distance_km - station.z };
    const double up = to_sun[0] * station.cos_lambda * station.cos_phi
        + to_sun[1] * station.sin_lambda * station.cos_phi + to_sun[2] * station.sin_phi;
    const double range
        = std::sqrt(to_sun[0] * to_sun[0] + to_sun[1] * to_sun[1] + to_sun[2] * to_sun[2]);
    // Rounding can take the ratio just past 1 with the Sun overhead, where asin would return NaN.
    return std::asin(std::clamp(up / range, -1.0, 1.0)) / RAD_PER_DEG;
}
