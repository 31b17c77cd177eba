#include "orbit/sgp4.h"

#include "orbit/element_file.h"
#include "platform/base/units.h"

#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>

// Lengths are in Earth radii and times in minutes inside the theory; the state is turned into km
// and km/s at the end. The variable names follow the symbols of the published equations where a
// reader will want to compare the two.

namespace {

// WGS-72.
constexpr double MU_KM3_S2 = 398600.8;
constexpr double EARTH_RADIUS_KM = 6378.135;
constexpr double J2 = 0.001082616;
constexpr double J3 = -0.00000253881;
constexpr double J4 = -0.00000165597;
constexpr double J3_OVER_J2 = J3 / J2;
using platform::MINUTES_PER_DAY;
using platform::SECONDS_PER_MINUTE;

constexpr double PI = std::numbers::pi;
using platform::RAD_PER_DEG;
using platform::TWO_PI_RAD;
constexpr double TWO_THIRDS = 2.0 / 3.0;

// Deep space above this period.
constexpr double DEEP_SPACE_PERIOD_MIN = 225.0;
// Simplified drag below this perigee height.
constexpr double SIMPLE_DRAG_PERIGEE_KM = 220.0;
// The atmosphere's density parameters s and q0, km above the surface.
constexpr double DENSITY_S_KM = 78.0;
constexpr double DENSITY_Q0_KM = 120.0;
constexpr double LOW_PERIGEE_KM = 156.0;
constexpr double LOWEST_PERIGEE_KM = 98.0;
constexpr double LOWEST_S_KM = 20.0;
// Below this eccentricity the terms divided by it are left out.
constexpr double SMALL_ECCENTRICITY = 1.0e-4;
constexpr double LEAST_ECCENTRICITY = 1.0e-6;
constexpr double NEGATIVE_ECCENTRICITY_LIMIT = -0.001;
// Where 1 + cos i vanishes (retrograde equatorial) this stands in for it.
constexpr double NEAR_ZERO_DIVISOR = 1.5e-12;
constexpr double KEPLER_TOLERANCE_RAD = 1.0e-12;
constexpr double KEPLER_LAST_STEP_RAD = 1.0e-7;
constexpr int KEPLER_PASS_LIMIT = 10;
constexpr double KEPLER_STEP_LIMIT_RAD = 0.95;

// Julian date of 1950 January 0.0 and of J2000.
constexpr double JD_1950 = 2433281.5;
using platform::DAYS_PER_JULIAN_CENTURY;
using platform::JD_2000_JAN_1_5;

// Lunar-solar constants.
constexpr double SUN_ECCENTRICITY = 0.01675;
constexpr double MOON_ECCENTRICITY = 0.05490;
constexpr double SUN_MEAN_MOTION = 1.19459e-5; // rad/min
constexpr double MOON_MEAN_MOTION = 1.5835218e-4;
constexpr double SUN_COUPLING = 2.9864797e-6;
constexpr double MOON_COUPLING = 4.7968065e-7;
constexpr double SIN_ECLIPTIC = 0.39785416;
constexpr double COS_ECLIPTIC = 0.91744867;
constexpr double COS_SUN_PERIGEE = 0.1945905;
constexpr double SIN_SUN_PERIGEE = -0.98088458;
constexpr double LOW_INCLINATION_RAD = 5.2359877e-2;
// Lunar-solar periodics are applied directly above this inclination, with Lyddane's change
// below it.
constexpr double LYDDANE_INCLINATION_RAD = 0.2;

// Resonance constants.
constexpr double EARTH_ROTATION_RAD_MIN = 4.37526908801129966e-3;
constexpr double INTEGRATION_STEP_MIN = 720.0;
constexpr double HALF_STEP_SQUARED = INTEGRATION_STEP_MIN * INTEGRATION_STEP_MIN / 2.0;

// The day of the year an epoch may have, fraction included (a leap year's 366th day ends at 367).
constexpr double LAST_EPOCH_DAY = 367.0;

double xke()
{
    static const double value = SECONDS_PER_MINUTE
        / std::sqrt(EARTH_RADIUS_KM * EARTH_RADIUS_KM * EARTH_RADIUS_KM / MU_KM3_S2);
    return value;
}

// fmod(angle, 2 pi) to within the rounding of the turns taken off, at a fraction of its cost:
// the angle with its sign, less its whole turns.
inline double whole_turns_removed(double angle_rad)
{
    constexpr double TURNS_PER_RAD = 1.0 / TWO_PI_RAD;
    return angle_rad - TWO_PI_RAD * std::trunc(angle_rad * TURNS_PER_RAD);
}

struct SinCos {
    double sin;
    double cos;
};

// The sine and cosine of the sum of two angles, from theirs. These few products are always
// inlined: called apart, a pair went through the stack as two scalar stores read back by one
// vector load, which the processor cannot forward, and the stall cost more than the products.
[[gnu::always_inline]] inline SinCos sin_cos_of_sum(SinCos a, SinCos b)
{
    return { a.sin * b.cos + a.cos * b.sin, a.cos * b.cos - a.sin * b.sin };
}

// The coefficients of the series of the sine (after h) and of the cosine (after 1) in h^2.
constexpr std::array<double, 5> SINE_SERIES { -1.0 / 6.0, 1.0 / 120.0, -1.0 / 5040.0,
    1.0 / 362880.0, -1.0 / 39916800.0 };
constexpr std::array<double, 6> COSINE_SERIES { -0.5, 1.0 / 24.0, -1.0 / 720.0, 1.0 / 40320.0,
    -1.0 / 3628800.0, 1.0 / 479001600.0 };

// The sine and cosine of a small angle h from the first SINE_TERMS terms of the sine's series
// after h and one more of the cosine's after 1.
template <std::size_t SINE_TERMS> [[gnu::always_inline]] inline SinCos sin_cos_of_small(double h)
{
    static_assert(SINE_TERMS >= 1 && SINE_TERMS <= SINE_SERIES.size());
    const double h2 = h * h;
    double sine = SINE_SERIES[SINE_TERMS - 1];
    for (std::size_t k = SINE_TERMS - 1; k > 0; --k)
        sine = SINE_SERIES[k - 1] + h2 * sine;
    double cosine = COSINE_SERIES[SINE_TERMS];
    for (std::size_t k = SINE_TERMS; k > 0; --k)
        cosine = COSINE_SERIES[k - 1] + h2 * cosine;
    return { h + h * h2 * sine, 1.0 + h2 * cosine };
}

// Below this angle all the terms are exact to some 3e-17: the first left out are h^13 / 13!
// and h^14 / 14!.
constexpr double LONG_SERIES_SHIFT_RAD = 0.25;
constexpr std::size_t LONG_SERIES_TERMS = SINE_SERIES.size();
// Up to half a step of the table below (0.1 radian) one term less of each is as exact.
constexpr std::size_t HALF_STEP_SERIES_TERMS = LONG_SERIES_TERMS - 1;

// The sine and cosine of an angle of at most a quarter turn from their series, in long double
// so that the sum rounds to the nearest double; for the table below, made when compiling.
constexpr SinCos series_sin_cos_long(long double angle)
{
    constexpr int TERMS = 30;
    long double term = angle;
    long double sine = 0.0L;
    long double cosine = 0.0L;
    long double cos_term = 1.0L;
    for (int k = 1; k <= TERMS; ++k) {
        sine += term;
        cosine += cos_term;
        term = -term * angle * angle / static_cast<long double>((2 * k) * (2 * k + 1));
        cos_term = -cos_term * angle * angle / static_cast<long double>((2 * k - 1) * (2 * k));
    }
    return { static_cast<double>(sine), static_cast<double>(cosine) };
}

// The sines and cosines of whole steps of a turn: those of the first quarter from the series,
// the other quarters' from those by symmetry.
constexpr int TURN_STEPS = 32;
constexpr int QUARTER_STEPS = TURN_STEPS / 4;
constexpr long double STEP_RAD_LONG = 2.0L * std::numbers::pi_v<long double> / TURN_STEPS;
constexpr std::array<SinCos, TURN_STEPS> STEP_SIN_COS = [] {
    std::array<SinCos, TURN_STEPS> table {};
    for (int j = 0; j < TURN_STEPS; ++j) {
        const SinCos in_quarter
            = series_sin_cos_long(static_cast<long double>(j % QUARTER_STEPS) * STEP_RAD_LONG);
        const double s = in_quarter.sin;
        const double c = in_quarter.cos;
        const std::array<SinCos, 4> by_quarter { { { s, c }, { c, -s }, { -s, -c }, { -c, s } } };
        table[static_cast<std::size_t>(j)]
            = by_quarter[static_cast<std::size_t>(j / QUARTER_STEPS)];
    }
    return table;
}();
// The step in two parts: the first keeps 26 bits, so that its product with a whole number of
// steps below 2^26 is exact, and the second is the rest.
constexpr double STEP_RAD_HIGH = std::bit_cast<double>(
    std::bit_cast<std::uint64_t>(static_cast<double>(STEP_RAD_LONG)) & ~((1ULL << 27) - 1));
constexpr double STEP_RAD_LOW = static_cast<double>(STEP_RAD_LONG - STEP_RAD_HIGH);
constexpr double STEPS_PER_RAD = static_cast<double>(1.0L / STEP_RAD_LONG);
// Beyond this the whole steps need not fit in 26 bits; libm's functions take over there (and
// for values that are no number).
constexpr double TABLE_LIMIT_RAD = 1.0e7;
// Added and taken off again, it rounds a value below 2^51 to a whole number.
constexpr double ROUNDER = 0x1.8p52;

// The sine and cosine of an angle: the nearest whole step's from the table, turned by the
// remainder (at most half a step, a tenth of a radian) with its series. Within a unit or two of
// the last place of the true values, like libm's, at a fraction of the cost of its two calls.
[[gnu::always_inline]] inline SinCos sin_cos(double angle_rad)
{
    if (!(std::fabs(angle_rad) < TABLE_LIMIT_RAD))
        return { std::sin(angle_rad), std::cos(angle_rad) };
    const double steps = (angle_rad * STEPS_PER_RAD + ROUNDER) - ROUNDER;
    const double rest = (angle_rad - steps * STEP_RAD_HIGH) - steps * STEP_RAD_LOW;
    const auto index
        = static_cast<std::size_t>(static_cast<std::int64_t>(steps) & (TURN_STEPS - 1));
    return sin_cos_of_sum(STEP_SIN_COS[index], sin_cos_of_small<HALF_STEP_SERIES_TERMS>(rest));
}

// Below this shift the series below are exact to some 1e-17.
constexpr double SMALL_SHIFT_RAD = 1e-3;

// The sine and cosine of an angle shifted by shift_rad from one whose sine and cosine are
// given, by the addition theorems; the shift's own sine and cosine from their series when it is
// small.
[[gnu::always_inline]] inline SinCos sin_cos_shifted(SinCos base, double shift_rad)
{
    const double h = shift_rad;
    SinCos of_h {};
    if (std::fabs(h) < SMALL_SHIFT_RAD) {
        const double h2 = h * h;
        constexpr double SIXTH = 1.0 / 6.0;
        constexpr double TWENTY_FOURTH = 1.0 / 24.0;
        of_h = { h - h * h2 * SIXTH, 1.0 - h2 * 0.5 + h2 * h2 * TWENTY_FOURTH };
    } else {
        of_h = sin_cos(h);
    }
    return sin_cos_of_sum(base, of_h);
}

// As sin_cos_shifted, for shifts that may reach a tenth of a radian or so.
[[gnu::always_inline]] inline SinCos sin_cos_shifted_further(SinCos base, double shift_rad)
{
    const double h = shift_rad;
    return sin_cos_of_sum(base,
        std::fabs(h) < LONG_SERIES_SHIFT_RAD ? sin_cos_of_small<LONG_SERIES_TERMS>(h) : sin_cos(h));
}

bool same_bits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

double cube(double x)
{
    return x * x * x;
}

double fourth(double x)
{
    return x * x * x * x;
}

// Greenwich mean sidereal angle in radians, [0, 2 pi), at a Julian date.
double sidereal_angle_rad(double julian_date)
{
    const double t = (julian_date - JD_2000_JAN_1_5) / DAYS_PER_JULIAN_CENTURY;
    constexpr double C0_S = 67310.54841;
    constexpr double C1_S = 876600.0 * 3600.0 + 8640184.812866;
    constexpr double C2_S = 0.093104;
    constexpr double C3_S = -6.2e-6;
    constexpr double SECONDS_PER_DEGREE = 240.0;
    const double seconds = ((C3_S * t + C2_S) * t + C1_S) * t + C0_S;
    double angle = std::fmod(seconds * RAD_PER_DEG / SECONDS_PER_DEGREE, TWO_PI_RAD);
    if (angle < 0.0)
        angle += TWO_PI_RAD;
    return angle;
}

// The epoch as a Julian date in one double, rounded as the published vectors were made with it;
// the deep-space terms are sensitive to that rounding at their last digits.
double epoch_julian_date(const ElementSet& elements)
{
    using namespace std::chrono;
    constexpr sys_days DAY_0_1950 = year { 1949 } / December / 31;
    const sys_days year_start = year { epoch_calendar_year(elements) } / January / 1;
    const auto day_0 = static_cast<double>((year_start - DAY_0_1950).count() - 1);
    return (JD_1950 + day_0) + elements.epoch_day;
}

// The orbit's mean elements as the deep-space parts change them.
struct MeanElements {
    double eccentricity;
    double inclination;
    double node;
    double perigee;
    double mean_anomaly;
    double mean_motion;
};

// ---- Lunar-solar terms ----------------------------------------------------------------------

// The coefficients of one perturbing body's terms.
struct BodyTerms {
    double s1, s2, s3, s4, s5, s6, s7;
    double z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33;
};

struct BodyGeometry {
    double cos_g, sin_g, cos_i, sin_i, cos_h, sin_h, coupling;
};

BodyTerms body_terms(const BodyGeometry& b, double cos_im, double sin_im, double cos_om,
    double sin_om, double em, double emsq, double mean_motion)
{
    const double betasq = 1.0 - emsq;
    const double rtemsq = std::sqrt(betasq);
    const double a1 = b.cos_g * b.cos_h + b.sin_g * b.cos_i * b.sin_h;
    const double a3 = -b.sin_g * b.cos_h + b.cos_g * b.cos_i * b.sin_h;
    const double a7 = -b.cos_g * b.sin_h + b.sin_g * b.cos_i * b.cos_h;
    const double a8 = b.sin_g * b.sin_i;
    const double a9 = b.sin_g * b.sin_h + b.cos_g * b.cos_i * b.cos_h;
    const double a10 = b.cos_g * b.sin_i;
    const double a2 = cos_im * a7 + sin_im * a8;
    const double a4 = cos_im * a9 + sin_im * a10;
    const double a5 = -sin_im * a7 + cos_im * a8;
    const double a6 = -sin_im * a9 + cos_im * a10;

    const double x1 = a1 * cos_om + a2 * sin_om;
    const double x2 = a3 * cos_om + a4 * sin_om;
    const double x3 = -a1 * sin_om + a2 * cos_om;
    const double x4 = -a3 * sin_om + a4 * cos_om;
    const double x5 = a5 * sin_om;
    const double x6 = a6 * sin_om;
    const double x7 = a5 * cos_om;
    const double x8 = a6 * cos_om;

    BodyTerms t {};
    t.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
    t.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
    t.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
    t.z1 = 3.0 * (a1 * a1 + a2 * a2) + t.z31 * emsq;
    t.z2 = 6.0 * (a1 * a3 + a2 * a4) + t.z32 * emsq;
    t.z3 = 3.0 * (a3 * a3 + a4 * a4) + t.z33 * emsq;
    t.z11 = -6.0 * a1 * a5 + emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
    t.z12 = -6.0 * (a1 * a6 + a3 * a5)
        + emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
    t.z13 = -6.0 * a3 * a6 + emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
    t.z21 = 6.0 * a2 * a5 + emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
    t.z22 = 6.0 * (a4 * a5 + a2 * a6)
        + emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
    t.z23 = 6.0 * a4 * a6 + emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
    t.z1 = t.z1 + t.z1 + betasq * t.z31;
    t.z2 = t.z2 + t.z2 + betasq * t.z32;
    t.z3 = t.z3 + t.z3 + betasq * t.z33;
    t.s3 = b.coupling * (1.0 / mean_motion);
    t.s2 = -0.5 * t.s3 / rtemsq;
    t.s4 = t.s3 * rtemsq;
    t.s1 = -15.0 * em * t.s4;
    t.s5 = x1 * x3 + x2 * x4;
    t.s6 = x2 * x3 + x1 * x4;
    t.s7 = x2 * x4 - x1 * x3;
    return t;
}

BodyPeriodics body_periodics(const BodyTerms& b, double emsq, double body_eccentricity)
{
    BodyPeriodics p;
    p.e2 = 2.0 * b.s1 * b.s6;
    p.e3 = 2.0 * b.s1 * b.s7;
    p.i2 = 2.0 * b.s2 * b.z12;
    p.i3 = 2.0 * b.s2 * (b.z13 - b.z11);
    p.l2 = -2.0 * b.s3 * b.z2;
    p.l3 = -2.0 * b.s3 * (b.z3 - b.z1);
    p.l4 = -2.0 * b.s3 * (-21.0 - 9.0 * emsq) * body_eccentricity;
    p.gh2 = 2.0 * b.s4 * b.z32;
    p.gh3 = 2.0 * b.s4 * (b.z33 - b.z31);
    p.gh4 = -18.0 * b.s4 * body_eccentricity;
    p.h2 = -2.0 * b.s2 * b.z22;
    p.h3 = -2.0 * b.s2 * (b.z23 - b.z21);
    return p;
}

// The solar and lunar terms at epoch, and their secular rates.
LunarSolarTerms lunar_solar_terms(const Sgp4Terms& sat)
{
    const double em = sat.eccentricity;
    const double emsq = em * em;
    const double sin_node = std::sin(sat.node);
    const double cos_node = std::cos(sat.node);
    const double sin_om = std::sin(sat.perigee);
    const double cos_om = std::cos(sat.perigee);
    const double sin_im = sat.sin_i;
    const double cos_im = sat.cos_i;
    const double n = sat.mean_motion;

    // The Moon's orbit at epoch.
    const double day = sat.epoch_days_1950 + 18261.5;
    const double moon_node = std::fmod(4.5236020 - 9.2422029e-4 * day, TWO_PI_RAD);
    const double stem = std::sin(moon_node);
    const double ctem = std::cos(moon_node);
    const double zcosil = 0.91375164 - 0.03568096 * ctem;
    const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
    const double zsinhl = 0.089683511 * stem / zsinil;
    const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
    const double gam = 5.8351514 + 0.0019443680 * day;
    const double zx0 = 0.39785416 * stem / zsinil;
    const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
    const double zx = gam + std::atan2(zx0, zy) - moon_node;

    const BodyGeometry sun { COS_SUN_PERIGEE, SIN_SUN_PERIGEE, COS_ECLIPTIC, SIN_ECLIPTIC, cos_node,
        sin_node, SUN_COUPLING };
    const BodyGeometry moon { std::cos(zx), std::sin(zx), zcosil, zsinil,
        zcoshl * cos_node + zsinhl * sin_node, sin_node * zcoshl - cos_node * zsinhl,
        MOON_COUPLING };
    const BodyTerms s = body_terms(sun, cos_im, sin_im, cos_om, sin_om, em, emsq, n);
    const BodyTerms m = body_terms(moon, cos_im, sin_im, cos_om, sin_om, em, emsq, n);

    LunarSolarTerms t;
    t.sun = body_periodics(s, emsq, SUN_ECCENTRICITY);
    t.moon = body_periodics(m, emsq, MOON_ECCENTRICITY);
    t.moon.mean_anomaly_at_epoch_rad = std::fmod(4.7199672 + 0.22997150 * day - gam, TWO_PI_RAD);
    t.sun.mean_anomaly_at_epoch_rad = std::fmod(6.2565837 + 0.017201977 * day, TWO_PI_RAD);

    // Secular rates.
    const bool near_equatorial
        = sat.inclination < LOW_INCLINATION_RAD || sat.inclination > PI - LOW_INCLINATION_RAD;
    const double ses = s.s1 * SUN_MEAN_MOTION * s.s5;
    const double sis = s.s2 * SUN_MEAN_MOTION * (s.z11 + s.z13);
    const double sls = -SUN_MEAN_MOTION * s.s3 * (s.z1 + s.z3 - 14.0 - 6.0 * emsq);
    const double sghs = s.s4 * SUN_MEAN_MOTION * (s.z31 + s.z33 - 6.0);
    double shs = near_equatorial ? 0.0 : -SUN_MEAN_MOTION * s.s2 * (s.z21 + s.z23);
    if (sin_im != 0.0)
        shs = shs / sin_im;
    const double sgs = sghs - cos_im * shs;

    t.eccentricity_rate = ses + m.s1 * MOON_MEAN_MOTION * m.s5;
    t.inclination_rate = sis + m.s2 * MOON_MEAN_MOTION * (m.z11 + m.z13);
    t.mean_anomaly_rate = sls - MOON_MEAN_MOTION * m.s3 * (m.z1 + m.z3 - 14.0 - 6.0 * emsq);
    const double sghl = m.s4 * MOON_MEAN_MOTION * (m.z31 + m.z33 - 6.0);
    const double shll = near_equatorial ? 0.0 : -MOON_MEAN_MOTION * m.s2 * (m.z21 + m.z23);
    t.perigee_rate = sgs + sghl;
    t.node_rate = shs;
    if (sin_im != 0.0) {
        t.perigee_rate = t.perigee_rate - cos_im / sin_im * shll;
        t.node_rate = t.node_rate + shll / sin_im;
    }
    return t;
}

// One body's periodics at tsince minutes.
struct Periodics {
    double e, i, l, gh, h;
};

Periodics periodics_at(const BodyPeriodics& p, double rate, double body_eccentricity, double tsince)
{
    const double zm = p.mean_anomaly_at_epoch_rad + rate * tsince;
    // The true anomaly zf = zm + 2 e sin zm, a small shift from the mean one.
    const SinCos at_zm = sin_cos(zm);
    const SinCos at_zf = sin_cos_shifted_further(at_zm, 2.0 * body_eccentricity * at_zm.sin);
    const double sinzf = at_zf.sin;
    const double f2 = 0.5 * sinzf * sinzf - 0.25;
    const double f3 = -0.5 * sinzf * at_zf.cos;
    return { p.e2 * f2 + p.e3 * f3, p.i2 * f2 + p.i3 * f3, p.l2 * f2 + p.l3 * f3 + p.l4 * sinzf,
        p.gh2 * f2 + p.gh3 * f3 + p.gh4 * sinzf, p.h2 * f2 + p.h3 * f3 };
}

// The lunar-solar periodics added to the mean elements at tsince minutes; gives the sine and
// cosine of the new inclination.
SinCos add_lunar_solar_periodics(const LunarSolarTerms& t, double tsince, MeanElements& e)
{
    const Periodics sun = periodics_at(t.sun, SUN_MEAN_MOTION, SUN_ECCENTRICITY, tsince);
    const Periodics moon = periodics_at(t.moon, MOON_MEAN_MOTION, MOON_ECCENTRICITY, tsince);
    const double pe = sun.e + moon.e;
    const double pinc = sun.i + moon.i;
    const double pl = sun.l + moon.l;
    double pgh = sun.gh + moon.gh;
    double ph = sun.h + moon.h;

    e.inclination += pinc;
    e.eccentricity += pe;
    const SinCos at_inclination = sin_cos(e.inclination);
    const double sinip = at_inclination.sin;
    const double cosip = at_inclination.cos;
    if (e.inclination >= LYDDANE_INCLINATION_RAD) {
        ph = ph / sinip;
        pgh = pgh - cosip * ph;
        e.perigee += pgh;
        e.node += ph;
        e.mean_anomaly += pl;
        return at_inclination;
    }
    // Lyddane's form, which stays finite at small inclinations.
    const double sinop = std::sin(e.node);
    const double cosop = std::cos(e.node);
    const double alfdp = sinip * sinop + (ph * cosop + pinc * cosip * sinop);
    const double betdp = sinip * cosop + (-ph * sinop + pinc * cosip * cosop);
    const double node = std::fmod(e.node, TWO_PI_RAD);
    const double xls = e.mean_anomaly + e.perigee + cosip * node + (pl + pgh - pinc * node * sinip);
    double new_node = std::atan2(alfdp, betdp);
    if (std::fabs(node - new_node) > PI)
        new_node += new_node < node ? TWO_PI_RAD : -TWO_PI_RAD;
    e.node = new_node;
    e.mean_anomaly += pl;
    e.perigee = xls - e.mean_anomaly - cosip * e.node;
    return at_inclination;
}

// ---- Resonances -----------------------------------------------------------------------------

constexpr double SYNCHRONOUS_MIN_RAD_MIN = 0.0034906585;
constexpr double SYNCHRONOUS_MAX_RAD_MIN = 0.0052359877;
constexpr double HALF_DAY_MIN_RAD_MIN = 8.26e-3;
constexpr double HALF_DAY_MAX_RAD_MIN = 9.24e-3;
constexpr double HALF_DAY_MIN_ECCENTRICITY = 0.5;

// Polynomial coefficients of the 12-hour resonance functions of eccentricity.
struct Cubic {
    double c0, c1, c2, c3;
    double at(double e, double e2, double e3) const { return c0 + c1 * e + c2 * e2 + c3 * e3; }
};

// The 12-hour resonance's functions of eccentricity, for e <= 0.65 and above.
struct HalfDayFunctions {
    Cubic g211, g310, g322, g410, g422;
};
constexpr HalfDayFunctions HALF_DAY_LOW_E {
    { 3.616, -13.2470, 16.2900, 0.0 },
    { -19.302, 117.3900, -228.4190, 156.5910 },
    { -18.9068, 109.7927, -214.6334, 146.5816 },
    { -41.122, 242.6940, -471.0940, 313.9530 },
    { -146.407, 841.8800, -1629.014, 1083.4350 },
};
constexpr HalfDayFunctions HALF_DAY_HIGH_E {
    { -72.099, 331.819, -508.738, 266.724 },
    { -346.844, 1582.851, -2415.925, 1246.113 },
    { -342.585, 1554.908, -2366.899, 1215.972 },
    { -1052.797, 4758.686, -7193.992, 3651.957 },
    { -3581.690, 16178.110, -24462.770, 12422.520 },
};
// G520 for e <= 0.65, up to 0.715, and above.
constexpr Cubic G520_LOW_E { -532.114, 3017.977, -5740.032, 3708.2760 };
constexpr Cubic G520_MIDDLE_E { 1464.74, -4664.75, 3763.64, 0.0 };
constexpr Cubic G520_HIGH_E { -5149.66, 29936.92, -54087.36, 31324.56 };
// The fifth-degree functions, for e < 0.7 and above.
struct HalfDayFunctions5 {
    Cubic g533, g521, g532;
};
constexpr HalfDayFunctions5 HALF_DAY_5_LOW_E {
    { -919.22770, 4988.6100, -9064.7700, 5542.21 },
    { -822.71072, 4568.6173, -8491.4146, 5337.524 },
    { -853.66600, 4690.2500, -8624.7700, 5341.4 },
};
constexpr HalfDayFunctions5 HALF_DAY_5_HIGH_E {
    { -37995.780, 161616.52, -229838.20, 109377.94 },
    { -51752.104, 218913.95, -309468.16, 146349.42 },
    { -40023.880, 170470.89, -242699.48, 115605.82 },
};

ResonanceTerms resonance_terms(const Sgp4Terms& sat, const LunarSolarTerms& ls)
{
    ResonanceTerms r;
    const double n = sat.mean_motion;
    const double em = sat.eccentricity;
    if (n < SYNCHRONOUS_MAX_RAD_MIN && n > SYNCHRONOUS_MIN_RAD_MIN)
        r.kind = Resonance::SYNCHRONOUS;
    if (n >= HALF_DAY_MIN_RAD_MIN && n <= HALF_DAY_MAX_RAD_MIN && em >= HALF_DAY_MIN_ECCENTRICITY)
        r.kind = Resonance::HALF_DAY;
    if (r.kind == Resonance::NONE)
        return r;

    const double theta = sat.sidereal_at_epoch_rad;
    const double aonv = std::pow(n / xke(), TWO_THIRDS);
    const double cosim = sat.cos_i;
    const double sinim = sat.sin_i;
    const double emsq = em * em;

    if (r.kind == Resonance::HALF_DAY) {
        constexpr double ROOT22 = 1.7891679e-6;
        constexpr double ROOT32 = 3.7393792e-7;
        constexpr double ROOT44 = 7.3636953e-9;
        constexpr double ROOT52 = 1.1428639e-7;
        constexpr double ROOT54 = 2.1765803e-9;
        const double cosisq = cosim * cosim;
        const double eoc = em * emsq;
        const double g201 = -0.306 - (em - 0.64) * 0.440;
        const HalfDayFunctions& g = em <= 0.65 ? HALF_DAY_LOW_E : HALF_DAY_HIGH_E;
        const double g211 = g.g211.at(em, emsq, eoc);
        const double g310 = g.g310.at(em, emsq, eoc);
        const double g322 = g.g322.at(em, emsq, eoc);
        const double g410 = g.g410.at(em, emsq, eoc);
        const double g422 = g.g422.at(em, emsq, eoc);
        const Cubic& g520_of_e = em <= 0.65 ? G520_LOW_E : em > 0.715 ? G520_HIGH_E : G520_MIDDLE_E;
        const double g520 = g520_of_e.at(em, emsq, eoc);
        const HalfDayFunctions5& g5 = em < 0.7 ? HALF_DAY_5_LOW_E : HALF_DAY_5_HIGH_E;
        const double g533 = g5.g533.at(em, emsq, eoc);
        const double g521 = g5.g521.at(em, emsq, eoc);
        const double g532 = g5.g532.at(em, emsq, eoc);
        const double sini2 = sinim * sinim;
        const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
        const double f221 = 1.5 * sini2;
        const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
        const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
        const double f441 = 35.0 * sini2 * f220;
        const double f442 = 39.3750 * sini2 * sini2;
        const double f522 = 9.84375 * sinim
            * (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq)
                + 0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
        const double f523 = sinim
            * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq)
                + 6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
        const double f542 = 29.53125 * sinim
            * (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
        const double f543 = 29.53125 * sinim
            * (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));
        double temp1 = 3.0 * n * n * aonv * aonv;
        double temp = temp1 * ROOT22;
        r.d2201 = temp * f220 * g201;
        r.d2211 = temp * f221 * g211;
        temp1 = temp1 * aonv;
        temp = temp1 * ROOT32;
        r.d3210 = temp * f321 * g310;
        r.d3222 = temp * f322 * g322;
        temp1 = temp1 * aonv;
        temp = 2.0 * temp1 * ROOT44;
        r.d4410 = temp * f441 * g410;
        r.d4422 = temp * f442 * g422;
        temp1 = temp1 * aonv;
        temp = temp1 * ROOT52;
        r.d5220 = temp * f522 * g520;
        r.d5232 = temp * f523 * g532;
        temp = 2.0 * temp1 * ROOT54;
        r.d5421 = temp * f542 * g521;
        r.d5433 = temp * f543 * g533;
        r.lambda_at_epoch_rad
            = std::fmod(sat.mean_anomaly + sat.node + sat.node - theta - theta, TWO_PI_RAD);
        r.lambda_rate_offset = sat.mean_anomaly_rate + ls.mean_anomaly_rate
            + 2.0 * (sat.node_rate + ls.node_rate - EARTH_ROTATION_RAD_MIN) - n;
        return r;
    }

