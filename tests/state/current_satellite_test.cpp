/*
 * Runs propagate_current() on known orbits and checks its status, its numbers and its stderr
 * messages. Input and output both pass through the shared state(): run() plants the elements, the
 * clock and the selection there, presets the outputs, makes the call and copies the results into
 * an Outcome. The main test holds these outcomes against reference_propagate() bit by bit, and
 * later tests check refusals, ranges and directions that geometry gives. The fixture has to clear
 * the state and the memory of past reports before each test, since both outlive a single call.
 */
#include "orbit/propagation.h"
#include "platform/input/clock.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"
#include "state/time_base.h"
#include "support/reference_propagation.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double HUNDREDTH_DEG = 0.01;
constexpr double TENTH_KM = 0.1;
// A value no computation produces, to see what was left untouched.
constexpr double UNTOUCHED = -12345.678;

// Comparing bit patterns is stricter than comparing doubles: 0.0 and -0.0 count as different, and
// a NaN equals a NaN of the same bits, where == would say the opposite in both cases.
std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

struct NamedElements {
    const char* why;
    ModelElements elements;
};

// revolution, epoch year, epoch day, inclination, eccentricity, mean anomaly, mean motion, node,
// perigee; the real ones from gpredict's satellite data of January 2018.
const std::array ELEMENT_TABLE {
    NamedElements { "ISS, low orbit",
        { 9561, 18, 20.89808844, 51.6424, 0.0003646, 39.5332, 15.5419008, 32.9776, 28.7227 } },
    NamedElements { "NOAA 19, polar sun-synchronous",
        { 46112, 18, 20.9195858, 99.1238, 0.001445, 336.1228, 14.12247534, 356.1693, 24.0615 } },
    NamedElements { "MOLNIYA 1-91, highly eccentric",
        { 14149, 18, 20.59692113, 61.9914, 0.7500781, 275.9103, 2.0066983, 82.2968, 275.3765 } },
    NamedElements { "GOES 16, geostationary",
        { 432, 18, 19.87773469, 0.0069, 0.0001074, 335.2025, 1.00271237, 115.0916, 269.6956 } },
    NamedElements { "XMM-NEWTON, eccentricity 0.81",
        { 2198, 18, 22.04501424, 69.8243, 0.8091637, 0.4667, 0.50137542, 353.24, 95.9983 } },
    NamedElements {
        "circular polar orbit of 1999", { 0, 99, 1.0, 90.0, 0.0, 0.0, 15.0, 0.0, 0.0 } },
    NamedElements { "retrograde equatorial orbit of 2056",
        { 7, 56, 100.25, 180.0, 0.01, 200.0, 13.0, 10.0, 20.0 } },
    NamedElements {
        "eccentricity near 1, Newton capped", { 0, 18, 1.0, 45.0, 0.9999999, 0.5, 1.0, 0.0, 0.0 } },
    NamedElements {
        "over the pole on 21 January 2018", { 0, 18, 21.0, 90.0, 0.0, 90.0, 14.0, 0.0, 0.0 } },
};

// std::tm counts years from 1900 and months from 0, so January 2018 is stored as 118 and 0.
// timegm() reads the fields as UTC, which keeps the result independent of the machine's time zone;
// mktime() would not.
std::int64_t utc_s(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return static_cast<std::int64_t>(timegm(&t));
}

// Tests pick instants by index, so new ones belong at the end: the first is the usual instant of
// the single tests. The list holds both sides of the turn of 2017 to 2018, because sets with epoch
// year 18 are refused before it. 10 April 2056 at 6:00 is day 101.25 of that year, one day after
// the epoch of the 2056 set.
const std::array INSTANTS_S {
    utc_s(2018, 1, 21, 0, 0, 0),
    utc_s(2018, 1, 21, 1, 0, 0),
    utc_s(2018, 1, 22, 6, 30, 15),
    utc_s(2018, 1, 28, 23, 59, 59),
    utc_s(2018, 1, 1, 0, 0, 0),
    utc_s(2017, 12, 31, 23, 59, 59),
    utc_s(2019, 6, 1, 12, 0, 0),
    utc_s(2025, 3, 1, 4, 5, 6),
    utc_s(2030, 12, 31, 23, 59, 59),
    utc_s(2056, 4, 10, 6, 0, 0),
    utc_s(2100, 1, 1, 0, 0, 0),
};

