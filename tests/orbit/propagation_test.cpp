/*
 * Tests satellite propagation at two levels. Whole readings are compared bit by bit with a
 * reference calculation, then with each other: kept terms against fresh ones, and lean readings
 * against full ones. Elements or a station that cannot give a number must be refused with the
 * right reason and diagnostic text. The later tests call single steps of the calculation directly,
 * such as Kepler's equation, the azimuth and the secular drifts, at the values where their
 * branches and limits lie.
 */
#include "orbit/propagation.h"
#include "platform/input/clock.h"
#include "support/reference_propagation.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>

namespace {

constexpr double HUNDREDTH_DEG = 0.01;
// Tolerance for the semi-major axes, whose expected values are given to one decimal.
constexpr double TENTH_KM = 0.1;
// 2018-01-21 00:00:00 GMT, a day after the sample's epochs.
constexpr std::int64_t SAMPLE_INSTANT_S = 1516492800;

// Lets the tests demand identical results down to the last bit, which a tolerance would hide.
std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

// The ISS from gpredict's satellite data of January 2018.
const ModelElements ISS { 9561, 18, 20.89808844, 51.6424, 0.0003646, 39.5332, 15.5419008, 32.9776,
    28.7227 };

// Returns a new station for each call, so a test can move or damage its own copy without affecting
// the others.
GroundStation wallops()
{
    GroundStation s;
    s.latitude = 37.9462F;
    s.longitude = -75.4614F;
    s.elevation = 12.0F;
    return s;
}

TEST(Propagate, WithoutAStationOnlyTheSubSatellitePoint)
{
    const std::tm now = platform::gmtime(SAMPLE_INSTANT_S);
    const Propagation p = propagate(ISS.set(), now, nullptr);
    // The reference is given a station even here, with its last argument false. The propagation
    // gets a null pointer instead.
    const ReferenceResult r = reference_propagate(ISS, now, wallops(), false);
    ASSERT_EQ(p.status, PROPAGATION_DONE);
    EXPECT_FALSE(p.seen_from_station);
    EXPECT_EQ(bits(p.angles.latitude), bits(r.latitude));
    EXPECT_EQ(bits(p.angles.longitude), bits(r.longitude));
    // Without a station the range is exactly 0, so a reader must look at seen_from_station before
    // using it.
    EXPECT_EQ(p.angles.range, 0.0);
    EXPECT_EQ(p.refusal, Refusal::NONE);
}

TEST(Propagate, FromAStationTheLookAnglesToo)
{
    const std::tm now = platform::gmtime(SAMPLE_INSTANT_S);
    const GroundStation station = wallops();
    const Propagation p = propagate(ISS.set(), now, &station);
    const ReferenceResult r = reference_propagate(ISS, now, station, true);
    ASSERT_EQ(p.status, PROPAGATION_DONE);
    EXPECT_TRUE(p.seen_from_station);
    EXPECT_EQ(bits(p.angles.azimuth), bits(r.azimuth));
    EXPECT_EQ(bits(p.angles.elevation), bits(r.elevation));
    EXPECT_EQ(bits(p.angles.range), bits(r.range));
    EXPECT_EQ(bits(p.angles.altitude), bits(r.altitude));
    EXPECT_EQ(bits(p.angles.orbit_number), bits(r.orbit_number));
}

TEST(Propagate, KeptTermsGiveTheSameBitsAsFreshOnes)
{
    const std::tm now = platform::gmtime(SAMPLE_INSTANT_S);
    const GroundStation station = wallops();
    const ElementSet set = ISS.set();
    const OrbitTerms terms = orbit_terms(set);
    const StationTerms seen_from = station_terms(station);
    // Kept terms are only valid for the elements and station they were computed from, and
    // terms_fit is how a holder finds out whether they still are.
    EXPECT_TRUE(terms_fit(terms, set));
    EXPECT_TRUE(terms_fit(seen_from, station));
    const Propagation kept = propagate(set, terms, now, &seen_from);
    const Propagation fresh = propagate(set, now, &station);
    EXPECT_EQ(bits(kept.angles.azimuth), bits(fresh.angles.azimuth));
    ElementSet changed = set;
    // Moves the mean motion up by the smallest step a double allows, about 1.8e-15 at 15.54. A
    // comparison with a tolerance would miss it and keep stale terms.
    changed.mean_motion = std::nextafter(set.mean_motion, 20.0);
    EXPECT_FALSE(terms_fit(terms, changed)) << "the last bit of a field counts";
    GroundStation moved = station;
    moved.elevation = 13.0F;
    EXPECT_FALSE(terms_fit(seen_from, moved));
}

TEST(Propagate, RefusalsSayWhyAndWhatGaveNoNumber)
{
    struct Case {
        const char* why;
        ModelElements elements;
        std::int64_t instant_s;
        bool nan_station;
        Refusal refusal;
        // An empty string means that the diagnostic must be empty too.
        const char* diagnostic_start;
    };
    ModelElements no_motion = ISS;
    no_motion.mean_motion = 0.0;
    ModelElements hyperbolic = ISS;
    hyperbolic.eccentricity = 1.5;
    ModelElements damaged = ISS;
    // The NaN raises no error by itself. It travels through the arithmetic until the longitude
    // step finds it, which is why the refusal names the longitude and not the inclination.
    damaged.inclination = std::numeric_limits<double>::quiet_NaN();
    // Twenty-one days before the sample instant is 2017-12-31, in the year before the epoch year
    // 18. For the eccentricity of 1.5, the diagnostic's -1.25 is 1 - 1.5 * 1.5.
    const std::array cases {
        Case { "the year before the epoch's", ISS, SAMPLE_INSTANT_S - 21 * 86400, false,
            Refusal::BEFORE_EPOCH_YEAR, "" },
        Case { "no mean motion", no_motion, SAMPLE_INSTANT_S, false, Refusal::MEAN_MOTION, "" },
        Case { "no ellipse", hyperbolic, SAMPLE_INSTANT_S, false, Refusal::ECCENTRICITY,
            "e1 e2 = -1.250000\n" },
        Case { "a damaged inclination", damaged, SAMPLE_INSTANT_S, false, Refusal::LONGITUDE,
            "long yy = nan, xx = nan\n" },
        Case { "a damaged station", ISS, SAMPLE_INSTANT_S, true, Refusal::ELEVATION,
            "e9, s5 = nan, c5 = nan\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GroundStation station = wallops();
        // The damage has to come before station_terms, since the propagation below sees only the
        // terms.
        if (c.nan_station)
            station.latitude = std::numeric_limits<float>::quiet_NaN();
        const ElementSet set = c.elements.set();
        const StationTerms seen_from = station_terms(station);
        // Leaner readings must refuse for the same reason as full ones: even a position reading
        // reports the elevation refusal of a damaged station.
        for (const LookDetail detail :
            { LookDetail::ALL, LookDetail::ELEVATION_AND_RANGE, LookDetail::POSITION }) {
            SCOPED_TRACE(static_cast<int>(detail));
            // Terms are built even from unusable elements such as a mean motion of 0, and it is
            // the propagation that reports the refusal.
            const Propagation p = propagate(
                set, orbit_terms(set), platform::gmtime(c.instant_s), &seen_from, detail);
            EXPECT_EQ(p.status, PROPAGATION_REFUSED);
            EXPECT_EQ(p.refusal, c.refusal);
            EXPECT_TRUE(p.diagnostic.starts_with(c.diagnostic_start)) << p.diagnostic;
            // Any text starts with an empty string, so the check above proves nothing for the two
            // cases without a diagnostic. This one does.
            EXPECT_EQ(p.diagnostic.empty(), std::string(c.diagnostic_start).empty());
            EXPECT_FALSE(p.seen_from_station);
        }
    }
}

// The lean readings of a search give the whole reading's elevation and range, or its latitude,
// longitude and altitude, to the last bit, with both models, for orbits of every height and
// instants all round them.
TEST(Propagate, LeanReadingsGiveTheWholeReadingsBits)
{
    // Epoch, node, perigee and mean anomaly stay those of the ISS. Only the shape, height and tilt
    // of the orbit change.
    ModelElements molniya = ISS;
    molniya.eccentricity = 0.72;
    molniya.mean_motion = 2.006;
    molniya.inclination = 63.4;
    ModelElements geostationary = ISS;
    geostationary.eccentricity = 0.0002;
    geostationary.mean_motion = 1.0027;
    geostationary.inclination = 0.05;
    struct Case {
        const char* why;
        ModelElements elements;
    };
    const std::array cases {
        Case { "low", ISS },
        Case { "highly eccentric", molniya },
        Case { "geostationary", geostationary },
    };
    const StationTerms station = station_terms(wallops());
    int seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ElementSet set = c.elements.set();
        for (const OrbitModel model : { OrbitModel::KEPLER, OrbitModel::SGP4 }) {
            // The model is chosen when the terms are built, and the propagation follows it through
            // them.
            const OrbitTerms terms = orbit_terms(set, model);
            // A step of 97 s gives 891 instants in the day, or 5346 over three orbits and two
            // models.
            for (std::int64_t t = SAMPLE_INSTANT_S; t < SAMPLE_INSTANT_S + 86400; t += 97) {
                const std::tm now = platform::gmtime(t);
                const Propagation whole = propagate(set, terms, now, &station);
                const Propagation lean
                    = propagate(set, terms, now, &station, LookDetail::ELEVATION_AND_RANGE);
                ASSERT_EQ(whole.status, PROPAGATION_DONE) << t;
                ASSERT_EQ(lean.status, PROPAGATION_DONE) << t;
                EXPECT_TRUE(lean.seen_from_station);
                EXPECT_EQ(bits(lean.angles.elevation), bits(whole.angles.elevation)) << t;
                EXPECT_EQ(bits(lean.angles.range), bits(whole.angles.range)) << t;
                const Propagation position
                    = propagate(set, terms, now, &station, LookDetail::POSITION);
                ASSERT_EQ(position.status, PROPAGATION_DONE) << t;
                EXPECT_TRUE(position.seen_from_station);
                EXPECT_EQ(bits(position.angles.latitude), bits(whole.angles.latitude)) << t;
                EXPECT_EQ(bits(position.angles.longitude), bits(whole.angles.longitude)) << t;
                EXPECT_EQ(bits(position.angles.altitude), bits(whole.angles.altitude)) << t;
                // Counts instants above the horizon, so the final check can show that the
                // comparison did not run on satellites below it alone.
                seen += whole.angles.elevation > 0.0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(seen, 50) << "instants above the horizon as well as below";
}

TEST(PropagationSteps, SemiMajorAxis)
{
    EXPECT_NEAR(semi_major_axis_km(15.5), 6794.8, TENTH_KM);
    // One revolution per sidereal day gives the geostationary radius, measured from the Earth's
    // centre. By Kepler's third law the axis goes with the mean motion to the power -2/3.
    EXPECT_NEAR(semi_major_axis_km(1.0027379093), 42163.9, TENTH_KM);
}

TEST(PropagationSteps, KeplerSolutions)
{
    struct Case {
        const char* why;
        double mean_anomaly_rad;
        double eccentricity;
        int min_passes;
    };
    // An anomaly of 6.27 is about 0.013 short of a full turn. Near perigee an eccentric orbit
    // departs most from uniform motion, so Newton's method needs several passes there, while the
    // nearly circular orbit may finish in one.
    const std::array cases {
        Case { "e = 0.7 just after perigee", 0.01, 0.7, 3 },
        Case { "e = 0.7 near perigee", 0.1, 0.7, 3 },
        Case { "e = 0.7 just before perigee", 6.27, 0.7, 3 },
        Case { "low orbit", 1.0, 0.0003646, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const KeplerSolution s = solve_kepler(c.mean_anomaly_rad, c.eccentricity);
        const double e_anomaly = s.eccentric_anomaly;
        // Puts the solution back into Kepler's equation, E - e sin E = M, so no table of expected
        // anomalies is needed.
        EXPECT_LE(std::fabs(e_anomaly - c.eccentricity * std::sin(e_anomaly) - c.mean_anomaly_rad),
            KEPLER_TOLERANCE);
        EXPECT_GE(s.passes, c.min_passes);
        // Exact equality ties g to the anomaly that is returned. A g left over from the previous
        // pass would differ slightly.
        EXPECT_EQ(s.g, 1.0 - c.eccentricity * std::cos(e_anomaly));
    }
}

TEST(PropagationSteps, CircularOrbitNeedsOnePass)
{
    // With no eccentricity the eccentric anomaly equals the mean anomaly, so the first pass
    // already finds no residual.
    const KeplerSolution s = solve_kepler(2.5, 0.0);
    EXPECT_EQ(s.passes, 1);
    EXPECT_EQ(s.eccentric_anomaly, 2.5);
    EXPECT_EQ(s.g, 1.0);
}

TEST(PropagationSteps, NewtonStopsAfterItsPassLimitWithTheLastValue)
{
    // From this start value Newton's method runs away instead of settling.
    const KeplerSolution s = solve_kepler(0.01, 0.9999);
    // Near 0.01 the slope 1 - e cos E is only about 0.00015, so a residual of 0.01 divided by it
    // throws the value more than 60 radians away. The residual left above the tolerance is how a
    // caller can tell that the result did not settle.
    EXPECT_EQ(s.passes, KEPLER_PASS_LIMIT);
    EXPECT_TRUE(std::isfinite(s.eccentric_anomaly));
    EXPECT_GT(std::fabs(s.residual), KEPLER_TOLERANCE);
}

TEST(PropagationSteps, AzimuthBranches)
{
    struct Case {
        const char* why;
        double north;
        double east;
        double azimuth_deg;
    };
    // Azimuths run clockwise from north. The rows cover each quadrant and each axis, including a
    // north component of 0, where dividing east by north is impossible.
    const std::array cases {
        Case { "due north", 1.0, 0.0, 0.0 },
        Case { "due east: north component exactly 0", 0.0, 1.0, 90.0 },
        Case { "due south", -1.0, 0.0, 180.0 },
        Case { "due west", 0.0, -1.0, 270.0 },
        Case { "no horizontal component counts as east", 0.0, 0.0, 90.0 },
        Case { "north-east", 1.0, 1.0, 45.0 },
        Case { "south-east", -1.0, 1.0, 135.0 },
        Case { "south-west", -1.0, -1.0, 225.0 },
        Case { "north-west", 1.0, -1.0, 315.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(azimuth_rad(c.north, c.east) / DEG, c.azimuth_deg, 1e-6);
    }
    // With no north component the result is the constant itself, so exact equality holds where the
    // rows above need a tolerance.
    EXPECT_EQ(azimuth_rad(0.0, 1.0), HALF_PI);
    EXPECT_EQ(azimuth_rad(0.0, -1.0), THREE_HALVES_PI);
}

TEST(PropagationSteps, SinesJustOutsideTheirRangeAreClamped)
{
    // Rounding can push a computed sine one step past 1, where std::asin would give NaN for a
    // satellite that is simply overhead.
    const double above_one = std::nextafter(1.0, 2.0);
    const double below_minus_one = std::nextafter(-1.0, -2.0);
    EXPECT_EQ(angle_of_sine_deg(above_one), angle_of_sine_deg(1.0));
    EXPECT_EQ(angle_of_sine_deg(below_minus_one), angle_of_sine_deg(-1.0));
    EXPECT_NEAR(angle_of_sine_deg(1.0), 90.0, 1e-6);
    // NaN must come through unclamped. Turned into 90 degrees, damaged input would look like a
    // real angle.
    EXPECT_TRUE(std::isnan(angle_of_sine_deg(std::numeric_limits<double>::quiet_NaN())));
}

TEST(PropagationSteps, AnglesAreBroughtBackIntoTheirRanges)
{
    // Where atan2 and asin reach pi and pi/2, dividing by DEG overshoots.
    EXPECT_GT(std::numbers::pi / DEG, 180.0);
    EXPECT_GT(HALF_PI / DEG, 90.0);
    // A longitude slightly over 180 wraps by a full turn: 180 + d becomes -180 + d. The range
    // includes 180 but not -180, which is why exactly -180 turns into 180 below.
    EXPECT_NEAR(longitude_in_range_deg(std::numbers::pi / DEG), -180.0, 1e-6);
    EXPECT_GT(longitude_in_range_deg(std::numbers::pi / DEG), -180.0);
    EXPECT_EQ(longitude_in_range_deg(-180.0), 180.0);
    EXPECT_EQ(longitude_in_range_deg(-179.5), -179.5);
    EXPECT_EQ(longitude_in_range_deg(180.0), 180.0);
    // Latitudes and elevations are cut off at the right angle, not wrapped, since a hair over 90
    // still means straight up.
    EXPECT_EQ(within_right_angle_deg(std::numbers::pi / 2.0 / DEG), 90.0);
    EXPECT_EQ(within_right_angle_deg(-std::numbers::pi / 2.0 / DEG), -90.0);
    EXPECT_EQ(within_right_angle_deg(45.0), 45.0);
    // North component positive, east a hair west of north.
    const double azimuth = azimuth_rad(1.0, -1e-300) / DEG;
    // Against a full turn, -1e-300 radians is lost in rounding, so the angle becomes a whole turn
    // and has to be brought back to 0.
    EXPECT_GE(azimuth, 360.0);
    EXPECT_GE(azimuth_in_range_deg(azimuth), 0.0);
    EXPECT_LT(azimuth_in_range_deg(azimuth), 1e-9);
    EXPECT_EQ(azimuth_in_range_deg(359.5), 359.5);
}

TEST(PropagationSteps, NoNodeDriftOnAPolarOrbitNoPerigeeDriftAtTheCriticalInclination)
{
    const double year = 365.0;
    const SecularAngles polar = precessed_angles(100.0, 50.0, 90.0, 0.001, 14.0, year);
    const SecularAngles near_polar = precessed_angles(100.0, 50.0, 89.0, 0.001, 14.0, year);
    // Node drift goes with the cosine of the inclination, which vanishes at 90 degrees. The
    // tolerance leaves room for a cosine that is not exactly 0 after converting degrees. At 89
    // degrees the drift already adds up to roughly 40 degrees in the year.
    EXPECT_NEAR(polar.node_deg, 100.0, 1e-5);
    EXPECT_GT(std::fabs(near_polar.node_deg - 100.0), 10.0);
    // cos^2 i = 0.2
    const double critical_deg = std::acos(std::sqrt(0.2)) / DEG;
    // Perigee drift goes with 5 cos^2 i - 1, which is zero at about 63.43 degrees. At 60 degrees
    // the factor is 0.25, enough to turn the perigee far in a year.
    const SecularAngles critical = precessed_angles(100.0, 50.0, critical_deg, 0.001, 14.0, year);
    const SecularAngles off_critical = precessed_angles(100.0, 50.0, 60.0, 0.001, 14.0, year);
    EXPECT_NEAR(critical.perigee_deg, 50.0, 1e-4);
    EXPECT_GT(std::fabs(off_critical.perigee_deg - 50.0), 10.0);
}

} // namespace