    constexpr double Q22 = 1.7891679e-6;
    constexpr double Q31 = 2.1460748e-6;
    constexpr double Q33 = 2.2123015e-7;
    const double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
    const double g310 = 1.0 + 2.0 * emsq;
    const double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
    const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
    const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
    const double f330 = 1.875 * cube(1.0 + cosim);
    const double del1 = 3.0 * n * n * aonv * aonv;
    r.del2 = 2.0 * del1 * f220 * g200 * Q22;
    r.del3 = 3.0 * del1 * f330 * g300 * Q33 * aonv;
    r.del1 = del1 * f311 * g310 * Q31 * aonv;
    r.lambda_at_epoch_rad
        = std::fmod(sat.mean_anomaly + sat.node + sat.perigee - theta, TWO_PI_RAD);
    r.lambda_rate_offset = sat.mean_anomaly_rate + (sat.perigee_rate + sat.node_rate)
        - EARTH_ROTATION_RAD_MIN + ls.mean_anomaly_rate + ls.perigee_rate + ls.node_rate - n;
    return r;
}

// The resonant longitude's first and second derivatives at (lambda, n) and instant atime.
struct LongitudeRates {
    double ldot, ndot, nddot;
};

LongitudeRates longitude_rates(
    const ResonanceTerms& r, const Sgp4Terms& sat, double lambda, double n, double atime)
{
    LongitudeRates out {};
    out.ldot = n + r.lambda_rate_offset;
    if (r.kind == Resonance::SYNCHRONOUS) {
        constexpr double FASX2 = 0.13130908;
        constexpr double FASX4 = 2.8843198;
        constexpr double FASX6 = 0.37448087;
        out.ndot = r.del1 * std::sin(lambda - FASX2) + r.del2 * std::sin(2.0 * (lambda - FASX4))
            + r.del3 * std::sin(3.0 * (lambda - FASX6));
        out.nddot
            = (r.del1 * std::cos(lambda - FASX2) + 2.0 * r.del2 * std::cos(2.0 * (lambda - FASX4))
                  + 3.0 * r.del3 * std::cos(3.0 * (lambda - FASX6)))
            * out.ldot;
        return out;
    }
    constexpr double G22 = 5.7686396;
    constexpr double G32 = 0.95240898;
    constexpr double G44 = 1.8014998;
    constexpr double G52 = 1.0508330;
    constexpr double G54 = 4.4108898;
    const double omega = sat.perigee + sat.perigee_rate * atime;
    const double two_omega = omega + omega;
    const double two_lambda = lambda + lambda;
    out.ndot = r.d2201 * std::sin(two_omega + lambda - G22) + r.d2211 * std::sin(lambda - G22)
        + r.d3210 * std::sin(omega + lambda - G32) + r.d3222 * std::sin(-omega + lambda - G32)
        + r.d4410 * std::sin(two_omega + two_lambda - G44) + r.d4422 * std::sin(two_lambda - G44)
        + r.d5220 * std::sin(omega + lambda - G52) + r.d5232 * std::sin(-omega + lambda - G52)
        + r.d5421 * std::sin(omega + two_lambda - G54)
        + r.d5433 * std::sin(-omega + two_lambda - G54);
    out.nddot
        = (r.d2201 * std::cos(two_omega + lambda - G22) + r.d2211 * std::cos(lambda - G22)
              + r.d3210 * std::cos(omega + lambda - G32) + r.d3222 * std::cos(-omega + lambda - G32)
              + r.d5220 * std::cos(omega + lambda - G52) + r.d5232 * std::cos(-omega + lambda - G52)
              + 2.0
                  * (r.d4410 * std::cos(two_omega + two_lambda - G44)
                      + r.d4422 * std::cos(two_lambda - G44)
                      + r.d5421 * std::cos(omega + two_lambda - G54)
                      + r.d5433 * std::cos(-omega + two_lambda - G54)))
        * out.ldot;
    return out;
}

