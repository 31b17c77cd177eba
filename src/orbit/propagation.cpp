/*
 * Turns an element set and a UTC time into the point under the satellite and, given a station, its
 * look angles. propagate turns the time into days of the epoch's year and propagate_at_days picks
 * the model from the orbit's terms. Both models produce an inertial position and velocity, which
 * seen_from turns with the Earth and projects onto the station's horizon. The terms must come from
 * the same elements and station as the call, since propagation does not check them. A computation
 * that gives no number travels on as NaN until seen_from refuses it.
 */
#include "orbit/propagation.h"

#include "orbit/element_file.h"
#include "orbit/sidereal_time.h"
#include "platform/base/formatted_text.h"
#include "platform/base/units.h"

#include <bit>
#include <cmath>
#include <utility>

// Every result is the value of the step-by-step computation to the last bit. The terms of an
// element set and of the station are computed apart so that callers can keep them between
// calls; terms_fit compares the exact bits of the values they came from.

namespace {

using platform::DEGREES_PER_REVOLUTION;
using platform::TM_YEAR_BASE;
constexpr double HALF_CIRCLE_DEG = 180.0;
constexpr double RIGHT_ANGLE_DEG = 90.0;
constexpr double METRES_PER_KM = 1000.0;
using platform::MINUTES_PER_DAY;
using platform::SECONDS_PER_DAY;
// The sidereal angle's rate, radians per second, as the model turns the Earth.
constexpr double EARTH_TURN_RAD_S = SIDEREAL_RATE * TWO_PI / SECONDS_PER_DAY;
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

// Rounding can put a quotient just past 1, where sqrt(1 - s * s) would give NaN. A NaN input fails
// both tests and comes back unchanged, which the refusals in seen_from rely on.
double clamp_sine(double sine)
{
    if (sine > 1.0)
        return 1.0;
    if (sine < -1.0)
        return -1.0;
    return sine;
}

// Degrees per day, before the factor for the inclination; q is 1 - e * e. orbit_terms and
// precessed_angles share it so that their drifts agree.
double drift_factor(double semi_major_axis, double q)
{
    return std::pow(EARTH_RADIUS_KM / semi_major_axis, J2_POWER) * J2_RATE / (q * q);
}

// Positive for a low orbit plane and negative for a steep one: 2.0 at inclination 0, zero near
// 63.4 degrees where cos_i squared is 0.2, and -0.5 at 90 degrees.
double perigee_drift_factor(double cos_i)
{
    return NODE_PERIGEE_FACTOR * (cos_i * cos_i) - NODE_PERIGEE_OFFSET;
}

// Leaves the status at the struct's default; in this code PROPAGATION_DONE is set just where a
// result succeeds.
Propagation refused(Refusal why, std::string diagnostic = {})
{
    Propagation result;
    result.refusal = why;
    result.diagnostic = std::move(diagnostic);
    return result;
}

Propagation refused_by_sgp4(Sgp4Refusal why)
{
    Propagation result = refused(Refusal::SGP4);
    result.sgp4_refusal = why;
    return result;
}

// Takes orbit-plane coordinates to inertial ones. Two columns are enough because the third orbital
// coordinate is zero.
struct Rotation {
    double c[ROTATION_ROWS][ROTATION_COLUMNS];
};

std::string longitude_diagnostic(double xe, double ye, double x, double y, double cos_node,
    double cos_i, double cos_perigee, const Rotation& rotation)
{
    std::string text;
    text += platform::formatted_text(LONGITUDE_MESSAGE, ye, xe);
    text += platform::formatted_text(LONGITUDE_TERMS_MESSAGE, x, y, cos_node, cos_i, cos_perigee);
    for (int row = 0; row < ROTATION_ROWS; ++row)
        for (int column = 0; column < ROTATION_COLUMNS; ++column)
            text
                += platform::formatted_text(ROTATION_MESSAGE, row, column, rotation.c[row][column]);
    return text;
}

} // namespace

