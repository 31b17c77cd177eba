// The Sun's direction, the Earth's shadow and the Sun's elevation at a station, against Debian's
// python3-ephem (its own solar theory) as an independent reference.

#include "orbit/element_file.h"
#include "orbit/pass_search.h"
#include "orbit/sun.h"
#include "support/file_bytes.h"
#include "support/sun_oracle.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The low-precision theory's stated precision is 0.01 degrees from 1950 to 2050.
constexpr double SUN_TOLERANCE_DEG = 0.015;
constexpr double ONE_SECOND_S = 1.0;
constexpr std::int64_t DAY_S = 86400;
// 1950-01-01T00:00:00Z and 2050-01-01T00:00:00Z.
constexpr double FROM_1950_S = -631152000.0;
constexpr double TO_2050_S = 2524608000.0;
// 2018-01-21T00:00:00Z, the day after the sample ISS set's epoch.
constexpr std::int64_t WEEK_START_S = 1516492800;
constexpr std::int64_t WEEK_S = 7 * DAY_S;
constexpr double RAD_PER_DEG = std::numbers::pi / 180.0;

// The angle comes from atan2 of the cross product's length and the dot product, so the vectors'
// lengths cancel. An arccosine of a dot product near 1 would lose about half the digits, leaving
// errors near 1e-6 degrees, too coarse for the 1e-9 check below.
double angle_between_deg(const Vector3& a, const Vector3& b)
{
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const Vector3 cross
        = { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
    return std::atan2(std::hypot(cross[0], cross[1], cross[2]), dot) / RAD_PER_DEG;
}

// Both angles are in degrees. The x axis points to right ascension 0 on the equator and the z axis
// to the north pole.
Vector3 unit_of(double right_ascension_deg, double declination_deg)
{
    const double a = right_ascension_deg * RAD_PER_DEG;
    const double d = declination_deg * RAD_PER_DEG;
    return { std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d) };
}