// Only the three coordinates are set, in degrees north, degrees east and metres; whatever else a
// GroundStation holds keeps its default.
GroundStation station_at(float latitude, float longitude, float elevation_m)
{
    GroundStation s;
    s.latitude = latitude;
    s.longitude = longitude;
    s.elevation = elevation_m;
    return s;
}

// Both poles and the 180 degree meridian are here because latitude and longitude formulas have
// their special cases there. The first two entries are also used by index in single tests.
const std::array STATIONS {
    station_at(42.25F, -83.75F, 270.0F),
    station_at(37.9462F, -75.4614F, 12.0F),
    station_at(90.0F, 0.0F, 0.0F),
    station_at(-90.0F, 123.4F, 5000.0F),
    station_at(0.0F, 180.0F, 0.0F),
    station_at(-33.9F, 18.4F, 10.0F),
};

// A copy of what one call left in the shared state. Tests keep two of them side by side, which
// would not work with references to state(), as the next run() overwrites it.
struct Outcome {
    std::int16_t status = 0;
    double longitude = UNTOUCHED;
    double latitude = UNTOUCHED;
    LookAngles look;
    double last_elevation = UNTOUCHED;
};

// The values fill LookAngles by position, one for each member the tests read. A member added to
// the struct without a value here would not start as UNTOUCHED, and a check that it was left alone
// would fail.
LookAngles untouched_look_angles()
{
    return { UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED };
}

// Propagates the elements as satellite `slot`, selected or not, at the instant, with every
// output preset to UNTOUCHED.
Outcome run(const ModelElements& e, std::int64_t instant_s, int slot, bool selected)
{
    SatelliteTable& table = state().satellites;
    table.current = static_cast<std::int16_t>(slot);
    // An unselected run needs a selection that is valid yet differs from the slot. The remainder
    // keeps it within 1 to MAX_SATELLITES: slot 3 gives 4, and the last slot wraps round to 1.
    table.selected = static_cast<std::int16_t>(selected ? slot : (slot % MAX_SATELLITES) + 1);
    // The table outlives the call, so without this preset the elevation of an earlier run in the
    // same slot would pass for a fresh result.
    table.last_elevation[static_cast<std::size_t>(slot)] = UNTOUCHED;
    state().look_angles = untouched_look_angles();
    // The elements go straight into the current set, past the table's own row for the slot. That
    // row's name is left as it is, which is why messages show "()" after a reset and why a test
    // can set a name before it calls run().
    current_elements() = e.set();
    set_clock(instant_s);
    Outcome o;
    o.status = propagate_current();
    o.look = state().look_angles;
    o.longitude = o.look.longitude;
    o.latitude = o.look.latitude;
    o.last_elevation = table.last_elevation[static_cast<std::size_t>(slot)];
    return o;
}

// Three outcomes are told apart: refused, where nothing may be written; done without look angles,
// where only longitude and latitude are; and done in full.
void expect_same_as_reference(const Outcome& o, const ReferenceResult& r)
{
    // ASSERT leaves only this function, not the test that called it. It stops here because, with
    // differing statuses, the branches below would compare the wrong things.
    ASSERT_EQ(o.status, r.status);
    if (r.status != PROPAGATION_DONE) {
        EXPECT_EQ(o.longitude, UNTOUCHED);
        EXPECT_EQ(o.latitude, UNTOUCHED);
        EXPECT_EQ(o.look.azimuth, UNTOUCHED);
        EXPECT_EQ(o.last_elevation, UNTOUCHED);
        return;
    }
    EXPECT_EQ(bits(o.longitude), bits(r.longitude));
    EXPECT_EQ(bits(o.latitude), bits(r.latitude));
    if (!r.look_angles_written) {
        EXPECT_EQ(o.look.azimuth, UNTOUCHED);
        EXPECT_EQ(o.look.elevation, UNTOUCHED);
        EXPECT_EQ(o.look.range, UNTOUCHED);
        EXPECT_EQ(o.look.altitude, UNTOUCHED);
        EXPECT_EQ(o.look.orbit_number, UNTOUCHED);
        EXPECT_EQ(o.last_elevation, UNTOUCHED);
        return;
    }
    EXPECT_EQ(bits(o.look.azimuth), bits(r.azimuth));
    EXPECT_EQ(bits(o.look.elevation), bits(r.elevation));
    EXPECT_EQ(bits(o.look.range), bits(r.range));
    EXPECT_EQ(bits(o.look.altitude), bits(r.altitude));
    EXPECT_EQ(bits(o.look.orbit_number), bits(r.orbit_number));
    // The table has to keep the very elevation that the look angles show, so both are held against
    // the same reference value.
    EXPECT_EQ(bits(o.last_elevation), bits(r.elevation));
}

