/*
 * Tests the scan through the satellite list: the range rule, a single scan_step with its beeps and
 * its wrap to the first satellite, and the two toggles with what they draw. Nearly everything
 * passes through the one shared object behind state(), so the fixture sets the clock, three
 * element sets and the selection again before a test changes them. The station is placed by
 * running the propagation itself, which keeps stored tables of angles out of the tests. Drawing is
 * checked by reading pixels back, as a whole screen against a reference picture or as colours
 * inside a rectangle.
 */
#include "map/satellite_view.h"
#include "map/scan.h"
#include "orbit/propagation.h"
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/input/clock.h"
#include "screen/data_panel.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"
#include "support/tracking_screen_fixture.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Above the 60 degree limit of is_in_range, so only the elevation decides; with 51.6 a satellite
// is out of range at any elevation.
constexpr double POLAR_INCLINATION_DEG = 98.7;
constexpr double ISS_INCLINATION_DEG = 51.6;

// A low orbit whose epoch is a few hours before the fixture's clock (2023, day 318.93).
ElementSet low_orbit(double inclination_deg)
{
    ElementSet e;
    e.name = "TEST";
    e.epoch_year = 23;
    // Day 318.75 is 18:00, so the clock at 318.93 is about 4.3 hours later, some two and a half
    // revolutions at 14.2 a day.
    e.epoch_day = 318.75;
    e.inclination = inclination_deg;
    e.raan = 100.0;
    e.eccentricity = 0.001;
    e.arg_perigee = 90.0;
    e.mean_anomaly = 0.0;
    e.mean_motion = 14.2;
    e.revolution = 1000;
    e.frequency = 145.8;
    return e;
}

SatelliteView& view(int satellite)
{
    // Satellites are numbered from 1. A negative number turns into a huge index in the cast, and
    // at() throws for it.
    return state().satellites.view.at(static_cast<std::size_t>(satellite));
}

enum class StationPlace { NEAR_SUB_POINT, ANTIPODE };

// Puts the station one degree from satellite i's sub-satellite point (the satellite high in
// its sky) or on the far side of the Earth.
void place_station(int satellite, StationPlace place)
{
    SatelliteTable& satellites = state().satellites;
    // propagate_current takes no argument and works on the current satellite, so that number is
    // borrowed here and put back before the test looks at it.
    const std::int16_t previous = satellites.current;
    satellites.current = static_cast<std::int16_t>(satellite);
    load_current_elements(satellite);
    propagate_current();
    satellites.current = previous;
    const double lat = state().look_angles.latitude;
    const double lon = state().look_angles.longitude;
    GroundStation& station = state().station;
    if (place == StationPlace::NEAR_SUB_POINT) {
        // The degree goes towards the equator, so the latitude cannot pass a pole: 81 gives 80,
        // -81 gives -80.
        station.latitude = static_cast<float>(lat > 0.0 ? lat - 1.0 : lat + 1.0);
        station.longitude = static_cast<float>(lon);
    } else {
        station.latitude = static_cast<float>(-lat);
        // Half a turn in the direction that keeps the longitude within -180 to 180: 100 gives -80,
        // -30 gives 150.
        station.longitude = static_cast<float>(lon > 0.0 ? lon - 180.0 : lon + 180.0);
    }
}

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_tracking_screen(GraphicsMode::FULL);
        SharedState& s = state();
        s.time_base.now = FIXTURE_CLOCK_S;
        // Both forms of the time come from the same constant, so they cannot disagree.
        s.time_base.now_utc = platform::gmtime(FIXTURE_CLOCK_S);
        s.satellites.count = 3;
        for (std::size_t i = 1; i <= 3; ++i)
            s.satellites.elements[i] = low_orbit(POLAR_INCLINATION_DEG);
        s.satellites.selected = 1;
        s.satellites.current = 1;
        allocate_marker_buffers();
        draw_satellite_list();
    }
};

