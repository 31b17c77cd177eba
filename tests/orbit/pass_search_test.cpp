/*
 * Checks the pass search against plain propagation over hand-made orbits and two stations. A slow
 * scan reads the elevation at each second of a span and builds its own pass list, which the search
 * must match to the last bit. Further tests probe the search from a coarser two-minute listing,
 * test the rate bound by stepping through the seconds it declares clear, and look at spans that
 * cut a pass or start before the epoch's year. They share one constant table of cases, and two of
 * them pick rows by index, so its order matters.
 */
#include "orbit/pass_search.h"
#include "platform/input/clock.h"
#include "support/long_passes_found.h"
#include "support/reference_propagation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// 2026-12-23T08:00:00Z, the epoch of every hand-made set below (day 357 and a third).
constexpr std::int64_t START_S = 1798012800;
constexpr double EPOCH_DAY = 357.0 + 8.0 / 24.0;
constexpr std::int64_t DAY_S = 86400;
constexpr std::int64_t MINUTE_S = 60;
constexpr std::int64_t LISTING_STEP_S = 120;

// One element set of each kind, made by hand. The geostationary one stands over 75 degrees
// west, in view from Wallops Island and below the horizon of Sydney; the equatorial low orbit
// never rises over either station (it is seen no farther than about 22 degrees from the
// equator).
// In the order of ModelElements: revolution, epoch year and day, inclination, eccentricity,
// mean anomaly, mean motion, node, perigee.
const ModelElements LOW_ORBIT { 9500, 26, EPOCH_DAY, 51.64, 0.0004, 40.0, 15.5, 33.0, 28.7 };
const ModelElements SUN_SYNCHRONOUS { 46000, 26, EPOCH_DAY, 98.7, 0.0012, 200.0, 14.2, 300.0,
    80.0 };
const ModelElements MOLNIYA { 14000, 26, EPOCH_DAY, 63.4, 0.72, 10.0, 2.006, 80.0, 270.0 };
// With node and perigee at 0 and almost no inclination, the mean anomaly alone sets where it
// stands. Greenwich's sidereal angle at the epoch is about 211.88 degrees, and 136.88 - 211.88 =
// -75. Moving START_S without recomputing the anomaly would shift the satellite away from 75 west.
const ModelElements GEOSTATIONARY { 100, 26, EPOCH_DAY, 0.05, 0.0002, 136.88, 1.00273, 0.0, 0.0 };
const ModelElements EQUATORIAL_LOW { 2000, 26, EPOCH_DAY, 0.0, 0.001, 0.0, 15.0, 0.0, 0.0 };

// Two stations in different hemispheres and time zones.
const GroundStation WALLOPS { .name = "Wallops Island",
    .latitude = 37.9402F,
    .longitude = -75.4664F,
    .elevation = 12.0F,
    .tz_setting = "TZ=xxx5" };
// The zone strings follow the POSIX sign, hours west of Greenwich: 5 for Wallops, -10 for a
// station to the east.
const GroundStation SYDNEY { .name = "Sydney",
    .latitude = -33.8688F,
    .longitude = 151.2093F,
    .elevation = 58.0F,
    .tz_setting = "TZ=xxx-10" };

struct Case {
    const char* why;
    ModelElements elements;
    GroundStation station;
    std::int64_t span_s;
    double min_elevation_deg;
    std::size_t min_passes; // at least this many passes (and none when 0)
};