// The inputs are copied beside the derived terms for terms_fit to compare. epoch_day, raan and
// arg_perigee are not copied: the default model reads them from the elements at each call, so no
// default-model term depends on them.
OrbitTerms orbit_terms(const ElementSet& elements, OrbitModel model)
{
    OrbitTerms t;
    t.model = model;
    if (model == OrbitModel::SGP4)
        t.sgp4 = sgp4_terms(elements);
    t.revolution = elements.revolution;
    t.epoch_year = elements.epoch_year;
    t.inclination = elements.inclination;
    t.eccentricity = elements.eccentricity;
    t.mean_anomaly = elements.mean_anomaly;
    t.mean_motion = elements.mean_motion;
    t.semi_major_axis = semi_major_axis_km(elements.mean_motion);
    // An eccentricity above 1 makes q negative and a_s NaN; propagate_kepler tests q before it
    // uses either.
    t.q = 1.0 - elements.eccentricity * elements.eccentricity;
    t.a_s = t.semi_major_axis * std::sqrt(t.q);
    // The whole part counts orbits and the fraction is the phase: revolution 100 with a mean
    // anomaly of 90 degrees gives 100.25.
    t.revolutions_at_epoch = elements.revolution + elements.mean_anomaly / DEGREES_PER_REVOLUTION;
    t.k = drift_factor(t.semi_major_axis, t.q);
    t.sin_i = std::sin(elements.inclination * DEG);
    t.cos_i = std::cos(elements.inclination * DEG);
    t.perigee_factor = perigee_drift_factor(t.cos_i);
    t.calendar_year = calendar_year_of_epoch_digits(elements.epoch_year);
    t.year_start_rev = gmst_year_start(t.calendar_year);
    return t;
}

// The SGP4 inputs are compared just for terms of that model. The model itself is not compared with
// a wanted one, so a caller that switches models must look at t.model too.
bool terms_fit(const OrbitTerms& t, const ElementSet& e)
{
    return t.revolution == e.revolution && t.epoch_year == e.epoch_year
        && same_bits(t.inclination, e.inclination) && same_bits(t.eccentricity, e.eccentricity)
        && same_bits(t.mean_anomaly, e.mean_anomaly) && same_bits(t.mean_motion, e.mean_motion)
        && (t.model != OrbitModel::SGP4 || terms_fit(t.sgp4, e));
}

// From the station's geodetic latitude, longitude and height.
StationTerms station_terms(const GroundStation& station)
{
    StationTerms t;
    t.latitude = station.latitude;
    t.longitude = station.longitude;
    t.elevation = station.elevation;
    const double phi = static_cast<double>(station.latitude) * DEG;
    const double lambda = static_cast<double>(station.longitude) * DEG;
    const double height_m = static_cast<double>(station.elevation);
    const double f = 1.0 / static_cast<double>(INVERSE_FLATTENING);
    const double radius = static_cast<double>(EARTH_RADIUS_KM_SINGLE);
    // The bracket equals 1 - f * sin(phi)^2, so the radius is full at the equator and shorter by
    // the factor 1 - f at a pole. The height is converted from metres and added to it.
    const double rho
        = (std::cos(2.0 * phi) * f / 2.0 + (1.0 - f / 2.0)) * radius + height_m / METRES_PER_KM;
    t.sin_phi = std::sin(phi);
    t.cos_phi = std::cos(phi);
    t.sin_lambda = std::sin(lambda);
    t.cos_lambda = std::cos(lambda);
    // The position needs the angle at the Earth's centre, while the horizon axes in station_view
    // use the geodetic phi, square to the ellipsoid. Near a pole the quotient grows huge, and atan
    // still takes it to a right angle.
    const double geocentric = std::atan((1.0 - f) * (1.0 - f) * t.sin_phi / t.cos_phi);
    const double cos_geocentric = std::cos(geocentric);
    t.x = rho * cos_geocentric * t.cos_lambda;
    t.y = rho * cos_geocentric * t.sin_lambda;
    t.z = rho * std::sin(geocentric);
    return t;
}

bool terms_fit(const StationTerms& t, const GroundStation& station)
{
    return same_bits(t.latitude, station.latitude) && same_bits(t.longitude, station.longitude)
        && same_bits(t.elevation, station.elevation);
}

// Kepler's third law with the mean motion in revolutions per day: eight times the mean motion
// gives a quarter of the axis. Zero gives infinity, which propagate_kepler avoids by refusing
// first.
double semi_major_axis_km(double mean_motion)
{
    return std::pow(MU_TERM / (mean_motion * mean_motion), THIRD);
}