// Integrates the resonant longitude and mean motion from the epoch to tsince in steps of 720
// minutes (a Taylor series of second order), and sets the mean anomaly and mean motion.
void apply_resonance(const Sgp4Terms& sat, double tsince, MeanElements& e)
{
    const ResonanceTerms& r = sat.resonance;
    const double step = tsince > 0.0 ? INTEGRATION_STEP_MIN : -INTEGRATION_STEP_MIN;
    // From the last step reached when it lies between the epoch and tsince, else from the epoch.
    ResonanceStep& reached = r.reached;
    if (reached.minutes == 0.0 || reached.minutes * tsince <= 0.0
        || std::fabs(tsince) < std::fabs(reached.minutes))
        reached = { 0.0, r.lambda_at_epoch_rad, sat.mean_motion, 0.0, 0.0, 0.0, false };
    double atime = reached.minutes;
    double lambda = reached.lambda_rad;
    double n = reached.mean_motion;
    LongitudeRates rates = reached.rates_known ? LongitudeRates { reached.lambda_rate,
        reached.mean_motion_rate, reached.mean_motion_acceleration }
                                               : longitude_rates(r, sat, lambda, n, atime);
    while (std::fabs(tsince - atime) >= INTEGRATION_STEP_MIN) {
        lambda = lambda + rates.ldot * step + rates.ndot * HALF_STEP_SQUARED;
        n = n + rates.ndot * step + rates.nddot * HALF_STEP_SQUARED;
        atime += step;
        rates = longitude_rates(r, sat, lambda, n, atime);
    }
    reached = { atime, lambda, n, rates.ldot, rates.ndot, rates.nddot, true };
    const double ft = tsince - atime;
    const double n_now = n + rates.ndot * ft + rates.nddot * ft * ft * 0.5;
    const double lambda_now = lambda + rates.ldot * ft + rates.ndot * ft * ft * 0.5;
    const double theta
        = whole_turns_removed(sat.sidereal_at_epoch_rad + tsince * EARTH_ROTATION_RAD_MIN);
    if (r.kind == Resonance::SYNCHRONOUS)
        e.mean_anomaly = lambda_now - e.node - e.perigee + theta;
    else
        e.mean_anomaly = lambda_now - 2.0 * e.node + 2.0 * theta;
    e.mean_motion = sat.mean_motion + (n_now - sat.mean_motion);
}

