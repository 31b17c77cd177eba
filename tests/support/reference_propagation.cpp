/*
 * Propagates one element set to a UTC instant and reports where the satellite stands over the
 * Earth and, when asked, how the station sees it. The elements give the orbit's size and drift,
 * then a position in the orbital plane, which is turned into inertial and then Earth-fixed axes.
 * The day count and the sidereal angle must start from the same year, since they are added into
 * one rotation. A refusal returns the default result, because fields are filled only once the
 * checks have passed.
 */
#include "support/reference_propagation.h"

#include <cmath>

namespace {

bool leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Rounding can push a sine just past 1, and the square root of 1 - s * s would then be NaN. A NaN
// argument fails both comparisons and comes back unchanged, for the caller's isnan checks.
double clamp_sine(double s)
{
    if (s > 1.0)
        return 1.0;
    if (s < -1.0)
        return -1.0;
    return s;
}

// The factor 0.0174532925 lies slightly below pi/180, so a quarter turn divided by it comes out
// just above 90.
double within_right_angle(double a)
{
    return a > 90.0 ? 90.0 : a < -90.0 ? -90.0 : a;
}

} // namespace

// Gives a fraction of a turn from 0 to 1; an exact 360 is not reduced, so 1 itself is possible.
double reference_gmst_year_start(int year)
{
    double j = 2433281.5;
    for (int y = 1950; y < year; ++y) {
        j += 365.0;
        if (leap(y))
            j += 1.0;
    }
    const double t = (j - 2415020.0) / 36525.0;
    double g = 99.6909833 + 36000.7689 * t + 0.00038708 * (t * t);
    while (g > 360.0)
        g -= 360.0;
    while (g < 0.0)
        g += 360.0;
    return g / 360.0;
}

// Day numbers start at 1, so noon on 1 January is 1.5. Midnight on 1 January 2024 counted from
// 2023 is 1 + 365 = 366.
double reference_days_since_year_start(int epoch_calendar_year, const std::tm& now_utc)
{
    double d = ((now_utc.tm_sec / 60.0 + now_utc.tm_min) / 60.0 + now_utc.tm_hour) / 24.0
        + (now_utc.tm_yday + 1);
    for (int y = epoch_calendar_year; y < now_utc.tm_year + 1900; ++y)
        d += leap(y) ? 366.0 : 365.0;
    return d;
}