class CurrentSatellite : public testing::Test {
protected:
    void SetUp() override
    {
        // Two resets are needed: a failing satellite is reported once and then kept quiet, and a
        // test that expects a message would get none if an earlier one had already reported the
        // same satellite.
        reset_state();
        forget_propagation_reports();
    }
};

// The loops make 2 x 6 x 11 x 9 x 2 x 2 = 4752 runs: slot use, stations, instants, element sets,
// selected or not, and the repeat.
TEST_F(CurrentSatellite, EveryResultHasTheBitsOfTheStepByStepComputation)
{
    // Once with a satellite slot per element set (the kept terms are reused), once with every
    // set in slot 1 (they are replaced at every call), and each case twice.
    for (const bool shared_slot : { false, true }) {
        for (const GroundStation& station : STATIONS) {
            state().station = station;
            for (const std::int64_t instant : INSTANTS_S) {
                for (std::size_t i = 0; i < ELEMENT_TABLE.size(); ++i) {
                    const NamedElements& c = ELEMENT_TABLE[i];
                    // A failure is reported at a line inside expect_same_as_reference(), which is
                    // the same for each case, so the trace has to carry the loop values.
                    SCOPED_TRACE(std::string(c.why) + " at " + std::to_string(instant)
                        + " from latitude " + std::to_string(station.latitude)
                        + (shared_slot ? ", shared slot" : ""));
                    // Satellites are numbered from 1, hence the shift: set 0 goes to slot 1 and
                    // set 8 to slot 9.
                    const int slot = shared_slot ? 1 : static_cast<int>(i) + 1;
                    for (const bool selected : { true, false }) {
                        const ReferenceResult r = reference_propagate(
                            c.elements, platform::gmtime(instant), station, selected);
                        // The second run has the same input as the first, so it shows that terms
                        // kept from the first call give the same bits as terms just computed.
                        expect_same_as_reference(run(c.elements, instant, slot, selected), r);
                        expect_same_as_reference(run(c.elements, instant, slot, selected), r);
                    }
                }
            }
        }
    }
}

TEST_F(CurrentSatellite, AChangedStationTakesEffectOnTheNextCall)
{
    const ModelElements& iss = ELEMENT_TABLE[0].elements;
    const std::int64_t instant = INSTANTS_S[0];
    state().station = STATIONS[0];
    const Outcome first = run(iss, instant, 1, true);
    // Elements, instant and slot stay the same and only the station moves, so anything kept from
    // the first call that depends on the station must be worked out again. The unequal ranges show
    // that the move matters; the comparison with the reference shows that the new values are
    // right.
    state().station.latitude = -10.0F;
    const Outcome moved = run(iss, instant, 1, true);
    EXPECT_NE(first.look.range, moved.look.range);
    expect_same_as_reference(
        moved, reference_propagate(iss, platform::gmtime(instant), state().station, true));
}