// ---- Initialisation -------------------------------------------------------------------------

void near_earth_terms(Sgp4Terms& t)
{
    const double e = t.eccentricity;
    const double cos_i = t.cos_i;
    const double cos_i2 = cos_i * cos_i;
    const double omeosq = 1.0 - e * e;
    const double rteosq = std::sqrt(omeosq);
    const double ao = t.semi_major_axis_er;
    const double n = t.mean_motion;
    const double po = ao * omeosq;
    const double posq = po * po;
    const double perigee_er = ao * (1.0 - e);
    const double con42 = 1.0 - 5.0 * cos_i2;
    t.con41 = -con42 - cos_i2 - cos_i2;
    t.x1mth2 = 1.0 - cos_i2;
    t.x7thm1 = 7.0 * cos_i2 - 1.0;

    t.simplified_drag = perigee_er < SIMPLE_DRAG_PERIGEE_KM / EARTH_RADIUS_KM + 1.0;
    double s_er = DENSITY_S_KM / EARTH_RADIUS_KM + 1.0;
    double qzms24 = fourth((DENSITY_Q0_KM - DENSITY_S_KM) / EARTH_RADIUS_KM);
    const double perigee_km = (perigee_er - 1.0) * EARTH_RADIUS_KM;
    if (perigee_km < LOW_PERIGEE_KM) {
        double s_km = perigee_km - DENSITY_S_KM;
        if (perigee_km < LOWEST_PERIGEE_KM)
            s_km = LOWEST_S_KM;
        qzms24 = fourth((DENSITY_Q0_KM - s_km) / EARTH_RADIUS_KM);
        s_er = s_km / EARTH_RADIUS_KM + 1.0;
    }
    const double pinvsq = 1.0 / posq;
    const double tsi = 1.0 / (ao - s_er);
    t.eta = ao * e * tsi;
    const double etasq = t.eta * t.eta;
    const double eeta = e * t.eta;
    const double psisq = std::fabs(1.0 - etasq);
    const double coef = qzms24 * fourth(tsi);
    const double coef1 = coef / std::pow(psisq, 3.5);
    const double cc2 = coef1 * n
        * (ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq))
            + 0.375 * J2 * tsi / psisq * t.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
    t.cc1 = t.bstar * cc2;
    const double cc3
        = e > SMALL_ECCENTRICITY ? -2.0 * coef * tsi * J3_OVER_J2 * n * t.sin_i / e : 0.0;
    t.cc4 = 2.0 * n * coef1 * ao * omeosq
        * (t.eta * (2.0 + 0.5 * etasq) + e * (0.5 + 2.0 * etasq)
            - J2 * tsi / (ao * psisq)
                * (-3.0 * t.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta))
                    + 0.75 * t.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq))
                        * std::cos(2.0 * t.perigee)));
    t.cc5 = 2.0 * coef1 * ao * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);

    const double cos_i4 = cos_i2 * cos_i2;
    const double temp1 = 1.5 * J2 * pinvsq * n;
    const double temp2 = 0.5 * temp1 * J2 * pinvsq;
    const double temp3 = -0.46875 * J4 * pinvsq * pinvsq * n;
    t.mean_anomaly_rate = n + 0.5 * temp1 * rteosq * t.con41
        + 0.0625 * temp2 * rteosq * (13.0 - 78.0 * cos_i2 + 137.0 * cos_i4);
    t.perigee_rate = -0.5 * temp1 * con42 + 0.0625 * temp2 * (7.0 - 114.0 * cos_i2 + 395.0 * cos_i4)
        + temp3 * (3.0 - 36.0 * cos_i2 + 49.0 * cos_i4);
    const double xhdot1 = -temp1 * cos_i;
    t.node_rate = xhdot1
        + (0.5 * temp2 * (4.0 - 19.0 * cos_i2) + 2.0 * temp3 * (3.0 - 7.0 * cos_i2)) * cos_i;
    t.perigee_drag = t.bstar * cc3 * std::cos(t.perigee);
    t.mean_anomaly_drag = e > SMALL_ECCENTRICITY ? -TWO_THIRDS * coef * t.bstar / eeta : 0.0;
    t.node_drag = 3.5 * omeosq * xhdot1 * t.cc1;
    t.t2cof = 1.5 * t.cc1;
    const double one_plus_cos
        = std::fabs(cos_i + 1.0) > NEAR_ZERO_DIVISOR ? 1.0 + cos_i : NEAR_ZERO_DIVISOR;
    t.xlcof = -0.25 * J3_OVER_J2 * t.sin_i * (3.0 + 5.0 * cos_i) / one_plus_cos;
    t.aycof = -0.5 * J3_OVER_J2 * t.sin_i;
    t.delta_m0 = cube(1.0 + t.eta * std::cos(t.mean_anomaly));
    t.sin_m0 = std::sin(t.mean_anomaly);

    if (!t.simplified_drag) {
        const double cc1sq = t.cc1 * t.cc1;
        t.d2 = 4.0 * ao * tsi * cc1sq;
        const double temp = t.d2 * tsi * t.cc1 / 3.0;
        t.d3 = (17.0 * ao + s_er) * temp;
        t.d4 = 0.5 * temp * ao * tsi * (221.0 * ao + 31.0 * s_er) * t.cc1;
        t.t3cof = t.d2 + 2.0 * cc1sq;
        t.t4cof = 0.25 * (3.0 * t.d3 + t.cc1 * (12.0 * t.d2 + 10.0 * cc1sq));
        t.t5cof = 0.2
            * (3.0 * t.d4 + 12.0 * t.cc1 * t.d3 + 6.0 * t.d2 * t.d2
                + 15.0 * cc1sq * (2.0 * t.d2 + cc1sq));
    }
}

} // namespace

