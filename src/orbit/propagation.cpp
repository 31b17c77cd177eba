#include "orbit/propagation.h"

#include "core/shared_state.h"
#include "orbit/element_file.h"
#include "orbit/time_base.h"

#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdio>

// Every result is the value of the step-by-step computation to the last bit. What does not
// change between calls is kept: a satellite's terms of its element set, and the station vector
// until the station changes; each is keyed on the exact bits of the values it came from.

namespace {

constexpr int TM_YEAR_BASE = 1900;
constexpr double DEGREES_PER_REVOLUTION = 360.0;
constexpr double HALF_CIRCLE_DEG = 180.0;
constexpr double RIGHT_ANGLE_DEG = 90.0;
constexpr double METRES_PER_KM = 1000.0;
constexpr double NODE_PERIGEE_FACTOR = 2.5;
constexpr double NODE_PERIGEE_OFFSET = 0.5;
constexpr int ROTATION_ROWS = 3;
constexpr int ROTATION_COLUMNS = 2;

bool same_bits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool same_bits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

double clamp_sine(double sine)
{
    if (sine > 1.0)
        return 1.0;
    if (sine < -1.0)
        return -1.0;
    return sine;
}

double drift_factor(double semi_major_axis, double q)
{
    return std::pow(EARTH_RADIUS_KM / semi_major_axis, J2_POWER) * J2_RATE / (q * q);
}

double perigee_drift_factor(double cos_i)
{
    return NODE_PERIGEE_FACTOR * (cos_i * cos_i) - NODE_PERIGEE_OFFSET;
}

// The terms that depend only on a satellite's element set.
struct SatelliteTerms {
    bool valid = false;
    // What they came from.
    std::int32_t revolution = 0;
    std::int16_t epoch_year = 0;
    double inclination = 0.0;
    double eccentricity = 0.0;
    double mean_anomaly = 0.0;
    double mean_motion = 0.0;
    // The terms.
    double semi_major_axis = 0.0; // a, km
    double q = 0.0; // 1 - e^2
    double a_s = 0.0; // a sqrt(q)
    double k = 0.0; // drift factor, degrees per day
    double sin_i = 0.0;
    double cos_i = 0.0;
    double perigee_factor = 0.0; // 2.5 cos^2 i - 0.5
    double revolutions_at_epoch = 0.0;
    std::int16_t calendar_year = 0;
    double year_start_rev = 0.0; // gmst_year_start of calendar_year
};

struct StationTerms {
    bool valid = false;
    float latitude = 0.0F;
    float longitude = 0.0F;
    float elevation = 0.0F;
    double sin_phi = 0.0;
    double cos_phi = 0.0;
    double sin_lambda = 0.0;
    double cos_lambda = 0.0;
    double x = 0.0, y = 0.0, z = 0.0; // km, Earth-fixed
};

std::array<SatelliteTerms, MAX_SATELLITES + 1> satellite_terms_cache {};
StationTerms station_terms_cache {};
std::array<bool, MAX_SATELLITES + 1> reported {};

std::size_t slot_of_current()
{
    const int current = state().satellites.current;
    assert(current >= 0 && current <= MAX_SATELLITES);
    return current >= 0 && current <= MAX_SATELLITES ? static_cast<std::size_t>(current) : 0;
}

// True the first time a satellite has something to report.
bool first_report()
{
    const std::size_t slot = slot_of_current();
    if (reported[slot])
        return false;
    reported[slot] = true;
    return true;
}

const SatelliteTerms& satellite_terms(std::int32_t revolution, std::int16_t epoch_year,
    double inclination, double eccentricity, double mean_anomaly, double mean_motion)
{
    SatelliteTerms& t = satellite_terms_cache[slot_of_current()];
    if (t.valid && t.revolution == revolution && t.epoch_year == epoch_year
        && same_bits(t.inclination, inclination) && same_bits(t.eccentricity, eccentricity)
        && same_bits(t.mean_anomaly, mean_anomaly) && same_bits(t.mean_motion, mean_motion))
        return t;
    t.valid = true;
    t.revolution = revolution;
    t.epoch_year = epoch_year;
    t.inclination = inclination;
    t.eccentricity = eccentricity;
    t.mean_anomaly = mean_anomaly;
    t.mean_motion = mean_motion;
    t.semi_major_axis = semi_major_axis_km(mean_motion);
    t.q = 1.0 - eccentricity * eccentricity;
    t.a_s = t.semi_major_axis * std::sqrt(t.q);
    t.revolutions_at_epoch = revolution + mean_anomaly / DEGREES_PER_REVOLUTION;
    t.k = drift_factor(t.semi_major_axis, t.q);
    t.sin_i = std::sin(inclination * DEG);
    t.cos_i = std::cos(inclination * DEG);
    t.perigee_factor = perigee_drift_factor(t.cos_i);
    t.calendar_year = calendar_year_of_epoch_digits(epoch_year);
    t.year_start_rev = gmst_year_start(t.calendar_year);
    return t;
}

// The station on the oblate Earth, from its geodetic latitude, longitude and height.
const StationTerms& station_terms(const GroundStation& station)
{
    StationTerms& t = station_terms_cache;
    if (t.valid && same_bits(t.latitude, station.latitude)
        && same_bits(t.longitude, station.longitude) && same_bits(t.elevation, station.elevation))
        return t;
    t.valid = true;
    t.latitude = station.latitude;
    t.longitude = station.longitude;
    t.elevation = station.elevation;
    const double phi = static_cast<double>(station.latitude) * DEG;
    const double lambda = static_cast<double>(station.longitude) * DEG;
    const double height_m = static_cast<double>(station.elevation);
    const double f = 1.0 / static_cast<double>(INVERSE_FLATTENING);
    const double radius = static_cast<double>(EARTH_RADIUS_KM_SINGLE);
    const double rho
        = (std::cos(2.0 * phi) * f / 2.0 + (1.0 - f / 2.0)) * radius + height_m / METRES_PER_KM;
    t.sin_phi = std::sin(phi);
    t.cos_phi = std::cos(phi);
    t.sin_lambda = std::sin(lambda);
    t.cos_lambda = std::cos(lambda);
    const double geocentric = std::atan((1.0 - f) * (1.0 - f) * t.sin_phi / t.cos_phi);
    const double cos_geocentric = std::cos(geocentric);
    t.x = rho * cos_geocentric * t.cos_lambda;
    t.y = rho * cos_geocentric * t.sin_lambda;
    t.z = rho * std::sin(geocentric);
    return t;
}

void report_mean_motion(double mean_motion)
{
    const SatelliteTable& table = state().satellites;
    const std::size_t slot = slot_of_current();
    std::fprintf(stderr, MEAN_MOTION_MESSAGE, static_cast<int>(slot),
        table.elements[slot].name.c_str(), mean_motion);
}

struct Rotation {
    double c[ROTATION_ROWS][ROTATION_COLUMNS];
};

void report_longitude(double xe, double ye, double x, double y, double cos_node, double cos_i,
    double cos_perigee, const Rotation& rotation)
{
    std::fprintf(stderr, LONGITUDE_MESSAGE, ye, xe);
    std::fprintf(stderr, LONGITUDE_TERMS_MESSAGE, x, y, cos_node, cos_i, cos_perigee);
    for (int row = 0; row < ROTATION_ROWS; ++row)
        for (int column = 0; column < ROTATION_COLUMNS; ++column)
            std::fprintf(stderr, ROTATION_MESSAGE, row, column, rotation.c[row][column]);
}

} // namespace