// What counts is the calendar year, not the epoch itself: 1 January 2018 also lies before the
// epoch, day 20.898, and is accepted.
TEST_F(CurrentSatellite, RefusesAnInstantInTheYearBeforeTheEpochYear)
{
    const ModelElements& iss = ELEMENT_TABLE[0].elements;
    const Outcome refused = run(iss, utc_s(2017, 12, 31, 23, 59, 59), 1, true);
    EXPECT_EQ(refused.status, PROPAGATION_REFUSED);
    EXPECT_EQ(refused.longitude, UNTOUCHED);
    EXPECT_EQ(refused.latitude, UNTOUCHED);
    EXPECT_EQ(refused.look.azimuth, UNTOUCHED);
    EXPECT_EQ(refused.look.elevation, UNTOUCHED);
    EXPECT_EQ(refused.look.range, UNTOUCHED);
    EXPECT_EQ(refused.look.altitude, UNTOUCHED);
    EXPECT_EQ(refused.look.orbit_number, UNTOUCHED);
    EXPECT_EQ(refused.last_elevation, UNTOUCHED);
    // One second later the epoch's year has begun: the orbit runs backwards from the epoch.
    const Outcome backwards = run(iss, utc_s(2018, 1, 1, 0, 0, 0), 1, true);
    EXPECT_EQ(backwards.status, PROPAGATION_DONE);
    // From day 20.898 back to day 1.0 is 19.898 days, at 15.54 revolutions a day about 309 orbits,
    // so the number comes out well below the 9561 of the epoch.
    EXPECT_LT(backwards.look.orbit_number, iss.revolution);
}

TEST_F(CurrentSatellite, LookAnglesOnlyForTheSelectedSatellite)
{
    const ModelElements& iss = ELEMENT_TABLE[0].elements;
    // Longitude and latitude are written to the shared look angles for an unselected satellite
    // too; azimuth, elevation and the rest are not, and neither is its last elevation.
    const Outcome other = run(iss, INSTANTS_S[0], 3, false);
    EXPECT_EQ(other.status, PROPAGATION_DONE);
    EXPECT_NE(other.longitude, UNTOUCHED);
    EXPECT_EQ(other.look.elevation, UNTOUCHED);
    EXPECT_EQ(other.last_elevation, UNTOUCHED);
    const Outcome selected = run(iss, INSTANTS_S[0], 3, true);
    EXPECT_EQ(selected.last_elevation, selected.look.elevation);
    // A number equal to its own floor is whole: the orbit number is kept as a double but carries
    // no fraction.
    EXPECT_EQ(selected.look.orbit_number, std::floor(selected.look.orbit_number));
}

TEST_F(CurrentSatellite, ResultsStayInTheirRanges)
{
    state().station = STATIONS[1];
    for (std::size_t i = 0; i < ELEMENT_TABLE.size(); ++i) {
        SCOPED_TRACE(ELEMENT_TABLE[i].why);
        // Two days in steps of 97 s make 1782 instants per set, about 57 in each orbit of the
        // space station. As 97 does not divide a minute, an hour or a day, the samples keep
        // falling on different seconds.
        for (std::int64_t t = INSTANTS_S[0]; t < INSTANTS_S[0] + 2 * 86400; t += 97) {
            const Outcome o = run(ELEMENT_TABLE[i].elements, t, static_cast<int>(i) + 1, true);
            // Year 56 means 2056, which has not begun in January 2018, so refusal is the right
            // result for this set at each instant.
            if (ELEMENT_TABLE[i].elements.epoch_year == 56) {
                ASSERT_EQ(o.status, PROPAGATION_REFUSED);
                continue;
            }
            ASSERT_EQ(o.status, PROPAGATION_DONE);
            // The ends differ on purpose: longitude includes 180 but not -180, and azimuth
            // includes 0 but not 360, so each direction has a single value. ASSERT ends the test
            // at the first bad instant instead of repeating the failure for the rest.
            ASSERT_GT(o.longitude, -180.0);
            ASSERT_LE(o.longitude, 180.0);
            ASSERT_GE(o.latitude, -90.0);
            ASSERT_LE(o.latitude, 90.0);
            ASSERT_GE(o.look.azimuth, 0.0);
            ASSERT_LT(o.look.azimuth, 360.0);
            ASSERT_GE(o.look.elevation, -90.0);
            ASSERT_LE(o.look.elevation, 90.0);
        }
    }
}

