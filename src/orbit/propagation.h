#pragma once
// The orbit model: a Keplerian ellipse whose node and perigee drift at the secular rates of the
// Earth's oblateness, and look angles from the ground station.

#include "orbit/element_set.h"
#include "orbit/ground_station.h"
#include "orbit/sgp4.h"

#include <cstdint>
#include <ctime>
#include <string>

// Semi-major axis in km from mean motion in revolutions per day: (MU_TERM / n^2)^THIRD.
inline constexpr double MU_TERM = 75369793000000.0;
inline constexpr double THIRD = 0.3333333333333333;
// Equatorial radius, km; the station and altitude steps use its single-precision value.
inline constexpr double EARTH_RADIUS_KM = 6378.16;
inline constexpr float EARTH_RADIUS_KM_SINGLE = 6378.16F;
inline constexpr float INVERSE_FLATTENING = 298.16F;
// Secular drift: degrees per day, and the exponent of radius over semi-major axis.
inline constexpr double J2_RATE = 9.95;
inline constexpr double J2_POWER = 3.5;
// Radians per degree as the model has always used it (not pi/180).
inline constexpr double DEG = 0.0174532925;
inline constexpr double PI = 3.14159265;
inline constexpr double HALF_PI = 1.570796325;
inline constexpr double THREE_HALVES_PI = 4.712388975;
inline constexpr double KEPLER_TOLERANCE = 1e-6; // radians
// Newton's method may not settle for eccentricities near 1; the last value is kept then.
inline constexpr int KEPLER_PASS_LIMIT = 50;

inline constexpr std::int16_t PROPAGATION_DONE = 0;
inline constexpr std::int16_t PROPAGATION_REFUSED = -1;

// Diagnostics for element sets that cannot be propagated, as printf formats.
inline constexpr const char* ECCENTRICITY_MESSAGE = "e1 e2 = %f\n";
inline constexpr const char* LONGITUDE_MESSAGE = "long yy = %f, xx = %f\n";
inline constexpr const char* LONGITUDE_TERMS_MESSAGE = "xx1 %f, yy1 %f, c0 %f, c1 %f, c2 %f\n";
inline constexpr const char* ROTATION_MESSAGE = "c[%d][%d] = %f\n";
inline constexpr const char* LATITUDE_MESSAGE = "lat b5 = %f\n";
inline constexpr const char* ELEVATION_MESSAGE = "e9, s5 = %f, c5 = %f\n";

// The results of a propagation.
struct LookAngles {
    double latitude = 0.0; // degrees, geocentric, -90..90, of the sub-satellite point
    double longitude = 0.0; // degrees, east positive, (-180, 180]
    double azimuth = 0.0; // degrees from north through east, seen from the station
    double elevation = 0.0; // degrees above the station's horizon
    double range = 0.0; // km from the station
    double altitude = 0.0; // km above the equatorial radius
    double orbit_number = 0.0; // whole revolutions
    // km/s, positive receding: the line-of-sight part of the satellite's Earth-fixed velocity
    // relative to the station.
    double range_rate = 0.0;
};

// Why the model gave no position.
enum class Refusal : std::int8_t {
    NONE,
    BEFORE_EPOCH_YEAR, // the instant lies in a calendar year before the epoch's
    MEAN_MOTION, // not positive: no orbit
    ECCENTRICITY, // 1 or more: no ellipse
    LONGITUDE, // the values give no number
    LATITUDE,
    ELEVATION,
    SGP4, // SGP4 gives no position at the instant; Propagation::sgp4_refusal says why
};

// The model of the satellite's inertial position. Everything else (the time base, the Earth's
// rotation, the station, the look angles) is the same for both.
enum class OrbitModel : std::int8_t {
    KEPLER, // the ellipse with secular drift of node and perigee
    SGP4, // SGP4/SDP4 from the element set's mean elements and B*
};

struct Propagation {
    std::int16_t status = PROPAGATION_REFUSED; // PROPAGATION_DONE or PROPAGATION_REFUSED
    // Done: latitude and longitude always; the other fields only when seen from a station.
    LookAngles angles;
    bool seen_from_station = false;
    Refusal refusal = Refusal::NONE;
    Sgp4Refusal sgp4_refusal = Sgp4Refusal::NONE; // for Refusal::SGP4
    // For a refusal other than BEFORE_EPOCH_YEAR and MEAN_MOTION: the values that gave no number,
    // in the diagnostic formats above, one line each.
    std::string diagnostic;
};

// The terms that depend only on an element set, and the values they came from.
struct OrbitTerms {
    std::int32_t revolution = 0;
    std::int16_t epoch_year = 0;
    double inclination = 0.0;
    double eccentricity = 0.0;
    double mean_anomaly = 0.0;
    double mean_motion = 0.0;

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

    OrbitModel model = OrbitModel::KEPLER;
    Sgp4Terms sgp4; // with OrbitModel::SGP4 only
};

OrbitTerms orbit_terms(const ElementSet& elements, OrbitModel model = OrbitModel::KEPLER);
// True when the terms came from exactly these values (bit for bit), for the terms' model.
bool terms_fit(const OrbitTerms& terms, const ElementSet& elements);