// Seventeen significant digits bring a double back unchanged when it is read again, so the
// reference works on the same value as the code under test. The longest such text has 24
// characters, which the buffer holds with its terminator.
std::string number_text(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

TEST(Sun, DirectionWithinTheTheorysPrecisionFrom1950To2050)
{
    // The seed is fixed, so a failure comes back on the next run with the same standard library.
    std::mt19937_64 random(27);
    std::uniform_real_distribution<double> instant(FROM_1950_S, TO_2050_S);
    std::vector<double> instants;
    std::string requests;
    for (int k = 0; k < 2000; ++k) {
        // The instant is kept in the same order as its request line, which is what lets answer k
        // be matched with instant k below.
        instants.push_back(std::floor(instant(random)));
        requests += "sun|" + number_text(instants.back()) + "\n";
    }
    // All requests go to the reference in one call. The count is asserted before the answers are
    // indexed, since one missing answer would shift the later ones onto wrong instants.
    const std::vector<std::string> answers = sun_oracle_answers(requests);
    ASSERT_EQ(answers.size(), instants.size());
    double worst_deg = 0.0;
    for (std::size_t k = 0; k < instants.size(); ++k) {
        std::istringstream in(answers[k]);
        double ra = 0.0, dec = 0.0;
        in >> ra >> dec;
        const SunPosition sun = sun_position(instants[k]);
        const double apart_deg = angle_between_deg(sun.unit, unit_of(ra, dec));
        worst_deg = std::max(worst_deg, apart_deg);
        EXPECT_LT(apart_deg, SUN_TOLERANCE_DEG) << "at " << instants[k];
        // The unit vector and the angles say the same.
        EXPECT_LT(
            angle_between_deg(sun.unit, unit_of(sun.right_ascension_deg, sun.declination_deg)),
            1e-9);
    }
    // Printed on success too, so that the margin left under the tolerance can be seen.
    std::printf("worst difference from the reference: %.5f degrees\n", worst_deg);
}

TEST(Sun, DistanceFollowsTheYear)
{
    // Perihelion early in January, aphelion early in July: 0.9833 and 1.0167 au.
    const double january_au = sun_position(1514937600.0).distance_km / ASTRONOMICAL_UNIT_KM;
    // The two instants are 0h UTC on 3 January and 4 July 2018. The distance changes very slowly
    // near its extremes, so a day or two from the exact date stays well within the 0.0002 au
    // allowed.
    const double july_au = sun_position(1530662400.0).distance_km / ASTRONOMICAL_UNIT_KM;
    EXPECT_NEAR(january_au, 0.98329, 0.0002);
    EXPECT_NEAR(july_au, 1.01670, 0.0002);
}

TEST(Sun, ElevationAtStationsAgreesWithTheReference)
{
    struct Place {
        const char* why;
        GroundStation station;
    };
    const std::array places {
        Place { "mid-northern latitude, west", { "W", 37.9462F, -75.4614F, 12.0F, "" } },
        Place { "southern, east", { "S", -33.8688F, 151.2093F, 58.0F, "" } },
        Place { "near the north pole, high", { "N", 78.2F, 15.6F, 2000.0F, "" } },
    };
    // One generator serves all the places, so each place is tried at instants of its own.
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> instant(FROM_1950_S, TO_2050_S);
    for (const Place& p : places) {
        SCOPED_TRACE(p.why);
        const StationTerms station = station_terms(p.station);
        std::vector<double> instants;
        std::string requests;
        for (int k = 0; k < 300; ++k) {
            instants.push_back(std::floor(instant(random)));
            // The station's fields are floats. Widened to double they keep their exact value, so
            // the reference gets the stored latitude and not the decimal written in the table.
            requests += "sunalt|" + number_text(instants.back()) + "|"
                + number_text(static_cast<double>(p.station.latitude)) + "|"
                + number_text(static_cast<double>(p.station.longitude)) + "|"
                + number_text(static_cast<double>(p.station.elevation)) + "\n";
        }
        const std::vector<std::string> answers = sun_oracle_answers(requests);
        ASSERT_EQ(answers.size(), instants.size());
        for (std::size_t k = 0; k < instants.size(); ++k) {
            const double ours = sun_elevation_deg(station, sun_direction_earth_fixed(instants[k]));
            EXPECT_NEAR(ours, std::stod(answers[k]), SUN_TOLERANCE_DEG) << "at " << instants[k];
        }
    }
}

TEST(Shadow, CylinderBehindTheEarth)
{
    struct Case {
        const char* why;
        Vector3 position_km;
        bool sunlit;
    };
    // With the Sun along +x the shadow's axis is the negative x axis, and a position's distance
    // from that axis is the length of its y and z parts.
    const SunDirection sun { { 1.0, 0.0, 0.0 }, ASTRONOMICAL_UNIT_KM };
    // The cases at 6378.0 and 6378.3 km hold the cylinder's radius between those two values, one
    // along y and the other along z. The last case tells a cylinder from a cone: 400,000 km behind
    // the Earth the true umbra has narrowed to about 4,500 km, so 6000 km off the axis would lie
    // outside it, yet the cylinder still counts it as dark.
    const std::array cases {
        Case { "on the day side", { 7000.0, 0.0, 0.0 }, true },
        Case { "straight behind", { -7000.0, 0.0, 0.0 }, false },
        Case { "behind, just inside the cylinder", { -7000.0, 6378.0, 0.0 }, false },
        Case { "behind, just outside the cylinder", { -7000.0, 0.0, 6378.3 }, true },
        Case { "over the terminator", { 0.0, 6500.0, 0.0 }, true },
        Case { "far behind, inside: no cone, no penumbra", { -400000.0, 6000.0, 0.0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(is_sunlit(c.position_km, sun), c.sunlit);
    }
}

// The sample ISS set's Earth-fixed position at a second.
struct SampleIss {
    ElementSet elements;
    // Must be made from the elements above; the two are passed to the propagation together.
    OrbitTerms terms;
    StationTerms station;
    // The status is checked with EXPECT because ASSERT returns without a value and does not
    // compile in a function that returns one. A refused propagation therefore fails the test but
    // does not stop it.
    Vector3 at(std::int64_t time_s) const
    {
        const Propagation p = propagate_at(elements, terms, station, time_s);
        EXPECT_EQ(p.status, PROPAGATION_DONE);
        return earth_fixed_position_km(p.angles);
    }
    // The position and the Sun's direction are both Earth-fixed and taken at the same second; the
    // shadow test has meaning only when the two share a frame.
    bool sunlit(std::int64_t time_s) const
    {
        return is_sunlit(at(time_s), sun_direction_earth_fixed(static_cast<double>(time_s)));
    }
};

SampleIss sample_iss()
{
    const std::vector<ElementSet> sets
        = parse_element_file(file_bytes(std::string(TARVIK_SOURCE_DIR) + "/data/tarv.dat"));
    EXPECT_FALSE(sets.empty());
    SampleIss iss;
    // The sample file's first set has to be the ISS; the name is checked next, so a reordered file
    // shows up here and not as odd shadow times.
    iss.elements = sets.front();
    EXPECT_EQ(iss.elements.name, "ISS");
    iss.terms = orbit_terms(iss.elements);
    iss.station = station_terms(GroundStation {});
    return iss;
}

// The reference is given our own position, so a difference in its answer comes from the Sun or the
// shadow and not from the propagation.
std::string shadow_request(const SampleIss& iss, std::int64_t time_s)
{
    const Vector3 p = iss.at(time_s);
    return "shadow|" + std::to_string(time_s) + "|" + number_text(p[0]) + "|" + number_text(p[1])
        + "|" + number_text(p[2]) + "\n";
}

TEST(Shadow, IssEntriesAndExitsOverAWeekWithinASecondOfTheReference)
{
    const SampleIss iss = sample_iss();
    // Our changes of state: the first second of each new state.
    std::vector<std::int64_t> changes;
    // The state at the week's start is the baseline and is no change itself, so the loop begins
    // one second later.
    bool before = iss.sunlit(WEEK_START_S);
    for (std::int64_t t = WEEK_START_S + 1; t <= WEEK_START_S + WEEK_S; ++t) {
        const bool now = iss.sunlit(t);
        if (now != before)
            changes.push_back(t);
        before = now;
    }
    // About sixteen orbits a day, most of them through the shadow in January.
    EXPECT_GT(changes.size(), 150U);

    // The reference over the same positions: every 20 s across the week for the count of
    // changes, and every second around each of ours for the instant.
    constexpr std::int64_t COARSE_STEP_S = 20;
    // Each window covers 15 s on both sides of a change and the change itself: 2 * 15 + 1 = 31
    // requests.
    constexpr std::int64_t WINDOW_S = 15;
    std::string requests;
    for (std::int64_t t = WEEK_START_S; t <= WEEK_START_S + WEEK_S; t += COARSE_STEP_S)
        requests += shadow_request(iss, t);
    // The order of the requests matters: first the coarse block, then one block of 31 for each
    // change. The answers are found again by position alone.
    for (const std::int64_t change : changes)
        for (std::int64_t t = change - WINDOW_S; t <= change + WINDOW_S; ++t)
            requests += shadow_request(iss, t);
    const std::vector<std::string> answers = sun_oracle_answers(requests);
    // Both ends of the week are sampled: 604800 / 20 + 1 = 30241 answers.
    const std::size_t coarse = static_cast<std::size_t>(WEEK_S / COARSE_STEP_S + 1);
    ASSERT_EQ(answers.size(), coarse + changes.size() * (2 * WINDOW_S + 1));

    std::size_t reference_changes = 0;
    for (std::size_t k = 1; k < coarse; ++k)
        reference_changes += answers[k] != answers[k - 1] ? 1U : 0U;
    // The windows look only around our own changes, so a shadow passage we missed altogether would
    // not show there. The count over the whole week catches it.
    EXPECT_EQ(reference_changes, changes.size());

    for (std::size_t c = 0; c < changes.size(); ++c) {
        // For example, the window of the change with index 2 starts at 30241 + 2 * 31 = 30303.
        const std::size_t first = coarse + c * (2 * WINDOW_S + 1);
        std::vector<std::int64_t> reference_at;
        // Starts at 1 because each answer is compared with the one before. The second recorded is
        // the first of the new state, as in our list: k = 15 is our own change, k = 16 one second
        // later.
        for (std::size_t k = 1; k < 2 * WINDOW_S + 1; ++k)
            if (answers[first + k] != answers[first + k - 1])
                reference_at.push_back(changes[c] - WINDOW_S + static_cast<std::int64_t>(k));
        // Exactly one change is required, which also makes front() valid below.
        ASSERT_EQ(reference_at.size(), 1U) << "around " << changes[c];
        EXPECT_LE(std::abs(static_cast<double>(reference_at.front() - changes[c])), ONE_SECOND_S)
            << "at " << changes[c];
    }
}

} // namespace

namespace {

// Every sample set's passes over two January days: the sunlit seconds and the visibility that
// pass_light gives, stepping and bisecting, are those of reading every second.
TEST(PassLight, EqualsAReadingOfEverySecond)
{
    const std::vector<ElementSet> sets
        = parse_element_file(file_bytes(std::string(TARVIK_SOURCE_DIR) + "/data/tarv.dat"));
    const StationTerms station = station_terms(GroundStation {});
    const PassSpan span { WEEK_START_S, WEEK_START_S + 2 * DAY_S, 0.0 };
    // Indexed by the numeric value of the visibility, so the three kinds must have the values 0 to
    // 2.
    std::array<int, 3> seen {};
    for (const ElementSet& elements : sets) {
        const OrbitTerms terms = orbit_terms(elements);
        // The loop binds to a member of the returned search, which keeps that whole temporary
        // alive until the loop ends.
        for (const Pass& pass : find_passes(elements, terms, station, span).passes) {
            SCOPED_TRACE(elements.name + " at " + std::to_string(pass.aos.time_s));
            std::int64_t sunlit_s = 0;
            bool visible = false;
            bool always_day = true;
            // The second of loss is read as well: it can decide the visibility, though it adds no
            // sunlit time.
            for (std::int64_t t = pass.aos.time_s; t <= pass.los.time_s; ++t) {
                const SunDirection sun = sun_direction_earth_fixed(static_cast<double>(t));
                const bool lit = is_sunlit(
                    earth_fixed_position_km(propagate_at(elements, terms, station, t).angles), sun);
                const bool dark = sun_elevation_deg(station, sun) <= DEFAULT_TWILIGHT_DEG;
                // Each second stands for the interval that starts at it, so the last one is left
                // out: a pass from 100 to 110 lit throughout has 10 sunlit seconds, not 11.
                sunlit_s += lit && t < pass.los.time_s ? 1 : 0;
                // Both conditions must hold at the same second. A satellite lit during daylight
                // and dark after dusk is not visible.
                visible = visible || (lit && dark);
                always_day = always_day && !dark;
            }
            const PassLight light
                = pass_light(elements, terms, station, pass, DEFAULT_TWILIGHT_DEG);
            EXPECT_EQ(light.sunlit_s, sunlit_s);
            // Visible wins over the others. Daylight needs a station that was not dark at any
            // second of the pass; what remains is a pass with some darkness at the station but no
            // sunlit satellite during it.
            const Visibility expected = visible ? Visibility::VISIBLE
                : always_day                    ? Visibility::DAYLIGHT
                                                : Visibility::ECLIPSED;
            EXPECT_EQ(light.visibility, expected);
            ++seen[static_cast<std::size_t>(expected)];
        }
    }
    // Without this, sample data lacking one kind of pass would let that branch go untested while
    // the test still passed.
    for (const int count : seen)
        EXPECT_GT(count, 0) << "every kind of pass is met";
}

} // namespace