CurrentElements& current_elements()
{
    static CurrentElements elements;
    return elements;
}

void load_current_elements(int satellite)
{
    assert(satellite >= 1 && satellite <= MAX_SATELLITES);
    const ElementSet& set = state().satellites.elements[static_cast<std::size_t>(satellite)];
    CurrentElements& e = current_elements();
    e.revolution = set.revolution;
    e.epoch_year = set.epoch_year;
    e.epoch_day = set.epoch_day;
    e.inclination = set.inclination;
    e.eccentricity = set.eccentricity;
    e.mean_anomaly = set.mean_anomaly;
    e.mean_motion = set.mean_motion;
    e.raan = set.raan;
    e.arg_perigee = set.arg_perigee;
}

std::int16_t propagate_current()
{
    const CurrentElements& e = current_elements();
    LookAngles& look = state().look_angles;
    return propagate(e.revolution, e.epoch_year, e.epoch_day, e.inclination, e.eccentricity,
        e.mean_anomaly, e.mean_motion, e.raan, e.arg_perigee, state().time_base.now_utc,
        look.longitude, look.latitude);
}

void forget_propagation_reports()
{
    reported.fill(false);
}

double semi_major_axis_km(double mean_motion)
{
    return std::pow(MU_TERM / (mean_motion * mean_motion), THIRD);
}