TEST_F(CurrentSatellite, OverThePoleTheLatitudeIsNinetyDegrees)
{
    // radians / DEG would give 90.0000001 here, DEG being a little below pi/180.
    const NamedElements& pole = ELEMENT_TABLE[8];
    // The set is picked by position, so this stops the test if the table is reordered. Its epoch,
    // day 21.0, is the instant used below: no time has passed, and 90 degrees along a circular
    // orbit of inclination 90 is its northernmost point.
    ASSERT_EQ(std::string(pole.why), "over the pole on 21 January 2018");
    const Outcome o = run(pole.elements, INSTANTS_S[0], 1, true);
    ASSERT_EQ(o.status, PROPAGATION_DONE);
    EXPECT_EQ(o.latitude, 90.0);
}

// A geostationary satellite over the given longitude at INSTANTS_S[0].
ModelElements geostationary_over(double longitude_deg)
{
    // The epoch is the instant itself, so no motion enters, and 1.0027379093 revolutions per day
    // is the rate at which the Earth turns against the stars.
    ModelElements e { 0, 18, 21.0, 0.0, 0.0, 0.0, 1.0027379093, 0.0, 0.0 };
    const double lon
        = propagate(e.set(), platform::gmtime(INSTANTS_S[0]), nullptr).angles.longitude;
    // On a circular equatorial orbit a degree of mean anomaly is a degree of longitude, so one
    // trial at anomaly 0 gives the shift. If the trial lands at 40 and -75 is wanted, the anomaly
    // becomes -115; it is not brought back into 0 to 360.
    e.mean_anomaly = longitude_deg - lon;
    return e;
}

// The shorter way round between two directions, from 0 to 180. For 359.995 and 0 the plain
// difference is 359.995, but the result is 0.005; fmod() first drops whole turns.
double angle_between_deg(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST_F(CurrentSatellite, AzimuthOfAGeostationarySatelliteInEachDirection)
{
    struct Case {
        const char* why;
        float station_latitude;
        double satellite_east_of_station_deg;
        double azimuth_deg;
    };
    // Azimuth runs clockwise from north. On the station's own meridian the satellite stands over
    // the equator, so it is south of a northern station and north of a southern one. An offset of
    // 30 degrees along the equator still leaves it above the horizon, as the elevation check
    // needs.
    const std::array cases {
        Case { "due south of a northern station", 40.0F, 0.0, 180.0 },
        Case { "due north of a southern station", -40.0F, 0.0, 0.0 },
        Case { "due east of an equatorial station", 0.0F, 30.0, 90.0 },
        Case { "due west of an equatorial station", 0.0F, -30.0, 270.0 },
    };
    const float station_longitude = -75.0F;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ModelElements e = geostationary_over(
            static_cast<double>(station_longitude) + c.satellite_east_of_station_deg);
        state().station = station_at(c.station_latitude, station_longitude, 0.0F);
        const Outcome o = run(e, INSTANTS_S[0], 1, true);
        ASSERT_EQ(o.status, PROPAGATION_DONE);
        EXPECT_NEAR(o.latitude, 0.0, 1e-9);
        // A plain difference would fail for due north, where a tiny error may turn 0 into nearly
        // 360.
        EXPECT_LT(angle_between_deg(o.look.azimuth, c.azimuth_deg), HUNDREDTH_DEG);
        EXPECT_GT(o.look.elevation, 0.0);
        // The difference is 35785.74 km, the height of a geostationary orbit above the equator.
        EXPECT_NEAR(o.look.altitude, 42163.9 - 6378.16, 1.0);
    }
}

TEST_F(CurrentSatellite, OverTheStationTheElevationIsNinetyDegrees)
{
    const float station_longitude = 10.0F;
    const ModelElements e = geostationary_over(static_cast<double>(station_longitude));
    state().station = station_at(0.0F, station_longitude, 0.0F);
    const Outcome o = run(e, INSTANTS_S[0], 1, true);
    ASSERT_EQ(o.status, PROPAGATION_DONE);
    // Straight overhead, rounding may cost a little, so the lower bound is loose while the upper
    // one is strict. The azimuth is not checked, because it has no meaning at the zenith; the
    // range, however, must equal the height.
    EXPECT_GT(o.look.elevation, 89.99);
    EXPECT_LE(o.look.elevation, 90.0);
    EXPECT_NEAR(o.look.range, 42163.9 - 6378.16, 1.0);
}