const char* sgp4_refusal_text(Sgp4Refusal refusal)
{
    switch (refusal) {
    case Sgp4Refusal::NONE:
        return "no refusal";
    case Sgp4Refusal::MEAN_ECCENTRICITY:
        return "mean eccentricity out of range";
    case Sgp4Refusal::MEAN_MOTION:
        return "mean motion not positive";
    case Sgp4Refusal::PERTURBED_ECCENTRICITY:
        return "perturbed eccentricity out of range";
    case Sgp4Refusal::SEMI_LATUS_RECTUM:
        return "semi-latus rectum below zero";
    case Sgp4Refusal::DECAYED:
        return "orbit decayed";
    case Sgp4Refusal::EPOCH_DAY:
        return "epoch day out of range";
    }
    return "unknown refusal";
}

Sgp4Terms sgp4_terms(const ElementSet& elements)
{
    Sgp4Terms t;
    t.source = { elements.epoch_year, elements.epoch_day, elements.inclination, elements.raan,
        elements.eccentricity, elements.arg_perigee, elements.mean_anomaly, elements.mean_motion,
        elements.bstar };
    t.bstar = elements.bstar;
    t.inclination = elements.inclination * RAD_PER_DEG;
    t.node = elements.raan * RAD_PER_DEG;
    t.eccentricity = elements.eccentricity;
    t.perigee = elements.arg_perigee * RAD_PER_DEG;
    t.mean_anomaly = elements.mean_anomaly * RAD_PER_DEG;
    const double epoch_jd = epoch_julian_date(elements);
    t.epoch_days_1950 = epoch_jd - JD_1950;
    t.sidereal_at_epoch_rad = sidereal_angle_rad(epoch_jd);
    const double kozai_n = elements.mean_motion * TWO_PI_RAD / MINUTES_PER_DAY;
    // Nothing below can be computed for these; every instant is refused.
    if (!(elements.epoch_day >= 0.0 && elements.epoch_day < LAST_EPOCH_DAY)) {
        t.refusal = Sgp4Refusal::EPOCH_DAY;
        return t;
    }
    if (!(kozai_n > 0.0)) {
        t.refusal = Sgp4Refusal::MEAN_MOTION;
        return t;
    }
    if (!(t.eccentricity >= 0.0 && t.eccentricity < 1.0)) {
        t.refusal = Sgp4Refusal::MEAN_ECCENTRICITY;
        return t;
    }
    t.cos_i = std::cos(t.inclination);
    t.sin_i = std::sin(t.inclination);

    // The element set's mean motion is Kozai's; Brouwer's follows from it.
    const double e = t.eccentricity;
    const double omeosq = 1.0 - e * e;
    const double rteosq = std::sqrt(omeosq);
    const double cos_i2 = t.cos_i * t.cos_i;
    const double ak = std::pow(xke() / kozai_n, TWO_THIRDS);
    const double d1 = 0.75 * J2 * (3.0 * cos_i2 - 1.0) / (rteosq * omeosq);
    double del = d1 / (ak * ak);
    const double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
    del = d1 / (adel * adel);
    t.mean_motion = kozai_n / (1.0 + del);
    t.semi_major_axis_er = std::pow(xke() / t.mean_motion, TWO_THIRDS);
    t.xke = xke();
    t.inverse_xke = 1.0 / t.xke;
    t.mean_semi_major_axis_er = t.semi_major_axis_er;
    t.root_mean_semi_major_axis = std::sqrt(t.mean_semi_major_axis_er);
    t.mean_motion_of_mean_axis = t.xke / (t.mean_semi_major_axis_er * t.root_mean_semi_major_axis);

    near_earth_terms(t);
    if (TWO_PI_RAD / t.mean_motion >= DEEP_SPACE_PERIOD_MIN) {
        t.deep_space = true;
        t.simplified_drag = true;
        t.d2 = t.d3 = t.d4 = t.t3cof = t.t4cof = t.t5cof = 0.0;
        t.lunar_solar = lunar_solar_terms(t);
        t.resonance = resonance_terms(t, t.lunar_solar);
    }
    return t;
}