// Tests below take rows 0 and 7 by index, so new rows belong at the end.
const std::array<Case, 11> CASES { {
    { "low orbit over Wallops", LOW_ORBIT, WALLOPS, DAY_S, 0.0, 3 },
    { "low orbit over Sydney", LOW_ORBIT, SYDNEY, DAY_S, 0.0, 3 },
    { "low orbit above 10 degrees", LOW_ORBIT, WALLOPS, DAY_S, 10.0, 1 },
    { "sun-synchronous over Wallops", SUN_SYNCHRONOUS, WALLOPS, DAY_S, 0.0, 3 },
    { "sun-synchronous over Sydney", SUN_SYNCHRONOUS, SYDNEY, DAY_S, 0.0, 3 },
    { "Molniya over Wallops for two days", MOLNIYA, WALLOPS, 2 * DAY_S, 0.0, 2 },
    { "Molniya over Sydney for two days", MOLNIYA, SYDNEY, 2 * DAY_S, 0.0, 1 },
    { "geostationary over Wallops", GEOSTATIONARY, WALLOPS, 3 * DAY_S, 0.0, 1 },
    { "geostationary below Sydney's horizon", GEOSTATIONARY, SYDNEY, DAY_S, 0.0, 0 },
    { "equatorial low orbit never over Wallops", EQUATORIAL_LOW, WALLOPS, DAY_S, 0.0, 0 },
    { "equatorial low orbit never over Sydney", EQUATORIAL_LOW, SYDNEY, DAY_S, 0.0, 0 },
} };

// The model at every second of the span, with every term computed afresh for each call.
std::vector<Pass> passes_of_every_second(const Case& c)
{
    const ElementSet set = c.elements.set();
    std::vector<Pass> passes;
    bool in_view = false;
    PassPoint last;
    // Both ends are read, so a span of one day takes 86401 readings.
    for (std::int64_t t = START_S; t <= START_S + c.span_s; ++t) {
        const Propagation p = propagate(set, platform::gmtime(t), &c.station);
        EXPECT_EQ(p.status, PROPAGATION_DONE);
        const PassPoint point { t, p.angles };
        // Strictly above: a reading exactly at the threshold is out of view. The other tests use
        // the same comparison.
        if (p.angles.elevation > c.min_elevation_deg) {
            // All three points start as this one, so a pass a single second long is already
            // complete.
            if (!in_view)
                passes.push_back(Pass { point, point, point, t == START_S, false });
            // Of equal elevations the earliest stays the maximum.
            if (point.angles.elevation > passes.back().max.angles.elevation)
                passes.back().max = point;
            in_view = true;
            last = point;
        } else if (in_view) {
            // LOS is the last second still in view, not the first one below the threshold.
            passes.back().los = last;
            in_view = false;
        }
    }
    // Still in view after the last reading: the pass is closed at the span's end and flagged as
    // cut there.
    if (in_view) {
        passes.back().los = last;
        passes.back().to_end = true;
    }
    return passes;
}

PassSearch search(const Case& c)
{
    const ElementSet set = c.elements.set();
    return find_passes(set, orbit_terms(set), station_terms(c.station),
        PassSpan { START_S, START_S + c.span_s, c.min_elevation_deg });
}

// Comparing bit patterns is stricter than ==: 0.0 and -0.0 differ, while a NaN equals an identical
// NaN.
std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

void expect_same_point(const PassPoint& found, const PassPoint& scanned, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(found.time_s, scanned.time_s);
    EXPECT_EQ(bits(found.angles.elevation), bits(scanned.angles.elevation));
    EXPECT_EQ(bits(found.angles.azimuth), bits(scanned.angles.azimuth));
    EXPECT_EQ(bits(found.angles.orbit_number), bits(scanned.angles.orbit_number));
}