ReferenceResult reference_propagate(
    const ModelElements& el, const std::tm& now_utc, const GroundStation& station, bool selected)
{
    ReferenceResult out;
    const double n = el.mean_motion;
    const double e = el.eccentricity;
    if (n <= 0.0)
        return out;
    // 1 to 6
    const double a = std::pow(75369793000000.0 / (n * n), 0.3333333333333333);
    const double q = 1.0 - e * e;
    // An eccentricity of exactly 1 gets past this with q at 0; dividing by q * q then leads to a
    // NaN longitude, which is refused below.
    if (q < 0.0)
        return out;
    const double s = std::sqrt(q);
    const double n0 = el.revolution + el.mean_anomaly / 360.0;
    const double k = std::pow(6378.16 / a, 3.5) * 9.95 / (q * q);
    const double si = std::sin(el.inclination * 0.0174532925);
    const double ci = std::cos(el.inclination * 0.0174532925);
    // 7
    const double phi = static_cast<double>(station.latitude) * 0.0174532925;
    const double lambda = static_cast<double>(station.longitude) * 0.0174532925;
    const double h = static_cast<double>(station.elevation);
    // This constant and the next are rounded to float before widening. Plain double literals would
    // change the low bits of the result; k above does use the double 6378.16.
    const double f = 1.0 / static_cast<double>(298.16F);
    const double big_r = static_cast<double>(6378.16F);
    // At the equator the bracket is 1, at a pole 1 - f, so the radius shrinks with the flattening.
    const double rho = (std::cos(2.0 * phi) * f / 2.0 + (1.0 - f / 2.0)) * big_r + h / 1000.0;
    const double phi_c = std::atan((1.0 - f) * (1.0 - f) * std::sin(phi) / std::cos(phi));
    const double sx = rho * std::cos(phi_c) * std::cos(lambda);
    const double sy = rho * std::cos(phi_c) * std::sin(lambda);
    const double sz = rho * std::sin(phi_c);
    // 8
    const int y0 = el.epoch_year >= 57 ? 1900 + el.epoch_year : 2000 + el.epoch_year;
    // The day count only adds years forwards, so an earlier year is refused. An earlier day within
    // the epoch's own year passes and makes dt negative.
    if (now_utc.tm_year + 1900 < y0)
        return out;
    // 9, 10
    const double d = reference_days_since_year_start(y0, now_utc);
    const double dt = d - el.epoch_day;
    const double node = el.raan - dt * k * ci;
    const double perigee = el.arg_perigee + dt * k * (2.5 * (ci * ci) - 0.5);
    // 11
    const double cn = std::cos(node * 0.0174532925);
    const double sn = std::sin(node * 0.0174532925);
    const double cw = std::cos(perigee * 0.0174532925);
    const double sw = std::sin(perigee * 0.0174532925);
    const double c00 = cw * cn - sw * sn * ci;
    const double c01 = -sw * cn - cw * sn * ci;
    const double c10 = cw * sn + sw * cn * ci;
    const double c11 = -sw * sn + cw * cn * ci;
    const double c20 = sw * si;
    const double c21 = cw * si;
    // 12
    const double big_n = n * dt + n0;
    const double w = std::floor(big_n);
    const double m = (big_n - w) * 6.2831853;
    // 13
    double big_e = m + e * std::sin(m) + (e * e / 2.0) * std::sin(2.0 * m);
    // Newton's method for Kepler's equation. With delta 0 and g 1 the first pass only evaluates
    // the starting guess. The last delta is not applied, so se, ce and g all belong to the same
    // big_e when the loop ends.
    double delta = 0.0;
    double g = 1.0;
    double se = 0.0;
    double ce = 0.0;
    int passes = 0;
    do {
        big_e = big_e - delta / g;
        se = std::sin(big_e);
        ce = std::cos(big_e);
        g = 1.0 - e * ce;
        delta = (big_e - e * se) - m;
        ++passes;
    } while (std::fabs(delta) > 1e-6 && passes < 50);
    // 14, 15
    const double x = a * (ce - e);
    const double y = a * s * se;
    const double r = a * g;
    const double xi = x * c00 + y * c01;
    const double yi = x * c10 + y * c11;
    const double zi = x * c20 + y * c21;
    // 16, 17
    const double gr = d * 1.0027379093 + reference_gmst_year_start(y0);
    const double theta = (gr - std::floor(gr)) * 6.2831853;
    const double xe = xi * std::cos(theta) + yi * std::sin(theta);
    const double ye = -xi * std::sin(theta) + yi * std::cos(theta);
    const double ze = zi;
    // 18
    double lon = std::atan2(ye, xe) / 0.0174532925;
    if (std::isnan(lon))
        return out;
    // For the same reason as in within_right_angle, atan2's pi can come out just above 180 and has
    // to be folded back.
    if (lon > 180.0)
        lon -= 360.0;
    else if (lon <= -180.0)
        lon += 360.0;
    const double sigma = clamp_sine(ze / r);
    const double lat
        = within_right_angle(std::atan2(sigma, std::sqrt(1.0 - sigma * sigma)) / 0.0174532925);
    if (std::isnan(lat))
        return out;
    if (!selected) {
        out.status = 0;
        out.longitude = lon;
        out.latitude = lat;
        return out;
    }
    // 19
    const double dx = xe - sx;
    const double dy = ye - sy;
    const double dz = ze - sz;
    const double range = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double u = dx * std::cos(lambda) * std::cos(phi) + dy * std::sin(lambda) * std::cos(phi)
        + dz * std::sin(phi);
    const double v = -dx * std::cos(lambda) * std::sin(phi) - dy * std::sin(lambda) * std::sin(phi)
        + dz * std::cos(phi);
    const double east = dy * std::cos(lambda) - dx * std::sin(lambda);
    const double se5 = clamp_sine(u / range);
    const double elevation
        = within_right_angle(std::atan2(se5, std::sqrt(1.0 - se5 * se5)) / 0.0174532925);
    if (std::isnan(elevation))
        return out;
    // atan covers only the half turn around north, so the signs choose the quadrant: east 1 and v
    // -1 give -45 + 180 = 135 degrees, east -1 and v 1 give -45 + 360 = 315.
    double azimuth = 0.0;
    if (v < 0.0)
        azimuth = std::atan(east / v) + 3.14159265;
    else if (v > 0.0 && east >= 0.0)
        azimuth = std::atan(east / v);
    else if (v > 0.0)
        azimuth = std::atan(east / v) + 6.2831853;
    else
        azimuth = east >= 0.0 ? 1.570796325 : 4.712388975;
    out.status = 0;
    out.longitude = lon;
    out.latitude = lat;
    out.look_angles_written = true;
    out.altitude = r - big_r;
    out.orbit_number = w;
    out.range = range;
    out.elevation = elevation;
    out.azimuth = azimuth / 0.0174532925;
    // A tiny negative east rounds to a full turn, which must read as 0.
    if (out.azimuth >= 360.0)
        out.azimuth -= 360.0;
    return out;
}