bool terms_fit(const Sgp4Terms& terms, const ElementSet& e)
{
    const Sgp4Source& s = terms.source;
    return s.epoch_year == e.epoch_year && same_bits(s.epoch_day, e.epoch_day)
        && same_bits(s.inclination, e.inclination) && same_bits(s.raan, e.raan)
        && same_bits(s.eccentricity, e.eccentricity) && same_bits(s.arg_perigee, e.arg_perigee)
        && same_bits(s.mean_anomaly, e.mean_anomaly) && same_bits(s.mean_motion, e.mean_motion)
        && same_bits(s.bstar, e.bstar);
}

Sgp4State sgp4_state(const Sgp4Terms& sat, double tsince)
{
    Sgp4State out;
    if (sat.refusal != Sgp4Refusal::NONE) {
        out.refusal = sat.refusal;
        return out;
    }
    // Secular gravity and drag.
    const double mdf = sat.mean_anomaly + sat.mean_anomaly_rate * tsince;
    const double perigee_df = sat.perigee + sat.perigee_rate * tsince;
    const double node_df = sat.node + sat.node_rate * tsince;
    const double t2 = tsince * tsince;
    MeanElements e { sat.eccentricity, sat.inclination, node_df + sat.node_drag * t2, perigee_df,
        mdf, sat.mean_motion };
    double tempa = 1.0 - sat.cc1 * tsince;
    double tempe = sat.bstar * sat.cc4 * tsince;
    double templ = sat.t2cof * t2;
    // With the full drag terms near the Earth, the sine and cosine of the mean anomaly are
    // needed here; with those of the perigee they give those of the perigee and of the mean
    // argument of latitude (M + omega) further on, shifted by small angles instead of computed
    // anew.
    const bool sin_cos_known = !sat.simplified_drag && !sat.deep_space;
    SinCos at_perigee {};
    SinCos at_mean_latitude {};
    if (!sat.simplified_drag) {
        const double delomg = sat.perigee_drag * tsince;
        const SinCos at_mdf = sin_cos(mdf);
        const double delm
            = sat.mean_anomaly_drag * (cube(1.0 + sat.eta * at_mdf.cos) - sat.delta_m0);
        const double temp = delomg + delm;
        e.mean_anomaly = mdf + temp;
        const double sin_mean_anomaly = sin_cos_shifted(at_mdf, temp).sin;
        e.perigee = perigee_df - temp;
        if (sin_cos_known) {
            const SinCos at_perigee_df = sin_cos(perigee_df);
            at_perigee = sin_cos_shifted(at_perigee_df, -temp);
            at_mean_latitude = sin_cos_of_sum(at_mdf, at_perigee_df);
        }
        const double t3 = t2 * tsince;
        const double t4 = t3 * tsince;
        tempa = tempa - sat.d2 * t2 - sat.d3 * t3 - sat.d4 * t4;
        tempe = tempe + sat.bstar * sat.cc5 * (sin_mean_anomaly - sat.sin_m0);
        templ = templ + sat.t3cof * t3 + t4 * (sat.t4cof + tsince * sat.t5cof);
    }
    if (sat.deep_space) {
        const LunarSolarTerms& ls = sat.lunar_solar;
        e.eccentricity += ls.eccentricity_rate * tsince;
        e.inclination += ls.inclination_rate * tsince;
        e.perigee += ls.perigee_rate * tsince;
        e.node += ls.node_rate * tsince;
        e.mean_anomaly += ls.mean_anomaly_rate * tsince;
        if (sat.resonance.kind != Resonance::NONE)
            apply_resonance(sat, tsince, e);
    }
    if (e.mean_motion <= 0.0) {
        out.refusal = Sgp4Refusal::MEAN_MOTION;
        return out;
    }
    // Only a resonance changes the mean motion.
    const double xke = sat.xke;
    double am = sat.mean_semi_major_axis_er * tempa * tempa;
    // sqrt(am) and xke / am^1.5 from the terms' sqrt(a) and xke / a^1.5 unless a resonance
    // changes the mean motion.
    const double tempa_size = std::fabs(tempa);
    double root_am = sat.root_mean_semi_major_axis * tempa_size;
    double nm = sat.mean_motion_of_mean_axis / cube(tempa_size);
    if (sat.resonance.kind != Resonance::NONE) {
        am = std::pow(xke / e.mean_motion, TWO_THIRDS) * tempa * tempa;
        root_am = std::sqrt(am);
        nm = xke / (am * root_am);
    }
    e.eccentricity -= tempe;
    if (e.eccentricity >= 1.0 || e.eccentricity < NEGATIVE_ECCENTRICITY_LIMIT
        || std::isnan(e.eccentricity)) {
        out.refusal = Sgp4Refusal::MEAN_ECCENTRICITY;
        return out;
    }
    if (e.eccentricity < LEAST_ECCENTRICITY)
        e.eccentricity = LEAST_ECCENTRICITY;
    e.mean_anomaly += sat.mean_motion * templ;
    double xlm = e.mean_anomaly + e.perigee + e.node;
    e.node = whole_turns_removed(e.node);
    e.perigee = whole_turns_removed(e.perigee);
    xlm = whole_turns_removed(xlm);
    e.mean_anomaly = whole_turns_removed(xlm - e.perigee - e.node);

    // Lunar-solar periodics.
    double xlcof = sat.xlcof;
    double aycof = sat.aycof;
    double con41 = sat.con41;
    double x1mth2 = sat.x1mth2;
    double x7thm1 = sat.x7thm1;
    SinCos at_inclination { sat.sin_i, sat.cos_i };
    if (sat.deep_space) {
        at_inclination = add_lunar_solar_periodics(sat.lunar_solar, tsince, e);
        if (e.inclination < 0.0) {
            e.inclination = -e.inclination;
            at_inclination.sin = -at_inclination.sin;
            e.node += PI;
            e.perigee -= PI;
        }
        if (e.eccentricity < 0.0 || e.eccentricity > 1.0) {
            out.refusal = Sgp4Refusal::PERTURBED_ECCENTRICITY;
            return out;
        }
    }
    const double sinip = at_inclination.sin;
    const double cosip = at_inclination.cos;
    if (sat.deep_space) {
        aycof = -0.5 * J3_OVER_J2 * sinip;
        const double one_plus_cos
            = std::fabs(cosip + 1.0) > NEAR_ZERO_DIVISOR ? 1.0 + cosip : NEAR_ZERO_DIVISOR;
        xlcof = -0.25 * J3_OVER_J2 * sinip * (3.0 + 5.0 * cosip) / one_plus_cos;
        const double cosisq = cosip * cosip;
        con41 = 3.0 * cosisq - 1.0;
        x1mth2 = 1.0 - cosisq;
        x7thm1 = 7.0 * cosisq - 1.0;
    }

    // The node's sine and cosine, needed only at the end, are computed here where they depend
    // on nothing still to come; the short-period term shifts them there.
    const SinCos at_mean_node = sin_cos(e.node);

    // Long-period periodics.
    const double ep = e.eccentricity;
    if (!sin_cos_known)
        at_perigee = sin_cos(e.perigee);
    const double axnl = ep * at_perigee.cos;
    double temp = 1.0 / (am * (1.0 - ep * ep));
    const double aynl = ep * at_perigee.sin + temp * aycof;
    const double long_period_shift = temp * xlcof * axnl;
    const double xl = e.mean_anomaly + e.perigee + e.node + long_period_shift;

    // Kepler's equation for the eccentric longitude.
    const double u = whole_turns_removed(xl - e.node);
    // Halley's method, which converges cubically (Newton's where Halley's correction would be
    // large): once a step is below KEPLER_LAST_STEP_RAD the next would be below
    // KEPLER_TOLERANCE_RAD, so the last step's sine and cosine are shifted instead of taking one
    // more pass.
    double eo1 = u;
    // u is M + omega with the drag's and the long-period terms' shifts, less whole turns.
    SinCos at_eo1 = sin_cos_known
        ? sin_cos_shifted_further(at_mean_latitude, sat.mean_motion * templ + long_period_shift)
        : sin_cos(eo1);
    for (int pass = 1; pass <= KEPLER_PASS_LIMIT; ++pass) {
        // The first step is of the order of the eccentricity, the later ones far smaller.
        // The residual g of u = E - axnl sin E + aynl cos E, its derivative -d and its second
        // derivative c.
        const double g = u - aynl * at_eo1.cos + axnl * at_eo1.sin - eo1;
        const double d = 1.0 - at_eo1.cos * axnl - at_eo1.sin * aynl;
        const double c = aynl * at_eo1.cos - axnl * at_eo1.sin;
        const double halley_denominator = 2.0 * d * d - g * c;
        double step = halley_denominator > d * d ? 2.0 * g * d / halley_denominator : g / d;
        if (std::fabs(step) < KEPLER_TOLERANCE_RAD)
            break;
        if (std::fabs(step) >= KEPLER_STEP_LIMIT_RAD)
            step = step > 0.0 ? KEPLER_STEP_LIMIT_RAD : -KEPLER_STEP_LIMIT_RAD;
        eo1 += step;
        at_eo1 = pass == 1 ? sin_cos_shifted_further(at_eo1, step) : sin_cos_shifted(at_eo1, step);
        if (std::fabs(step) < KEPLER_LAST_STEP_RAD)
            break;
    }
    const double sineo1 = at_eo1.sin;
    const double coseo1 = at_eo1.cos;

    // Short-period periodics.
    const double ecose = axnl * coseo1 + aynl * sineo1;
    const double esine = axnl * sineo1 - aynl * coseo1;
    const double el2 = axnl * axnl + aynl * aynl;
    const double pl = am * (1.0 - el2);
    if (pl < 0.0) {
        out.refusal = Sgp4Refusal::SEMI_LATUS_RECTUM;
        return out;
    }
    const double rl = am * (1.0 - ecose);
    const double inverse_rl = 1.0 / rl;
    const double rdotl = root_am * esine * inverse_rl;
    const double rvdotl = std::sqrt(pl) * inverse_rl;
    const double betal = std::sqrt(1.0 - el2);
    temp = esine / (1.0 + betal);
    const double a_over_r = am * inverse_rl;
    const double sinu = a_over_r * (sineo1 - aynl - axnl * temp);
    const double cosu = a_over_r * (coseo1 - axnl + aynl * temp);
    const double sin2u = (cosu + cosu) * sinu;
    const double cos2u = 1.0 - 2.0 * sinu * sinu;
    temp = 1.0 / pl;
    const double temp1 = 0.5 * J2 * temp;
    const double temp2 = temp1 * temp;

    const double mrt = rl * (1.0 - 1.5 * temp2 * betal * con41) + 0.5 * temp1 * x1mth2 * cos2u;
    const double su_shift = -0.25 * temp2 * x7thm1 * sin2u;
    const double node_shift = 1.5 * temp2 * cosip * sin2u;
    const double inclination_shift = 1.5 * temp2 * cosip * sinip * cos2u;
    const double n_over_xke = nm * sat.inverse_xke;
    const double mvt = rdotl - n_over_xke * temp1 * x1mth2 * sin2u;
    const double rvdot = rvdotl + n_over_xke * temp1 * (x1mth2 * cos2u + 1.5 * con41);

    // Orientation vectors.
    // The argument of latitude from its sine and cosine (a unit pair whatever the eccentric
    // longitude), shifted by its short-period term.
    const SinCos at_u { sinu, cosu };
    const SinCos at_su = sin_cos_shifted(at_u, su_shift);
    const SinCos at_node = sin_cos_shifted(at_mean_node, node_shift);
    const SinCos at_inc = sin_cos_shifted({ sinip, cosip }, inclination_shift);
    const double sinsu = at_su.sin;
    const double cossu = at_su.cos;
    const double snod = at_node.sin;
    const double cnod = at_node.cos;
    const double sini = at_inc.sin;
    const double cosi = at_inc.cos;
    const double xmx = -snod * cosi;
    const double xmy = cnod * cosi;
    const Vector3 uv { xmx * sinsu + cnod * cossu, xmy * sinsu + snod * cossu, sini * sinsu };
    const Vector3 vv { xmx * cossu - cnod * sinsu, xmy * cossu - snod * sinsu, sini * cossu };
    const double km_s = EARTH_RADIUS_KM * xke / SECONDS_PER_MINUTE;
    for (std::size_t i = 0; i < 3; ++i) {
        out.position_km[i] = mrt * uv[i] * EARTH_RADIUS_KM;
        out.velocity_km_s[i] = (mvt * uv[i] + rvdot * vv[i]) * km_s;
    }
    if (mrt < 1.0)
        out.refusal = Sgp4Refusal::DECAYED;
    return out;
}