// Applies the same drift as propagate_kepler. Negative days run it backwards, and the angles are
// not brought back into one circle.
SecularAngles precessed_angles(double raan, double arg_perigee, double inclination,
    double eccentricity, double mean_motion, double days_since_epoch)
{
    const double q = 1.0 - eccentricity * eccentricity;
    const double k = drift_factor(semi_major_axis_km(mean_motion), q);
    const double cos_i = std::cos(inclination * DEG);
    return { raan - days_since_epoch * k * cos_i,
        arg_perigee + days_since_epoch * k * perigee_drift_factor(cos_i) };
}

// Newton's method on E - e * sin(E) = m, where g is the derivative and must not reach zero, so e
// must be below 1. The sines, g and residual returned belong to the anomaly returned. At the pass
// limit the last value is given, and the residual shows its error. A NaN ends the loop after one
// pass, because its comparison is false.
KeplerSolution solve_kepler(double mean_anomaly_rad, double eccentricity)
{
    const double m = mean_anomaly_rad;
    const double e = eccentricity;
    KeplerSolution s;
    // A series start close to the root: m = 1.5708 and e = 0.1 give 1.6708, with an error of about
    // 0.0005 that the next pass nearly removes.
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

// atan covers just half a circle, so the signs choose the quadrant: north -1, east 1 gives -45 +
// 180 = 135 degrees, and north 1, east -1 gives -45 + 360 = 315. With north zero the answer is due
// east or west; straight overhead, where both are zero, it is east.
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

// Gives more than -180 up to and including 180, so -180 becomes 180. One turn suffices for an
// angle from atan2; NaN passes through.
double longitude_in_range_deg(double longitude_deg)
{
    if (longitude_deg > HALF_CIRCLE_DEG)
        return longitude_deg - DEGREES_PER_REVOLUTION;
    if (longitude_deg <= -HALF_CIRCLE_DEG)
        return longitude_deg + DEGREES_PER_REVOLUTION;
    return longitude_deg;
}

// Trims what rounding in the conversion to degrees adds past a right angle, and lets NaN through
// for the caller's test.
double within_right_angle_deg(double angle_deg)
{
    if (angle_deg > RIGHT_ANGLE_DEG)
        return RIGHT_ANGLE_DEG;
    if (angle_deg < -RIGHT_ANGLE_DEG)
        return -RIGHT_ANGLE_DEG;
    return angle_deg;
}

// A bearing a hair west of north can round up to a full 360, which becomes 0 here.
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

// Computes both sets of terms anew for each call, with orbit_terms' default model. Callers that
// step through time should keep the terms and use the overload that takes them.
Propagation propagate(
    const ElementSet& elements, const std::tm& now_utc, const GroundStation* look_from)
{
    const StationTerms station = look_from ? station_terms(*look_from) : StationTerms {};
    return propagate(elements, orbit_terms(elements), now_utc, look_from ? &station : nullptr);
}

namespace {

// The satellite's place seen from the station, Earth-fixed: the difference of the positions
// (km), its length, its parts up, north and east, and the elevation.
struct StationView {
    double dx = 0.0, dy = 0.0, dz = 0.0;
    double range = 0.0;
    double up = 0.0, north = 0.0, east = 0.0;
    double elevation_sine = 0.0; // no number exactly when the elevation is none
};

double elevation_deg_of(const StationView& view)
{
    return within_right_angle_deg(angle_of_sine_deg(view.elevation_sine));
}

StationView station_view(double xe, double ye, double ze, const StationTerms& st)
{
    StationView view;
    view.dx = xe - st.x;
    view.dy = ye - st.y;
    view.dz = ze - st.z;
    const double dx = view.dx;
    const double dy = view.dy;
    const double dz = view.dz;
    view.range = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Projections on the station's unit axes. At latitude and longitude 0 they reduce to up = dx,
    // north = dz and east = dy.
    view.up = dx * st.cos_lambda * st.cos_phi + dy * st.sin_lambda * st.cos_phi + dz * st.sin_phi;
    view.north
        = -dx * st.cos_lambda * st.sin_phi - dy * st.sin_lambda * st.sin_phi + dz * st.cos_phi;
    view.east = dy * st.cos_lambda - dx * st.sin_lambda;
    // A satellite exactly at the station gives 0 / 0, a NaN that seen_from refuses as ELEVATION.
    view.elevation_sine = view.up / view.range;
    return view;
}

// From the inertial position on, both models alike: the Earth's rotation, the sub-satellite
// point and the look angles. longitude_diagnostic gives the text for a longitude that is no
// number.
template <typename LongitudeDiagnostic>
Propagation seen_from(const InertialFix& at, double days, const OrbitTerms& sat,
    const StationTerms* look_from, LookDetail detail, LongitudeDiagnostic longitude_diagnostic)
{
    const double x = at.x;
    const double y = at.y;
    const double z = at.z;
    const double r = at.r;
    const double theta = sidereal_angle_from_year_start(days, sat.year_start_rev);
    const double cos_theta = std::cos(theta);
    const double sin_theta = std::sin(theta);
    // Turns the axes by theta about the pole: at a quarter turn, xe is y and ye is -x.
    const double xe = x * cos_theta + y * sin_theta;
    const double ye = -x * sin_theta + y * cos_theta;
    const double ze = z;

    // The longitude and the latitude give numbers when these are numbers; the lean reading
    // leaves them and everything else out but the elevation and the range, and anything that
    // gives no number is done in full below, for the refusal and its diagnostic.
    if (detail == LookDetail::ELEVATION_AND_RANGE && look_from != nullptr && !std::isnan(xe)
        && !std::isnan(ye) && !std::isnan(ze / r)) {
        // The same helpers as the full path, so both readings give identical bits. The other
        // angles keep their defaults and must not be read from a lean result.
        const StationView view = station_view(xe, ye, ze, *look_from);
        if (!std::isnan(view.elevation_sine)) {
            Propagation lean;
            lean.status = PROPAGATION_DONE;
            lean.seen_from_station = true;
            lean.angles.range = view.range;
            lean.angles.elevation = elevation_deg_of(view);
            return lean;
        }
    }

    const double longitude_deg = longitude_in_range_deg(std::atan2(ye, xe) / DEG);
    if (std::isnan(longitude_deg))
        return refused(Refusal::LONGITUDE, longitude_diagnostic(xe, ye));
    // A position at the Earth's centre passes the longitude test, since atan2(0, 0) is 0, and is
    // caught here as 0 / 0.
    const double latitude_sine = ze / r;
    const double latitude_deg = within_right_angle_deg(angle_of_sine_deg(latitude_sine));
    if (std::isnan(latitude_deg)) {
        std::string text;
        text += platform::formatted_text(LATITUDE_MESSAGE, latitude_sine);
        return refused(Refusal::LATITUDE, std::move(text));
    }

    Propagation result;
    // Without a station just the longitude and latitude are filled in; even the altitude keeps its
    // default.
    if (look_from == nullptr) {
        result.status = PROPAGATION_DONE;
        result.angles.longitude = longitude_deg;
        result.angles.latitude = latitude_deg;
        return result;
    }

    const StationView view = station_view(xe, ye, ze, *look_from);
    if (std::isnan(view.elevation_sine)) {
        const double s = clamp_sine(view.elevation_sine);
        std::string text;
        text += platform::formatted_text(
            ELEVATION_MESSAGE, view.elevation_sine, std::sqrt(1.0 - s * s));
        return refused(Refusal::ELEVATION, std::move(text));
    }
    result.status = PROPAGATION_DONE;
    result.seen_from_station = true;
    LookAngles& look = result.angles;
    look.longitude = longitude_deg;
    look.latitude = latitude_deg;
    // Height above a sphere of this radius, not above the flattened Earth that station_terms uses.
    look.altitude = r - static_cast<double>(EARTH_RADIUS_KM_SINGLE);
    if (detail == LookDetail::POSITION)
        return result;
    look.orbit_number = at.whole_revolutions;
    // The Earth-fixed velocity: the inertial one turned like the position, less the Earth's
    // turn under the satellite.
    const double vxe = at.vx * cos_theta + at.vy * sin_theta + EARTH_TURN_RAD_S * ye;
    // The ground's own velocity at this place is (-w * ye, w * xe), with w the Earth's rate;
    // taking it away gives the plus in x and the minus here. A satellite turning with the Earth
    // comes out at rest.
    const double vye = -at.vx * sin_theta + at.vy * cos_theta - EARTH_TURN_RAD_S * xe;
    const double vze = at.vz;
    // The velocity along the line of sight, positive while the satellite recedes. The station
    // stands still in this frame, and a zero range was refused above.
    look.range_rate = (view.dx * vxe + view.dy * vye + view.dz * vze) / view.range;
    look.range = view.range;
    look.elevation = elevation_deg_of(view);
    look.azimuth = azimuth_in_range_deg(azimuth_rad(view.north, view.east) / DEG);
    return result;
}

Propagation propagate_kepler(const ElementSet& elements, const OrbitTerms& sat, double days,
    const StationTerms* look_from, LookDetail detail)
{
    const double eccentricity = elements.eccentricity;
    const double mean_motion = elements.mean_motion;
    const double epoch_day = elements.epoch_day;
    const double raan = elements.raan;
    const double arg_perigee = elements.arg_perigee;
    // Zero mean motion would divide by zero, and a negative one has no orbit.
    if (mean_motion <= 0.0)
        return refused(Refusal::MEAN_MOTION);
    // Only a corrupt eccentricity field (one with an exponent) can reach 1 or more.
    if (sat.q < 0.0) {
        std::string text;
        text += platform::formatted_text(ECCENTRICITY_MESSAGE, sat.q);
        return refused(Refusal::ECCENTRICITY, std::move(text));
    }
    // Day 1.0 is the start of the epoch's year. propagate passes 0.0 for an earlier year, so that
    // ends here too; a time before the epoch within the year is allowed and makes dt negative.
    if (days < 1.0)
        return refused(Refusal::BEFORE_EPOCH_YEAR);

    const double dt = days - epoch_day;
    const double node = raan - dt * sat.k * sat.cos_i;
    const double perigee = arg_perigee + dt * sat.k * sat.perigee_factor;

    const double cos_node = std::cos(node * DEG);
    const double sin_node = std::sin(node * DEG);
    const double cos_perigee = std::cos(perigee * DEG);
    const double sin_perigee = std::sin(perigee * DEG);
    const double cos_i = sat.cos_i;
    // The first column points at the perigee, the second a quarter turn ahead of it in the orbit's
    // plane.
    const Rotation rotation { {
        { cos_perigee * cos_node - sin_perigee * sin_node * cos_i,
            -sin_perigee * cos_node - cos_perigee * sin_node * cos_i },
        { cos_perigee * sin_node + sin_perigee * cos_node * cos_i,
            -sin_perigee * sin_node + cos_perigee * cos_node * cos_i },
        { sin_perigee * sat.sin_i, cos_perigee * sat.sin_i },
    } };

    // With 15.5 revolutions a day, dt = 2 and 100.25 at epoch, this is 131.25: orbit 131, a
    // quarter circle past perigee. floor keeps the fraction from 0 to below 1 even when the sum is
    // negative.
    const double revolutions = mean_motion * dt + sat.revolutions_at_epoch;
    const double whole_revolutions = std::floor(revolutions);
    const double m = (revolutions - whole_revolutions) * TWO_PI;
    const KeplerSolution kepler = solve_kepler(m, eccentricity);

    // Measured from the Earth's centre at the focus, not the ellipse's centre: at perigee x_orbit
    // is a * (1 - e) and y_orbit is 0.
    const double x_orbit = sat.semi_major_axis * (kepler.cos_e - eccentricity);
    const double y_orbit = sat.a_s * kepler.sin_e;
    const double r = sat.semi_major_axis * kepler.g;
    const double x = x_orbit * rotation.c[0][0] + y_orbit * rotation.c[0][1];
    const double y = x_orbit * rotation.c[1][0] + y_orbit * rotation.c[1][1];
    const double z = x_orbit * rotation.c[2][0] + y_orbit * rotation.c[2][1];

    // The velocity is the derivative of this position: the motion along the ellipse, the turn
    // of the perigee within the orbit's plane and of the node about the pole.
    const double anomaly_rate = mean_motion * TWO_PI / kepler.g; // rad/day
    const double x_orbit_rate = -sat.semi_major_axis * kepler.sin_e * anomaly_rate;
    const double y_orbit_rate = sat.a_s * kepler.cos_e * anomaly_rate;
    const double perigee_rate = sat.k * sat.perigee_factor * DEG;
    const double node_rate = -sat.k * sat.cos_i * DEG;
    // As the perigee turns, column 0 changes by column 1 and column 1 by minus column 0, which
    // gives the second term. Rates are per day until the division below.
    const auto speed_along = [&](int row) {
        const double* c = rotation.c[row];
        return x_orbit_rate * c[0] + y_orbit_rate * c[1]
            + perigee_rate * (x_orbit * c[1] - y_orbit * c[0]);
    };
    InertialFix at { x, y, z, r, whole_revolutions };
    // The node's turn about the pole adds (-node_rate * y, node_rate * x) and leaves z alone.
    at.vx = (speed_along(0) - node_rate * y) / SECONDS_PER_DAY;
    at.vy = (speed_along(1) + node_rate * x) / SECONDS_PER_DAY;
    at.vz = speed_along(2) / SECONDS_PER_DAY;
    return seen_from(at, days, sat, look_from, detail, [&](double xe, double ye) {
        return longitude_diagnostic(xe, ye, x, y, cos_node, cos_i, cos_perigee, rotation);
    });
}

// SGP4's position in the elements' frame, taken as the inertial position the default model
// gives; the revolution count and everything after the position are the default model's.
Propagation propagate_sgp4(const ElementSet& elements, const OrbitTerms& sat, double days,
    const StationTerms* look_from, LookDetail detail)
{
    // A refusal found while the terms were computed is kept in them and repeated at each call;
    // sgp4_state can refuse a single time as well.
    if (sat.sgp4.refusal != Sgp4Refusal::NONE)
        return refused_by_sgp4(sat.sgp4.refusal);
    if (days < 1.0)
        return refused(Refusal::BEFORE_EPOCH_YEAR);
    const double dt = days - elements.epoch_day;
    const Sgp4State state = sgp4_state(sat.sgp4, dt * MINUTES_PER_DAY);
    if (state.refusal != Sgp4Refusal::NONE)
        return refused_by_sgp4(state.refusal);
    // The orbit number is counted from the elements' mean motion, not from SGP4's state.
    const InertialFix at = inertial_fix_of(state.position_km, state.velocity_km_s,
        std::floor(elements.mean_motion * dt + sat.revolutions_at_epoch));
    return seen_from_inertial(at, days, sat, look_from, detail);
}

} // namespace

InertialFix inertial_fix_of(const Vector3& p, const Vector3& v, double whole_revolutions)
{
    return { p[0], p[1], p[2], std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]),
        whole_revolutions, v[0], v[1], v[2] };
}