// The station on the oblate Earth, and the position it came from.
struct StationTerms {
    float latitude = 0.0F;
    float longitude = 0.0F;
    float elevation = 0.0F;
    double sin_phi = 0.0;
    double cos_phi = 0.0;
    double sin_lambda = 0.0;
    double cos_lambda = 0.0;
    double x = 0.0, y = 0.0, z = 0.0; // km, Earth-fixed
};

StationTerms station_terms(const GroundStation& station);
bool terms_fit(const StationTerms& terms, const GroundStation& station);

// How much of the look angles a propagation seen from a station computes. ELEVATION_AND_RANGE
// gives those two alone, POSITION the latitude, longitude and altitude alone (the others left
// zero), each the very value ALL gives; all refuse exactly where ALL does (with the same refusal
// and diagnostic). For searches that read many seconds and keep few.
enum class LookDetail : std::int8_t { ALL, ELEVATION_AND_RANGE, POSITION };

// Propagates the elements (whose terms are given, and with them the model) to the instant. Without
// a station only the sub-satellite point is computed; with one also the azimuth, elevation, range,
// altitude and orbit number seen from it. Refused, with nothing computed, when the instant lies in
// a calendar year before the epoch's, or when the element set cannot be propagated (mean motion not
// positive, eccentricity of 1 or more, or values that give no number), or when SGP4 refuses.
Propagation propagate(const ElementSet& elements, const OrbitTerms& terms, const std::tm& now_utc,
    const StationTerms* look_from, LookDetail detail = LookDetail::ALL);
// The steps after the satellite's inertial position, both models alike: the Earth's rotation
// at days since day 0 of the epoch's calendar year, the sub-satellite point, and the look
// angles from the station when one is given. r is the position's distance from the Earth's
// centre, km.
struct InertialFix {
    double x = 0.0, y = 0.0, z = 0.0; // km
    double r = 0.0;
    double whole_revolutions = 0.0;
    double vx = 0.0, vy = 0.0, vz = 0.0; // km/s, in the same frame
};
// The position with its length, and the velocity.
InertialFix inertial_fix_of(
    const Vector3& position_km, const Vector3& velocity_km_s, double whole_revolutions);
Propagation seen_from_inertial(const InertialFix& at, double days_since_year_start,
    const OrbitTerms& terms, const StationTerms* look_from, LookDetail detail = LookDetail::ALL);

// propagate at a fractional instant: days with fraction since 0h UT on day 0 of the epoch's
// calendar year (1.0 is 0h UT on 1 January), refused as before that year below 1. At a whole
// second it gives what propagate gives to the last bit; between seconds it lets the range rate
// be checked against the range.
Propagation propagate_at_days(const ElementSet& elements, const OrbitTerms& terms,
    double days_since_year_start, const StationTerms* look_from,
    LookDetail detail = LookDetail::ALL);

// The same with every term computed for this one call.
Propagation propagate(
    const ElementSet& elements, const std::tm& now_utc, const GroundStation* look_from);

// The Doppler shift, Hz, of a frequency in MHz sent from a satellite at the range rate (km/s,
// positive receding): -range_rate / c times the frequency, first order in the speed.
double doppler_shift_hz(double frequency_mhz, double range_rate_km_s);

// Steps of the model, for callers that need one of them alone.

// (MU_TERM / n^2)^THIRD, km.
double semi_major_axis_km(double mean_motion);

// The node and perigee at days_since_epoch: Omega = raan - dt K cos i and
// omega = arg_perigee + dt K (2.5 cos^2 i - 0.5), degrees, with the drift factor
// K = (6378.16 / a)^J2_POWER J2_RATE / (1 - e^2)^2 degrees per day.
struct SecularAngles {
    double node_deg = 0.0;
    double perigee_deg = 0.0;
};
SecularAngles precessed_angles(double raan, double arg_perigee, double inclination,
    double eccentricity, double mean_motion, double days_since_epoch);

// Kepler's equation E - e sin E = M by Newton's method from M + e sin M + (e^2/2) sin 2M.
struct KeplerSolution {
    double eccentric_anomaly = 0.0; // radians
    double sin_e = 0.0;
    double cos_e = 0.0;
    double g = 1.0; // 1 - e cos E, so that r = a g
    double residual = 0.0; // (E - e sin E) - M of the last pass
    int passes = 0;
};
KeplerSolution solve_kepler(double mean_anomaly_rad, double eccentricity);

// The azimuth in radians, [0, TWO_PI), of a direction with the given north and east components,
// decided in this order: north < 0; north > 0 with east >= 0; north > 0; north == 0.
double azimuth_rad(double north, double east);

// The angle in degrees whose sine is given, as atan2(s, sqrt(1 - s^2)) / DEG, with the sine
// first clamped to [-1, 1] so that a rounding at the zenith or over a pole cannot give NaN.
double angle_of_sine_deg(double sine);

// DEG is a little smaller than pi/180, so angles turned from radians overshoot their ranges by
// up to 2e-7 degrees at the ends; these bring them back to the ranges the rest of the program
// relies on. Longitude into (-180, 180] (the same meridian), latitude and elevation clamped to
// [-90, 90], azimuth into [0, 360).
double longitude_in_range_deg(double longitude_deg);
double within_right_angle_deg(double angle_deg);
double azimuth_in_range_deg(double azimuth_deg);