TEST(InRange, BothBoundsAreStrict)
{
    struct Case {
        const char* why;
        double elevation, inclination;
        bool in_range;
    };
    // Both conditions must hold, elevation above -2 and inclination above 60. Those two limits are
    // exact in a double, so the equality cases really test the strict comparison.
    const std::array<Case, 7> cases { {
        { "just above both bounds", -1.99, 60.01, true },
        { "high in a polar orbit", 45.0, POLAR_INCLINATION_DEG, true },
        { "elevation exactly -2", -2.0, POLAR_INCLINATION_DEG, false },
        { "inclination exactly 60", 10.0, 60.0, false },
        { "10 degrees up in the station's orbit inclination", 10.0, ISS_INCLINATION_DEG, false },
        { "never computed while selected", -9.0, POLAR_INCLINATION_DEG, false },
        { "both below", -30.0, 20.0, false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        reset_state();
        state().satellites.last_elevation[4] = c.elevation;
        state().satellites.elements[4].inclination = c.inclination;
        EXPECT_EQ(is_in_range(4), c.in_range);
    }
}

TEST_F(ScanTest, StepBeepsThreeTimesForAnInRangeSatelliteWithTheAlarmArmed)
{
    struct Case {
        const char* why;
        double inclination;
        StationPlace place;
        bool alarm_on;
        long beeps;
    };
    const std::array<Case, 5> cases { {
        { "in range, alarm armed", POLAR_INCLINATION_DEG, StationPlace::NEAR_SUB_POINT, true, 3 },
        { "in range, alarm off", POLAR_INCLINATION_DEG, StationPlace::NEAR_SUB_POINT, false, 0 },
        { "overhead but inclined 51.6", ISS_INCLINATION_DEG, StationPlace::NEAR_SUB_POINT, true,
            0 },
        { "overhead but inclined exactly 60", 60.0, StationPlace::NEAR_SUB_POINT, true, 0 },
        { "below the horizon", POLAR_INCLINATION_DEG, StationPlace::ANTIPODE, true, 0 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Starts each case again from satellite 1. Without it the selection left at 2 by the last
        // case would make the next step go to 3.
        SetUp();
        state().satellites.elements[2] = low_orbit(c.inclination);
        // Has to follow the new elements, because the place is worked out from them.
        place_station(2, c.place);
        state().flags.alarm_on = c.alarm_on;
        // The counter keeps running across cases, so only the difference belongs to this step.
        const long beeps_before = platform::beep_count();
        scan_step();
        EXPECT_EQ(state().satellites.selected, 2);
        EXPECT_EQ(state().satellites.current, 2);
        const double elevation = state().satellites.last_elevation[2];
        // Guards the placement, so that a case expecting no beep cannot pass for the wrong reason.
        // At 14.2 revolutions a day the orbit is some 800 km up and one degree is 111 km on the
        // ground, which gives about 80 degrees.
        if (c.place == StationPlace::NEAR_SUB_POINT) {
            EXPECT_GT(elevation, 60.0) << "the station is not under the satellite";
        } else {
            EXPECT_LT(elevation, -60.0) << "the station is not on the far side";
        }
        EXPECT_EQ(platform::beep_count() - beeps_before, c.beeps);
    }
}

TEST_F(ScanTest, StepWrapsFromTheLastSatelliteToTheFirst)
{
    state().satellites.selected = 3;
    // Both values are set to what the step must change, so a step that only moved the selection
    // would fail.
    view(1).track_started = true;
    view(1).px = 0;
    scan_step();
    EXPECT_EQ(state().satellites.selected, 1);
    EXPECT_EQ(state().satellites.current, 1);
    EXPECT_FALSE(view(1).track_started);
    EXPECT_NE(view(1).px, 0) << "the new selection was not computed";
    EXPECT_NE(state().satellites.last_elevation[1], -9.0);
}

// The step wraps from 1 to 1 and still counts as a fresh selection: three beeps twice make 6.
TEST_F(ScanTest, ASingleSatelliteInRangeBeepsAtEveryStep)
{
    state().satellites.count = 1;
    place_station(1, StationPlace::NEAR_SUB_POINT);
    state().flags.alarm_on = true;
    const long beeps_before = platform::beep_count();
    scan_step();
    scan_step();
    EXPECT_EQ(state().satellites.selected, 1);
    EXPECT_EQ(platform::beep_count() - beeps_before, 6);
}

// The screen with only the alarm text drawn where the indicator puts it.
std::vector<std::uint8_t> screen_with_alarm_text(const char* text)
{
    const ListBox& box = state().list_box;
    // The whole screen is compared later, so font, alignment, colour and position must match the
    // indicator's to the pixel.
    cleardevice();
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(CYAN);
    outtextxy(box.left + 5, box.bottom + 60, text);
    return screen_pixels();
}

TEST_F(ScanTest, AlarmKeyWithScanOffShowsTheStateWithoutTheBox)
{
    const std::vector<std::uint8_t> armed = screen_with_alarm_text("ALARM:  ON");
    const std::vector<std::uint8_t> disarmed = screen_with_alarm_text("ALARM: OFF");
    // If the text drew nothing, both pictures would be equal and the comparisons below would prove
    // little.
    ASSERT_NE(armed, disarmed);
    cleardevice();
    toggle_alarm();
    EXPECT_TRUE(state().flags.alarm_on);
    EXPECT_FALSE(state().flags.scan_on);
    EXPECT_EQ(screen_pixels(), armed);
    // The screen is not cleared in between, so this press must itself remove the old text for the
    // picture to match.
    toggle_alarm();
    EXPECT_FALSE(state().flags.alarm_on);
    EXPECT_EQ(screen_pixels(), disarmed);
}

TEST_F(ScanTest, ScanKeyArmsTheAlarmAndTheSecondPressPutsEverythingBack)
{
    const ListBox& box = state().list_box;
    // The text is centred on bottom + 60, the middle of this rectangle.
    const int box_top = box.bottom + 50;
    const int box_bottom = box.bottom + 70;
    // Not the first satellite, so that the return to 1 after the second press can be seen.
    state().satellites.selected = 2;
    // Start colours that differ from those expected after the press.
    state().colors.key_color = RED;
    state().colors.label_color = MAGENTA;

    toggle_scan();
    EXPECT_TRUE(state().flags.scan_on);
    EXPECT_TRUE(state().flags.alarm_on);
    EXPECT_EQ(state().satellites.selected, 2) << "the first step comes with the next cycle";
    EXPECT_EQ(state().colors.key_color, LIGHTRED);
    EXPECT_EQ(state().colors.label_color, LIGHTCYAN);
    EXPECT_EQ(getpixel(box.left, box_top), YELLOW);
    EXPECT_EQ(getpixel(box.right, box_bottom), YELLOW);
    EXPECT_GT(pixels_of_color(box.left, box_top, box.right, box_bottom, CYAN), 0);

    view(1).track_started = true;
    toggle_scan();
    EXPECT_FALSE(state().flags.scan_on);
    EXPECT_FALSE(state().flags.alarm_on);
    EXPECT_EQ(state().satellites.selected, 1);
    EXPECT_EQ(state().satellites.current, 1);
    EXPECT_FALSE(view(1).track_started);
    EXPECT_EQ(pixels_of_color(box.left, box_top, box.right, box_bottom, YELLOW), 0);
    EXPECT_EQ(pixels_of_color(box.left, box_top, box.right, box_bottom, CYAN), 0);
}

} // namespace