TEST(PassSearch, EqualsReadingEverySecond)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.why);
        const std::vector<Pass> scanned = passes_of_every_second(c);
        const PassSearch found = search(c);
        ASSERT_EQ(found.status, PROPAGATION_DONE);
        // For such a case the scan must be empty, and since each found pass has to match a scanned
        // one below, any found pass then fails the test.
        if (c.min_passes == 0) {
            EXPECT_TRUE(scanned.empty()) << "the case is meant to have no pass";
        }
        EXPECT_GE(found.passes.size(), c.min_passes);
        // Every pass found is one of those read second by second, exactly.
        for (const Pass& pass : found.passes) {
            SCOPED_TRACE("found AOS " + std::to_string(pass.aos.time_s - START_S) + " s in");
            // The AOS second identifies a pass, as no two scanned passes start in the same second.
            // The assertion after it keeps the end iterator from being dereferenced.
            const auto same = std::find_if(scanned.begin(), scanned.end(),
                [&](const Pass& s) { return s.aos.time_s == pass.aos.time_s; });
            ASSERT_NE(same, scanned.end()) << "a pass that is not there";
            expect_same_point(pass.aos, same->aos, "AOS");
            expect_same_point(pass.max, same->max, "maximum");
            expect_same_point(pass.los, same->los, "LOS");
            EXPECT_EQ(pass.from_start, same->from_start);
            EXPECT_EQ(pass.to_end, same->to_end);
        }
        // The loop above would not notice a pass the search had missed, so both lists are also
        // compared from that side.
        expect_long_passes_found(found.passes, scanned, START_S);
        EXPECT_TRUE(std::is_sorted(found.passes.begin(), found.passes.end(),
            [](const Pass& a, const Pass& b) { return a.aos.time_s < b.aos.time_s; }));
    }
}

TEST(PassSearch, EveryInViewStepOfTheTwoMinuteListingLiesInAPass)
{
    for (const Case& c : CASES) {
        // The listing counts anything above 0 degrees as in view. With a threshold of 10, a
        // satellite at 5 degrees would count here yet rightly lie in no pass.
        if (c.min_elevation_deg != 0.0)
            continue;
        SCOPED_TRACE(c.why);
        const ElementSet set = c.elements.set();
        const PassSearch found = search(c);
        int in_view_steps = 0;
        for (std::int64_t t = START_S; t <= START_S + c.span_s; t += LISTING_STEP_S) {
            const Propagation p = propagate(set, platform::gmtime(t), &c.station);
            if (!(p.angles.elevation > 0.0))
                continue;
            ++in_view_steps;
            EXPECT_TRUE(std::any_of(found.passes.begin(), found.passes.end(),
                [&](const Pass& pass) { return pass.aos.time_s <= t && t <= pass.los.time_s; }))
                << "in view " << t - START_S << " s in, elevation " << p.angles.elevation;
        }
        // Ties the listing to the table: a case expecting passes must show at least one in-view
        // step, and a case expecting none must show none.
        EXPECT_EQ(in_view_steps > 0, c.min_passes > 0);
    }
}

TEST(PassSearch, TheElevationStaysOnItsSideWhileTheBoundSaysSo)
{
    constexpr std::int64_t EVERY_S = 263; // no multiple of the orbits' periods
    constexpr std::int64_t LONGEST_CHECK_S = 90;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.why);
        const ElementSet set = c.elements.set();
        const OrbitTerms terms = orbit_terms(set);
        const StationTerms station = station_terms(c.station);
        const ElevationRateBound bound = elevation_rate_bound(terms, station);
        EXPECT_GT(bound.speed_km_s, 0.0);
        EXPECT_GE(bound.nearest_range_km, 1.0);
        int close_readings = 0;
        for (std::int64_t t = START_S; t < START_S + c.span_s; t += EVERY_S) {
            const LookAngles here = propagate_at(set, terms, station, t).angles;
            const double clear_s = seconds_clear_of_threshold(bound, here, c.min_elevation_deg);
            const bool above = here.elevation > c.min_elevation_deg;
            // Whole seconds only, rounded down: a clear time of 12.9 s checks seconds 1 to 12. The
            // cap of 90 s limits the work where the satellite is far from the threshold.
            const auto clear = std::min(static_cast<std::int64_t>(clear_s), LONGEST_CHECK_S);
            if (clear < LONGEST_CHECK_S)
                ++close_readings;
            for (std::int64_t u = 1; u <= clear; ++u) {
                const double e = propagate_at(set, terms, station, t + u).angles.elevation;
                // Stops at the first crossing inside the promised time, which would mean a search
                // relying on this bound could step over a rise or set.
                ASSERT_EQ(e > c.min_elevation_deg, above) << t - START_S << " s + " << u << " s";
            }
        }
        const std::vector<Pass> passes = search(c).passes;
        // A pass filling the whole span carries both flags and has no crossing, so the
        // geostationary case is left out, as are cases without passes.
        if (std::any_of(passes.begin(), passes.end(),
                [](const Pass& p) { return !p.from_start || !p.to_end; })) {
            EXPECT_GT(close_readings, 0) << "a satellite that rises or sets comes near";
        }
    }
}

