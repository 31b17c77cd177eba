#pragma once
// SGP4 and SDP4, the models two-line element sets are fitted for: the near-Earth theory for
// periods under 225 minutes, and above it the deep-space theory with the lunar and solar
// perturbations and the resonances of 12-hour and 24-hour orbits. WGS-72 constants, the
// "improved" way of computing the sidereal angle at epoch. Positions and velocities are in the
// elements' own frame (true equator, mean equinox), km and km/s.
//
// sgp4_terms does the work that depends only on the element set, once; sgp4_state then gives the
// state at any number of minutes from the epoch. A state does not depend on the instants asked
// for before it: the resonance integration runs from the epoch in fixed steps, and the terms
// only remember the last step reached on the way (the same values, to the bit, as going from the
// epoch again), so that instants close together do not repeat the whole integration.

#include "orbit/element_set.h"

#include <array>
#include <cstdint>

// Why SGP4 gives no state; the numbers are those the theory's error codes have always had.
enum class Sgp4Refusal : std::int8_t {
    NONE = 0,
    MEAN_ECCENTRICITY = 1, // the mean eccentricity left [-0.001, 1)
    MEAN_MOTION = 2, // the mean motion is not positive
    PERTURBED_ECCENTRICITY = 3, // the eccentricity with lunar-solar periodics left [0, 1]
    SEMI_LATUS_RECTUM = 4, // below zero
    DECAYED = 6, // the satellite is below the Earth's surface
    // The epoch's day of the year lies outside 0 to 367: no real set has it, and the resonance
    // terms would be integrated over millions of years in 720-minute steps.
    EPOCH_DAY = 7,
};

// The refusal in words, e.g. "orbit decayed".
const char* sgp4_refusal_text(Sgp4Refusal refusal);

using Vector3 = std::array<double, 3>;

struct Sgp4State {
    Sgp4Refusal refusal = Sgp4Refusal::NONE;
    Vector3 position_km {};
    Vector3 velocity_km_s {};
};

// One perturbing body's periodic coefficients in eccentricity, inclination, mean longitude,
// perigee and node.
struct BodyPeriodics {
    double e2 = 0, e3 = 0, i2 = 0, i3 = 0, l2 = 0, l3 = 0, l4 = 0;
    double gh2 = 0, gh3 = 0, gh4 = 0, h2 = 0, h3 = 0;
    double mean_anomaly_at_epoch_rad = 0;
};

// The lunar-solar terms of the deep-space theory (periodic coefficients and secular rates).
struct LunarSolarTerms {
    BodyPeriodics sun;
    BodyPeriodics moon;
    // Secular rates, rad per minute.
    double eccentricity_rate = 0, inclination_rate = 0, mean_anomaly_rate = 0;
    double perigee_rate = 0, node_rate = 0;
};

enum class Resonance : std::int8_t { NONE, SYNCHRONOUS, HALF_DAY };

// Where the resonance integration got to: the step's minutes from the epoch, the resonant
// longitude and mean motion there, and their derivatives there.
struct ResonanceStep {
    double minutes = 0;
    double lambda_rad = 0;
    double mean_motion = 0; // rad/min
    double lambda_rate = 0, mean_motion_rate = 0, mean_motion_acceleration = 0;
    bool rates_known = false;
};

struct ResonanceTerms {
    Resonance kind = Resonance::NONE;
    // Synchronous (24-hour) coefficients.
    double del1 = 0, del2 = 0, del3 = 0;
    // 12-hour coefficients.
    double d2201 = 0, d2211 = 0, d3210 = 0, d3222 = 0, d4410 = 0, d4422 = 0;
    double d5220 = 0, d5232 = 0, d5421 = 0, d5433 = 0;
    double lambda_at_epoch_rad = 0; // the resonant longitude at epoch
    double lambda_rate_offset = 0; // added to the mean motion to give the longitude's rate
    // The last step reached, kept between calls (see the top of this file).
    mutable ResonanceStep reached;
};

// The values of an element set the terms come from.
struct Sgp4Source {
    std::int16_t epoch_year = 0;
    double epoch_day = 0, inclination = 0, raan = 0, eccentricity = 0, arg_perigee = 0;
    double mean_anomaly = 0, mean_motion = 0, bstar = 0;
};

struct Sgp4Terms {
    Sgp4Source source;
    // The elements in the theory's units: radians, radians per minute.
    double bstar = 0;
    double inclination = 0, node = 0, eccentricity = 0, perigee = 0, mean_anomaly = 0;
    double mean_motion = 0; // Brouwer mean motion ("un-Kozai'd"), rad/min
    double xke = 0; // sqrt(GM) in Earth radii^1.5 per minute
    double inverse_xke = 0;
    double mean_semi_major_axis_er = 0; // (xke / n)^(2/3), Earth radii
    double root_mean_semi_major_axis = 0; // its square root
    double mean_motion_of_mean_axis = 0; // xke / a^1.5, rad/min
    double epoch_days_1950 = 0; // days from 0h UT on 31 December 1949
    double sidereal_at_epoch_rad = 0;
    // Mean motion not positive, or eccentricity out of range, before anything is computed.
    Sgp4Refusal refusal = Sgp4Refusal::NONE;

    bool deep_space = false;
    bool simplified_drag = false; // perigee under 220 km, or deep space: fewer drag terms
    double semi_major_axis_er = 0; // Earth radii
    double cos_i = 0, sin_i = 0;
    double con41 = 0, x1mth2 = 0, x7thm1 = 0;
    double eta = 0;
    double cc1 = 0, cc4 = 0, cc5 = 0;
    double d2 = 0, d3 = 0, d4 = 0;
    double t2cof = 0, t3cof = 0, t4cof = 0, t5cof = 0;
    double mean_anomaly_rate = 0, perigee_rate = 0, node_rate = 0; // rad/min
    double node_drag = 0;
    double perigee_drag = 0, mean_anomaly_drag = 0;
    double delta_m0 = 0; // (1 + eta cos M0)^3
    double sin_m0 = 0;
    double xlcof = 0, aycof = 0;

    LunarSolarTerms lunar_solar;
    ResonanceTerms resonance;
};

Sgp4Terms sgp4_terms(const ElementSet& elements);
// True when the terms came from exactly these values (bit for bit).
bool terms_fit(const Sgp4Terms& terms, const ElementSet& elements);

// The state at minutes_since_epoch (negative before the epoch), or the refusal.
Sgp4State sgp4_state(const Sgp4Terms& terms, double minutes_since_epoch);