SecularAngles precessed_angles(double raan, double arg_perigee, double inclination,
    double eccentricity, double mean_motion, double days_since_epoch)
{
    const double q = 1.0 - eccentricity * eccentricity;
    const double k = drift_factor(semi_major_axis_km(mean_motion), q);
    const double cos_i = std::cos(inclination * DEG);
    return { raan - days_since_epoch * k * cos_i,
        arg_perigee + days_since_epoch * k * perigee_drift_factor(cos_i) };
}

KeplerSolution solve_kepler(double mean_anomaly_rad, double eccentricity)
{
    const double m = mean_anomaly_rad;
    const double e = eccentricity;
    KeplerSolution s;
    double anomaly = m + e * std::sin(m) + (e * e / 2.0) * std::sin(2.0 * m);
    double delta = 0.0;
    double g = 1.0;
    double sin_e = 0.0;
    double cos_e = 0.0;
    int passes = 0;
    // The first pass leaves the start value as it is and measures its error.
    do {
        anomaly = anomaly - delta / g;
        sin_e = std::sin(anomaly);
        cos_e = std::cos(anomaly);
        g = 1.0 - e * cos_e;
        delta = (anomaly - e * sin_e) - m;
        ++passes;
    } while (std::fabs(delta) > KEPLER_TOLERANCE && passes < KEPLER_PASS_LIMIT);
    s.eccentric_anomaly = anomaly;
    s.sin_e = sin_e;
    s.cos_e = cos_e;
    s.g = g;
    s.residual = delta;
    s.passes = passes;
    return s;
}

double azimuth_rad(double north, double east)
{
    if (north < 0.0)
        return std::atan(east / north) + PI;
    if (north > 0.0 && east >= 0.0)
        return std::atan(east / north);
    if (north > 0.0)
        return std::atan(east / north) + TWO_PI;
    return east >= 0.0 ? HALF_PI : THREE_HALVES_PI;
}

double longitude_in_range_deg(double longitude_deg)
{
    if (longitude_deg > HALF_CIRCLE_DEG)
        return longitude_deg - DEGREES_PER_REVOLUTION;
    if (longitude_deg <= -HALF_CIRCLE_DEG)
        return longitude_deg + DEGREES_PER_REVOLUTION;
    return longitude_deg;
}

double within_right_angle_deg(double angle_deg)
{
    if (angle_deg > RIGHT_ANGLE_DEG)
        return RIGHT_ANGLE_DEG;
    if (angle_deg < -RIGHT_ANGLE_DEG)
        return -RIGHT_ANGLE_DEG;
    return angle_deg;
}

double azimuth_in_range_deg(double azimuth_deg)
{
    return azimuth_deg >= DEGREES_PER_REVOLUTION ? azimuth_deg - DEGREES_PER_REVOLUTION
                                                 : azimuth_deg;
}

double angle_of_sine_deg(double sine)
{
    const double s = clamp_sine(sine);
    return std::atan2(s, std::sqrt(1.0 - s * s)) / DEG;
}