TEST(PassSearch, AGeostationarySatelliteGivesOnePassOverTheWholeSpan)
{
    const Case& c = CASES[7];
    // Fails with a plain message if the table is reordered, before the geostationary figures are
    // compared with another orbit.
    ASSERT_EQ(std::string(c.why), "geostationary over Wallops");
    const PassSearch found = search(c);
    ASSERT_EQ(found.passes.size(), 1U);
    const Pass& pass = found.passes.front();
    EXPECT_EQ(pass.aos.time_s, START_S);
    EXPECT_EQ(pass.los.time_s, START_S + c.span_s);
    EXPECT_TRUE(pass.from_start);
    EXPECT_TRUE(pass.to_end);
    // Nearly due south of Wallops Island, about 46 degrees up.
    EXPECT_NEAR(pass.max.angles.elevation, 46.0, 1.0);
    // The satellite stands about 0.47 degrees of longitude east of the station, which puts the
    // azimuth roughly 0.8 degrees short of 180, inside the tolerance.
    EXPECT_NEAR(pass.max.angles.azimuth, 180.0, 2.0);
}

TEST(PassSearch, PassesUnderWayAtEitherEndAreCutThere)
{
    // The low orbit's first pass over Wallops, entered half way through and left before its end.
    const Case& c = CASES[0];
    const Pass first = search(c).passes.front();
    // Ensures the cut span is not empty. With AOS at 0 and LOS at 300 s, it would run from 150 to
    // 240 s.
    ASSERT_GT(first.los.time_s - first.aos.time_s, 4 * MINUTE_S);
    const std::int64_t middle_s = (first.aos.time_s + first.los.time_s) / 2;
    const ElementSet set = c.elements.set();
    const PassSearch cut = find_passes(set, orbit_terms(set), station_terms(c.station),
        PassSpan { middle_s, first.los.time_s - MINUTE_S, 0.0 });
    ASSERT_EQ(cut.passes.size(), 1U);
    const Pass& pass = cut.passes.front();
    EXPECT_TRUE(pass.from_start);
    EXPECT_TRUE(pass.to_end);
    EXPECT_EQ(pass.aos.time_s, middle_s);
    EXPECT_EQ(pass.los.time_s, first.los.time_s - MINUTE_S);
    // The uncut maximum may lie before the middle, so the cut pass need only have its maximum
    // within its own ends.
    EXPECT_GE(pass.max.time_s, pass.aos.time_s);
    EXPECT_LE(pass.max.time_s, pass.los.time_s);
}

TEST(PassSearch, RefusedAsAWholeBeforeTheEpochsYear)
{
    // 2025-12-31T23:00:00Z lies in the year before the sets' epoch year 2026.
    constexpr std::int64_t NEW_YEARS_EVE_S = 1767222000;
    const ElementSet set = LOW_ORBIT.set();
    const PassSearch found = find_passes(set, orbit_terms(set), station_terms(WALLOPS),
        PassSpan { NEW_YEARS_EVE_S, NEW_YEARS_EVE_S + DAY_S, 0.0 });
    // The span enters 2026 after one hour, yet the refusal at its first instant voids the whole
    // search, and no passes are returned for the remaining 23 hours.
    EXPECT_EQ(found.status, PROPAGATION_REFUSED);
    EXPECT_EQ(found.refusal, Refusal::BEFORE_EPOCH_YEAR);
    EXPECT_EQ(found.refused_at_s, NEW_YEARS_EVE_S);
    EXPECT_TRUE(found.passes.empty());
}

} // namespace