// The entry for a position from elsewhere. The days must count from the start of
// terms.calendar_year, whose sidereal angle the terms hold. A refused longitude carries an empty
// diagnostic.
Propagation seen_from_inertial(const InertialFix& at, double days_since_year_start,
    const OrbitTerms& terms, const StationTerms* look_from, LookDetail detail)
{
    return seen_from(at, days_since_year_start, terms, look_from, detail,
        [](double, double) { return std::string(); });
}

Propagation propagate_at_days(const ElementSet& elements, const OrbitTerms& sat, double days,
    const StationTerms* look_from, LookDetail detail)
{
    return sat.model == OrbitModel::SGP4 ? propagate_sgp4(elements, sat, days, look_from, detail)
                                         : propagate_kepler(elements, sat, days, look_from, detail);
}

Propagation propagate(const ElementSet& elements, const OrbitTerms& sat, const std::tm& now_utc,
    const StationTerms* look_from, LookDetail detail)
{
    const bool before_year = now_utc.tm_year + TM_YEAR_BASE < sat.calendar_year;
    const double days = before_year ? 0.0 : days_since_year_start(sat.calendar_year, now_utc);
    return propagate_at_days(elements, sat, days, look_from, detail);
}

// A receding satellite is heard lower: 7 km/s at 145 MHz gives about -3386 Hz.
double doppler_shift_hz(double frequency_mhz, double range_rate_km_s)
{
    constexpr double SPEED_OF_LIGHT_KM_S = 299792.458;
    return -range_rate_km_s / SPEED_OF_LIGHT_KM_S * frequency_mhz * platform::HZ_PER_MHZ;
}
