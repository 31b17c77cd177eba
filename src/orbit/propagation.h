#pragma once
// The orbit model: a Keplerian ellipse whose node and perigee drift at the secular rates of the
// Earth's oblateness, and look angles from the ground station.

#include <cstdint>
#include <ctime>
#include <string_view>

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

// Diagnostics on standard error for element sets that cannot be propagated; each satellite is
// reported at most once until the element file is loaded again.
inline constexpr const char* ECCENTRICITY_MESSAGE = "e1 e2 = %f\n";
inline constexpr const char* LONGITUDE_MESSAGE = "long yy = %f, xx = %f\n";
inline constexpr const char* LONGITUDE_TERMS_MESSAGE = "xx1 %f, yy1 %f, c0 %f, c1 %f, c2 %f\n";
inline constexpr const char* ROTATION_MESSAGE = "c[%d][%d] = %f\n";
inline constexpr const char* LATITUDE_MESSAGE = "lat b5 = %f\n";
inline constexpr const char* ELEVATION_MESSAGE = "e9, s5 = %f, c5 = %f\n";
inline constexpr const char* MEAN_MOTION_MESSAGE
    = "Satellite %d (%s): mean motion %f revolutions per day is not positive; "
      "its position is not computed.\n";

// The working copy of the elements of the satellite being propagated (name and frequency are
// not copied).
struct CurrentElements {
    std::int32_t revolution = 0;
    std::int16_t epoch_year = 0; // two digits, as in the element file
    double epoch_day = 0.0;
    double inclination = 0.0; // degrees
    double eccentricity = 0.0;
    double mean_anomaly = 0.0; // degrees
    double mean_motion = 0.0; // revolutions per day
    double raan = 0.0; // degrees
    double arg_perigee = 0.0; // degrees
};

// The one working copy.
CurrentElements& current_elements();

// Copies satellite i's elements (1..MAX_SATELLITES) into the current elements; the caller sets
// the satellite table's current to i.
void load_current_elements(int satellite);

// Propagates the current elements to now_utc, the sub-satellite point going into the look
// angles' latitude and longitude; returns propagate's status, which callers may ignore.
std::int16_t propagate_current();

// Computes the sub-satellite point at the instant: longitude (degrees east, (-180, 180]) and
// geocentric latitude (degrees, [-90, 90]) go to the two output places. When the satellite
// table's current equals selected it also writes the look angles' azimuth, elevation, range,
// altitude and orbit_number and that satellite's last_elevation, from the ground station as it
// is now. Returns PROPAGATION_DONE, or PROPAGATION_REFUSED with nothing written when the instant
// lies in a calendar year before the epoch's, or when the element set cannot be propagated (mean
// motion not positive, eccentricity of 1 or more, or values that give no number), which is
// reported once on standard error.
std::int16_t propagate(std::int32_t revolution, std::int16_t epoch_year, double epoch_day,
    double inclination, double eccentricity, double mean_anomaly, double mean_motion, double raan,
    double arg_perigee, const std::tm& now_utc, double& longitude, double& latitude);

// Lets every satellite be reported again (the element file was loaded again).
void forget_propagation_reports();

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