TEST_F(CurrentSatellite, StationsAtThePolesGiveFiniteLookAngles)
{
    // 90 DEG falls just short of pi/2, so the station's geocentric latitude stays finite.
    for (const float latitude : { 90.0F, -90.0F }) {
        SCOPED_TRACE(latitude);
        state().station = station_at(latitude, 0.0F, 0.0F);
        const Outcome o = run(ELEMENT_TABLE[1].elements, INSTANTS_S[0], 1, true);
        ASSERT_EQ(o.status, PROPAGATION_DONE);
        // The comparison with the reference covers polar stations too, but it would accept a NaN
        // that both sides share. These checks would not.
        EXPECT_TRUE(std::isfinite(o.look.azimuth));
        EXPECT_TRUE(std::isfinite(o.look.elevation));
        EXPECT_TRUE(std::isfinite(o.look.range));
    }
}

TEST_F(CurrentSatellite, ACorruptElementSetIsReportedOnceAndRefused)
{
    ModelElements bad = ELEMENT_TABLE[0].elements;
    // A NaN passes through arithmetic without an error, so it has to be caught by looking at the
    // results.
    bad.inclination = std::numeric_limits<double>::quiet_NaN();
    // One capture spans both runs, so a second report would show up in the same text.
    testing::internal::CaptureStderr();
    const Outcome first = run(bad, INSTANTS_S[0], 2, true);
    const Outcome second = run(bad, INSTANTS_S[0], 2, true);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first.status, PROPAGATION_REFUSED);
    EXPECT_EQ(second.status, PROPAGATION_REFUSED);
    EXPECT_EQ(first.longitude, UNTOUCHED);
    EXPECT_EQ(first.look.elevation, UNTOUCHED);
    // Position 0 means that the output begins with this text. The search for a second "long yy"
    // further down starts one past the first and must find nothing.
    EXPECT_EQ(messages.find("Satellite 2 (): its element set gives no position; its position is "
                            "not computed.\nlong yy = nan, xx = nan\n"),
        0U)
        << messages;
    EXPECT_NE(messages.find("c[2][1] = nan\n"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("long yy", messages.find("long yy") + 1), std::string::npos)
        << "reported once: " << messages;

    forget_propagation_reports();
    testing::internal::CaptureStderr();
    run(bad, INSTANTS_S[0], 2, true);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << "reported again after a reload";
}

TEST_F(CurrentSatellite, ACorruptStationRefusesTheSelectedSatellite)
{
    state().station.latitude = std::numeric_limits<float>::quiet_NaN();
    testing::internal::CaptureStderr();
    const Outcome selected = run(ELEMENT_TABLE[0].elements, INSTANTS_S[0], 1, true);
    // The station is needed for look angles only, so an unselected satellite is still computed
    // with the same bad station. The exact comparison below also shows that nothing was printed
    // about satellite 2.
    const Outcome other = run(ELEMENT_TABLE[1].elements, INSTANTS_S[0], 2, false);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(selected.status, PROPAGATION_REFUSED);
    EXPECT_EQ(other.status, PROPAGATION_DONE);
    EXPECT_EQ(messages,
        "Satellite 1 (): its element set gives no position; its position is not computed.\n"
        "e9, s5 = nan, c5 = nan\n");
}