std::int16_t propagate(std::int32_t revolution, std::int16_t epoch_year, double epoch_day,
    double inclination, double eccentricity, double mean_anomaly, double mean_motion, double raan,
    double arg_perigee, const std::tm& now_utc, double& longitude, double& latitude)
{
    // Zero mean motion would divide by zero, and a negative one has no orbit.
    if (mean_motion <= 0.0) {
        if (first_report())
            report_mean_motion(mean_motion);
        return PROPAGATION_REFUSED;
    }
    const SatelliteTerms& sat = satellite_terms(
        revolution, epoch_year, inclination, eccentricity, mean_anomaly, mean_motion);
    // Only a corrupt eccentricity field (one with an exponent) can reach 1 or more.
    if (sat.q < 0.0) {
        if (first_report())
            std::fprintf(stderr, ECCENTRICITY_MESSAGE, sat.q);
        return PROPAGATION_REFUSED;
    }
    if (now_utc.tm_year + TM_YEAR_BASE < sat.calendar_year)
        return PROPAGATION_REFUSED;

    const double days = days_since_year_start(sat.calendar_year, now_utc);
    const double dt = days - epoch_day;
    const double node = raan - dt * sat.k * sat.cos_i;
    const double perigee = arg_perigee + dt * sat.k * sat.perigee_factor;

    const double cos_node = std::cos(node * DEG);
    const double sin_node = std::sin(node * DEG);
    const double cos_perigee = std::cos(perigee * DEG);
    const double sin_perigee = std::sin(perigee * DEG);
    const double cos_i = sat.cos_i;
    const Rotation rotation { {
        { cos_perigee * cos_node - sin_perigee * sin_node * cos_i,
            -sin_perigee * cos_node - cos_perigee * sin_node * cos_i },
        { cos_perigee * sin_node + sin_perigee * cos_node * cos_i,
            -sin_perigee * sin_node + cos_perigee * cos_node * cos_i },
        { sin_perigee * sat.sin_i, cos_perigee * sat.sin_i },
    } };

    const double revolutions = mean_motion * dt + sat.revolutions_at_epoch;
    const double whole_revolutions = std::floor(revolutions);
    const double m = (revolutions - whole_revolutions) * TWO_PI;
    const KeplerSolution kepler = solve_kepler(m, eccentricity);

    const double x_orbit = sat.semi_major_axis * (kepler.cos_e - eccentricity);
    const double y_orbit = sat.a_s * kepler.sin_e;
    const double r = sat.semi_major_axis * kepler.g;
    const double x = x_orbit * rotation.c[0][0] + y_orbit * rotation.c[0][1];
    const double y = x_orbit * rotation.c[1][0] + y_orbit * rotation.c[1][1];
    const double z = x_orbit * rotation.c[2][0] + y_orbit * rotation.c[2][1];

    const double theta = sidereal_angle_from_year_start(days, sat.year_start_rev);
    const double cos_theta = std::cos(theta);
    const double sin_theta = std::sin(theta);
    const double xe = x * cos_theta + y * sin_theta;
    const double ye = -x * sin_theta + y * cos_theta;
    const double ze = z;

    const double longitude_deg = longitude_in_range_deg(std::atan2(ye, xe) / DEG);
    if (std::isnan(longitude_deg)) {
        if (first_report())
            report_longitude(xe, ye, x, y, cos_node, cos_i, cos_perigee, rotation);
        return PROPAGATION_REFUSED;
    }
    const double latitude_sine = ze / r;
    const double latitude_deg = within_right_angle_deg(angle_of_sine_deg(latitude_sine));
    if (std::isnan(latitude_deg)) {
        if (first_report())
            std::fprintf(stderr, LATITUDE_MESSAGE, latitude_sine);
        return PROPAGATION_REFUSED;
    }

    SatelliteTable& table = state().satellites;
    if (table.current != table.selected) {
        longitude = longitude_deg;
        latitude = latitude_deg;
        return PROPAGATION_DONE;
    }

    const StationTerms& st = station_terms(state().station);
    const double dx = xe - st.x;
    const double dy = ye - st.y;
    const double dz = ze - st.z;
    const double range = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double up
        = dx * st.cos_lambda * st.cos_phi + dy * st.sin_lambda * st.cos_phi + dz * st.sin_phi;
    const double north
        = -dx * st.cos_lambda * st.sin_phi - dy * st.sin_lambda * st.sin_phi + dz * st.cos_phi;
    const double east = dy * st.cos_lambda - dx * st.sin_lambda;
    const double elevation_sine = up / range;
    const double elevation_deg = within_right_angle_deg(angle_of_sine_deg(elevation_sine));
    if (std::isnan(elevation_deg)) {
        if (first_report()) {
            const double s = clamp_sine(elevation_sine);
            std::fprintf(stderr, ELEVATION_MESSAGE, elevation_sine, std::sqrt(1.0 - s * s));
        }
        return PROPAGATION_REFUSED;
    }

    longitude = longitude_deg;
    latitude = latitude_deg;
    LookAngles& look = state().look_angles;
    look.altitude = r - static_cast<double>(EARTH_RADIUS_KM_SINGLE);
    look.orbit_number = whole_revolutions;
    look.range = range;
    look.elevation = elevation_deg;
    look.azimuth = azimuth_in_range_deg(azimuth_rad(north, east) / DEG);
    table.last_elevation[slot_of_current()] = elevation_deg;
    return PROPAGATION_DONE;
}