TEST_F(CurrentSatellite, MeanMotionThatIsNotPositiveIsRefusedAndNamed)
{
    struct Case {
        const char* why;
        double mean_motion;
        const char* message;
    };
    const std::array cases {
        Case { "zero would divide by zero", 0.0,
            "Satellite 3 (DEAD SAT): mean motion 0.000000 revolutions per day is not positive; "
            "its position is not computed.\n" },
        Case { "negative", -1.5,
            "Satellite 3 (DEAD SAT): mean motion -1.500000 revolutions per day is not positive; "
            "its position is not computed.\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both cases use slot 3, and the fixture clears the reports just once per test; without
        // this line the second case would print nothing.
        forget_propagation_reports();
        state().satellites.elements[3].name = "DEAD SAT";
        ModelElements e = ELEMENT_TABLE[0].elements;
        e.mean_motion = c.mean_motion;
        testing::internal::CaptureStderr();
        const Outcome first = run(e, INSTANTS_S[0], 3, true);
        // This run is unselected, so it shows that the refusal does not depend on look angles
        // being wanted. Since the captured text must equal a single message, it also shows that
        // the report is not repeated.
        const Outcome second = run(e, INSTANTS_S[0], 3, false);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(first.status, PROPAGATION_REFUSED);
        EXPECT_EQ(second.status, PROPAGATION_REFUSED);
        EXPECT_EQ(first.longitude, UNTOUCHED);
        EXPECT_EQ(first.look.range, UNTOUCHED);
    }
}

TEST_F(CurrentSatellite, ANameWithControlCharactersIsReportedPrintably)
{
    // Escape followed by "[2J" clears the screen on many terminals, and \a rings the bell. Each
    // control character becomes one question mark, while the printable "[2J" stays.
    state().satellites.elements[1].name = "EVIL\x1b[2J\a";
    ModelElements e = ELEMENT_TABLE[0].elements;
    e.mean_motion = 0.0;
    testing::internal::CaptureStderr();
    run(e, INSTANTS_S[0], 1, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "Satellite 1 (EVIL?[2J?): mean motion 0.000000 revolutions per day is not positive; "
        "its position is not computed.\n");
}

TEST_F(CurrentSatellite, AnEccentricityOfOneOrMoreIsRefused)
{
    ModelElements e = ELEMENT_TABLE[0].elements;
    // An ellipse needs an eccentricity below 1. Here 1 - 1.5 x 1.5 = -1.25, the value that the
    // message shows.
    e.eccentricity = 1.5;
    testing::internal::CaptureStderr();
    const Outcome o = run(e, INSTANTS_S[0], 1, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "Satellite 1 (): its element set gives no position; its position is not computed.\n"
        "e1 e2 = -1.250000\n");
    EXPECT_EQ(o.status, PROPAGATION_REFUSED);
    EXPECT_EQ(o.latitude, UNTOUCHED);
}

// Unlike run(), this goes the whole way from a table row through load_current_elements(). The row
// repeats the first set of ELEMENT_TABLE, so the reference can be computed from that one.
TEST_F(CurrentSatellite, PropagateCurrentUsesTheLoadedElementsAndTheInstant)
{
    SatelliteTable& table = state().satellites;
    table.count = 2;
    table.elements[2].revolution = 9561;
    table.elements[2].epoch_year = 18;
    table.elements[2].epoch_day = 20.89808844;
    table.elements[2].inclination = 51.6424;
    table.elements[2].eccentricity = 0.0003646;
    table.elements[2].mean_anomaly = 39.5332;
    table.elements[2].mean_motion = 15.5419008;
    table.elements[2].raan = 32.9776;
    table.elements[2].arg_perigee = 28.7227;
    table.current = 2;
    table.selected = 2;
    set_clock(INSTANTS_S[2]);
    // The row must be filled before this call, and the clock and selection set before
    // propagate_current().
    load_current_elements(2);
    ASSERT_EQ(propagate_current(), PROPAGATION_DONE);
    const ReferenceResult r = reference_propagate(
        ELEMENT_TABLE[0].elements, platform::gmtime(INSTANTS_S[2]), state().station, true);
    EXPECT_EQ(bits(state().look_angles.longitude), bits(r.longitude));
    EXPECT_EQ(bits(state().look_angles.latitude), bits(r.latitude));
    EXPECT_EQ(bits(state().look_angles.azimuth), bits(r.azimuth));
    EXPECT_EQ(bits(table.last_elevation[2]), bits(r.elevation));
}

} // namespace
