// Time stepping (Ctrl-F4) as a user sees it: run headless on the shipped sample data from the
// sample instant, 12:00:00 GMT. Each stepping cycle lasts 250 ms of the virtual clock, and a
// cycle that finds a key waiting when it starts ends as soon as it has read it, so keys typed at
// one instant are read by cycles of no length; the clock texts below are counted from that.

#include "e2e/sample_run.h"
#include "e2e/small_text.h"
#include "platform/graphics/colors.h"
#include "support/screen_geometry.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr TextSpot STEP_INDICATOR { 575, 5, 573, 3, 639, 18 };
constexpr int INDICATOR_COLOR = LIGHTGREEN;
constexpr int CLOCK_COLOR = YELLOW;
constexpr int VALUES_COLOR = YELLOW;
// The panel's values left of the clock on the value row.
constexpr int VALUES_LEFT = 40;
constexpr int VALUES_RIGHT = 510;
const int VALUE_ROW_TOP = panel_value_row_top(tracking_map_window());
constexpr int VALUE_ROW_BOTTOM = FULL_SCREEN_MAX_Y;
// The map window at 640x480, corners included.
const MapWindow WINDOW = tracking_map_window();
const int WINDOW_LEFT = WINDOW.origin_x;
const int WINDOW_TOP = WINDOW.origin_y;
const int WINDOW_RIGHT = WINDOW.origin_x + WINDOW.width;
const int WINDOW_BOTTOM = WINDOW.origin_y + WINDOW.height;
// The area of the stored images, above the panel's station row.
const MapImageArea MAP_AREA = tracking_map_image_area();
const int MAP_AREA_LEFT = MAP_AREA.left;
const int MAP_AREA_TOP = MAP_AREA.top;
const int MAP_AREA_RIGHT = MAP_AREA.right;
const int MAP_AREA_BOTTOM = MAP_AREA.bottom - 1;
constexpr int MENU_BAR_BOTTOM = 21;
// The satellite list at 640x480 inside its border: rows a row height apart below its top, text
// centred on them.
const ListBox LIST = tracking_list_box(MAX_SATELLITES);
const int LIST_LEFT = list_inside_columns(LIST).left;
const int LIST_RIGHT = list_inside_columns(LIST).right;
const int LIST_TOP = LIST.top;
const int LIST_ROW_HEIGHT = tracking_list_row_height();
constexpr int LIST_ROW_HALF_PX = 6;
constexpr int SELECTED_ROW_COLOR = LIGHTRED;
// Only the selected satellite's tracking marker is filled light cyan.
constexpr int SELECTED_FILL_COLOR = LIGHTCYAN;
constexpr int MARKER_FILL_MIN_PX = 60;
constexpr int MARKER_HALF_BOX_PX = 8;
constexpr int NUMBER_COLOR = YELLOW;
constexpr int MARKER_FILL_COLOR = BLACK;

int list_row_pixels(const PngImage& shot, int row, int color)
{
    const int y = LIST_TOP + row * LIST_ROW_HEIGHT;
    return count_color(
        shot, LIST_LEFT, y - LIST_ROW_HALF_PX, LIST_RIGHT, y + LIST_ROW_HALF_PX, color);
}

int values_shown(const PngImage& shot)
{
    return count_color(
        shot, VALUES_LEFT, VALUE_ROW_TOP, VALUES_RIGHT, VALUE_ROW_BOTTOM, VALUES_COLOR);
}

int cyan_in_window(const PngImage& shot)
{
    return count_color(
        shot, WINDOW_LEFT, WINDOW_TOP, WINDOW_RIGHT, WINDOW_BOTTOM, SELECTED_FILL_COLOR);
}

TEST(TimeStepping, StepKeysSetTheIndicatorAndEachCycleMovesTheClockByTheStep)
{
    struct Case {
        const char* why;
        const char* keys;
        const char* indicator;
        const char* first_gmt; // the cycle under way 0.375 s after the last key
        const char* second_gmt; // the cycle after it
    };
    const std::array<Case, 4> cases { {
        { "on entry the step is 0 and every cycle shows the entry instant", "", "   0 min",
            "12:00:00", "12:00:00" },
        // The cycles reading the keys moved the clock 60 + 120 + 180 + 120 s; the next one 120.
        { "three + and one - give 2 min", "\"+++-\"", "   2 min", "12:10:00", "12:12:00" },
        // 60 s and 360 s while reading, then 360 s.
        { "a digit adds its minutes: 1 then 5 give 6 min", "\"15\"", "   6 min", "12:13:00",
            "12:19:00" },
        { "- from 0 gives -1 min and the clock runs backwards", "\"-\"", "  -1 min", "11:58:00",
            "11:57:00" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        const ProgramResult result = run.run(std::string("C-F4 ") + c.keys
            + " wait:0.375 snap:first.png wait:0.25 snap:second.png Esc End");
        ASSERT_EQ(result.status, 0) << result.err;
        const PngImage first = run.snap("first.png");
        const PngImage second = run.snap("second.png");
        EXPECT_TRUE(shows_text(first, STEP_INDICATOR, c.indicator, INDICATOR_COLOR));
        EXPECT_TRUE(shows_text(second, STEP_INDICATOR, c.indicator, INDICATOR_COLOR));
        EXPECT_TRUE(shows_text(first, GMT_CLOCK, c.first_gmt, CLOCK_COLOR));
        EXPECT_TRUE(shows_text(second, GMT_CLOCK, c.second_gmt, CLOCK_COLOR));
        if (std::string(c.first_gmt) != c.second_gmt) {
            EXPECT_FALSE(shows_text(first, GMT_CLOCK, c.second_gmt, CLOCK_COLOR));
        }
    }
}

TEST(TimeStepping, SteppingMarkersAreBlackWithYellowNumbersAndNoneIsSelected)
{
    // At step 0 the mode shows the instant the tracking screen shows, so the two pictures
    // differ inside the map window only where the selected satellite's tracking marker is.
    SampleRun tracking;
    ASSERT_EQ(tracking.run("wait:0.5 snap:tracking.png End").status, 0);
    SampleRun stepping;
    ASSERT_EQ(stepping.run("C-F4 wait:0.125 snap:stepping.png Esc End").status, 0);
    const PngImage tracked = tracking.snap("tracking.png");
    const PngImage stepped = stepping.snap("stepping.png");

    ASSERT_GT(cyan_in_window(tracked), MARKER_FILL_MIN_PX);
    EXPECT_EQ(cyan_in_window(stepped), 0);

    int left = WINDOW_RIGHT, top = WINDOW_BOTTOM, right = WINDOW_LEFT, bottom = WINDOW_TOP;
    for (int y = WINDOW_TOP; y <= WINDOW_BOTTOM; ++y)
        for (int x = WINDOW_LEFT; x <= WINDOW_RIGHT; ++x)
            if (tracked.at(x, y) == SELECTED_FILL_COLOR) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    const int centre_x = (left + right) / 2;
    const int centre_y = (top + bottom) / 2;
    // Elsewhere the markers have the same rims and numbers; only their black fill may reach
    // other parts of a circle split by rim-coloured coastline or track pixels, since the
    // stepping fill starts at the centre.
    int not_fill = 0;
    for (int y = WINDOW_TOP; y <= WINDOW_BOTTOM; ++y)
        for (int x = WINDOW_LEFT; x <= WINDOW_RIGHT; ++x) {
            const bool in_box = std::abs(x - centre_x) <= MARKER_HALF_BOX_PX
                && std::abs(y - centre_y) <= MARKER_HALF_BOX_PX;
            const int a = tracked.at(x, y);
            const int b = stepped.at(x, y);
            if (!in_box && a != b && a != MARKER_FILL_COLOR && b != MARKER_FILL_COLOR)
                ++not_fill;
        }
    EXPECT_EQ(not_fill, 0);
    const auto yellow_in_box = [&](const PngImage& shot) {
        return count_color(shot, centre_x - MARKER_HALF_BOX_PX, centre_y - MARKER_HALF_BOX_PX,
            centre_x + MARKER_HALF_BOX_PX, centre_y + MARKER_HALF_BOX_PX, NUMBER_COLOR);
    };
    EXPECT_GT(yellow_in_box(stepped), yellow_in_box(tracked)) << "satellite 1's number in yellow";
}

TEST(TimeStepping, AMarkerTakenAwayLeavesTheMapAsItWas)
{
    // One satellite stepped 9 minutes a cycle for 20 cycles: the map area differs from the
    // stored world picture only in the marker's box and at the single track point start-up
    // plotted. A marker put back at the wrong place would leave a trail.
    SampleRun run;
    const std::string first_record = [] {
        const std::string all = sample_file("tarv.dat");
        std::size_t end = 0;
        for (int line = 0; line < 4; ++line)
            end = all.find('\n', end) + 1;
        return all.substr(0, end);
    }();
    run.dir().write("tarv.dat", first_record);
    ASSERT_EQ(run.run("C-F4 \"9\" wait:5.125 snap:later.png Esc End").status, 0);
    const PngImage later = run.snap("later.png");
    const PngImage world = golden("world.png");
    long sum_x = 0;
    long sum_y = 0;
    int differing = 0;
    for (int y = WINDOW_TOP; y <= WINDOW_BOTTOM; ++y)
        for (int x = WINDOW_LEFT; x <= WINDOW_RIGHT; ++x)
            if (later.at(x, y) != world.at(x, y)) {
                sum_x += x;
                sum_y += y;
                ++differing;
            }
    ASSERT_GT(differing, MARKER_FILL_MIN_PX / 2) << "the marker is on show";
    const auto centre_x = static_cast<int>(sum_x / differing);
    const auto centre_y = static_cast<int>(sum_y / differing);
    // The average may lie a pixel off the centre: the number is not symmetric.
    constexpr int BOX_WITH_SLACK_PX = MARKER_HALF_BOX_PX + 1;
    int outside = 0;
    for (int y = MAP_AREA_TOP; y <= MAP_AREA_BOTTOM; ++y)
        for (int x = MAP_AREA_LEFT; x <= MAP_AREA_RIGHT; ++x)
            if (later.at(x, y) != world.at(x, y)
                && (std::abs(x - centre_x) > BOX_WITH_SLACK_PX
                    || std::abs(y - centre_y) > BOX_WITH_SLACK_PX))
                ++outside;
    EXPECT_LE(outside, 1) << "only the start-up track point";
}

TEST(TimeStepping, APauseShowsSatelliteOneAndTheSecondKeyActsAsADigit)
{
    struct Case {
        const char* why;
        const char* keys; // the two that end the pause
        const char* indicator;
        const char* gmt; // 0.375 s after the pause
    };
    const std::array<Case, 3> cases { {
        // Two cycles of 3 minutes after the pause.
        { "the first key is dropped, a digit after it adds to the step", "\"x\" wait:0.5 \"3\"",
            "   3 min", "12:06:00" },
        { "a digit as the first key is dropped", "\"3\" wait:0.5 \"x\"", "   0 min", "12:00:00" },
        { "an Esc that ends a pause does not leave", "\"x\" wait:0.5 Esc", "   0 min", "12:00:00" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        const ProgramResult result = run.run(std::string("C-F4 wait:0.1 Space wait:0.5 ")
            + "snap:paused.png " + c.keys + " wait:0.375 snap:after.png Esc End");
        ASSERT_EQ(result.status, 0) << result.err;
        const PngImage paused = run.snap("paused.png");
        const PngImage after = run.snap("after.png");
        EXPECT_GT(cyan_in_window(paused), MARKER_FILL_MIN_PX) << "satellite 1 selected";
        EXPECT_GT(list_row_pixels(paused, 1, SELECTED_ROW_COLOR), 0);
        EXPECT_GT(values_shown(paused), 0) << "satellite 1's values";
        EXPECT_TRUE(shows_text(paused, GMT_CLOCK, "12:00:00", CLOCK_COLOR));
        EXPECT_EQ(cyan_in_window(after), 0) << "stepping again";
        EXPECT_EQ(values_shown(after), 0);
        EXPECT_TRUE(shows_text(after, STEP_INDICATOR, c.indicator, INDICATOR_COLOR));
        EXPECT_TRUE(shows_text(after, GMT_CLOCK, c.gmt, CLOCK_COLOR));
    }
}

TEST(TimeStepping, ShowPositionsCyclesThroughTheSatellitesThenHoldsOneUntilEscAtStepZero)
{
    // "5" is read at 0.1 s and its cycle and the next move the clock 5 minutes each; "?" at
    // 0.4 s sets the step to 0 and shows satellite 1, 2, 3 ... for 250 ms each; the key at 1.5 s
    // stops at the fifth; a byte other than Esc is dropped.
    SampleRun run;
    const ProgramResult result = run.run("C-F4 wait:0.1 \"5\" wait:0.3 \"?\" wait:0.6 "
                                         "snap:cycling.png wait:0.5 \"x\" wait:0.5 snap:held.png "
                                         "\"1\" wait:0.2 snap:still.png Esc wait:0.375 "
                                         "snap:after.png wait:0.25 snap:later.png Esc End");
    ASSERT_EQ(result.status, 0) << result.err;
    struct Shown {
        const char* why;
        const char* snap;
        int satellite;
    };
    const std::array<Shown, 3> shown { {
        { "the third 250 ms of the cycling", "cycling.png", 3 },
        { "held where the key stopped it", "held.png", 5 },
        { "a key other than Esc changes nothing", "still.png", 5 },
    } };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.why);
        const PngImage shot = run.snap(s.snap);
        for (int row = 1; row <= 12; ++row)
            EXPECT_EQ(list_row_pixels(shot, row, SELECTED_ROW_COLOR) > 0, row == s.satellite)
                << "row " << row;
        EXPECT_GT(values_shown(shot), 0);
        EXPECT_TRUE(shows_text(shot, STEP_INDICATOR, "   0 min", INDICATOR_COLOR));
    }
    for (const char* name : { "after.png", "later.png" }) {
        SCOPED_TRACE(name);
        const PngImage shot = run.snap(name);
        EXPECT_EQ(values_shown(shot), 0) << "the values were taken away";
        EXPECT_TRUE(shows_text(shot, GMT_CLOCK, "12:10:00", CLOCK_COLOR)) << "step 0";
        EXPECT_TRUE(shows_text(shot, STEP_INDICATOR, "   0 min", INDICATOR_COLOR));
    }
}

TEST(TimeStepping, EscReturnsToTheWorldMapWithSatelliteOneAndTheRealClock)
{
    // Esc comes 1.1 s after the start, when the stepped clock has reached 12:36:00; the next
    // tracking cycle reads 12:00:01 again, as the second cycle of a plain run does, and shows
    // the selected marker where the plain run has it: satellite 1 at the real instant.
    SampleRun run;
    const ProgramResult result = run.run(
        "Down Down C-F4 wait:0.1 \"9\" wait:1 Esc snap:left.png wait:0.5 snap:tracking.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    SampleRun plain;
    ASSERT_EQ(plain.run("wait:1.5 snap:tracking.png End").status, 0);
    const PngImage left = run.snap("left.png");
    const PngImage tracking = run.snap("tracking.png");
    EXPECT_TRUE(same_map_area(left, golden("world.png"))) << "no marker or track left on it";
    const PngImage main_screen = golden("tracking.png");
    EXPECT_TRUE(same_pixels(left, 0, 0, main_screen, 0, 0, left.width, MENU_BAR_BOTTOM + 1))
        << "legend 1 without the step indicator";
    EXPECT_TRUE(shows_text(tracking, GMT_CLOCK, "12:00:01", CLOCK_COLOR));
    // The rims may differ: the direction is taken from the last stepped position.
    const PngImage plain_tracking = plain.snap("tracking.png");
    const auto cyan_of
        = [](const PngImage& shot, int x, int y) { return shot.at(x, y) == SELECTED_FILL_COLOR; };
    int cyan_elsewhere = 0;
    for (int y = WINDOW_TOP; y <= WINDOW_BOTTOM; ++y)
        for (int x = WINDOW_LEFT; x <= WINDOW_RIGHT; ++x)
            cyan_elsewhere += cyan_of(tracking, x, y) != cyan_of(plain_tracking, x, y) ? 1 : 0;
    // A rim of the other colour bounds the fill a pixel differently; a marker elsewhere would
    // differ in all of its fill twice over.
    EXPECT_LT(cyan_elsewhere, MARKER_FILL_MIN_PX / 4)
        << "satellite 1's marker is the selected one, where it is now";
    EXPECT_GT(cyan_in_window(tracking), MARKER_FILL_MIN_PX);
}

TEST(TimeStepping, LeavingAfterShowPositionsHighlightsSatelliteOneInTheList)
{
    // Show positions stops at the fifth satellite; the stepping cycles after it select each in
    // turn without the list. Esc selects satellite 1: the list says so too, before and after
    // the next tracking cycle, whose filled marker and values are satellite 1's.
    SampleRun run;
    const ProgramResult result = run.run("C-F4 wait:0.1 \"?\" wait:1.1 \"x\" wait:0.3 Esc wait:0.6 "
                                         "Esc snap:left.png wait:0.5 snap:tracking.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* name : { "left.png", "tracking.png" }) {
        SCOPED_TRACE(name);
        const PngImage shot = run.snap(name);
        for (int row = 1; row <= 12; ++row)
            EXPECT_EQ(list_row_pixels(shot, row, SELECTED_ROW_COLOR) > 0, row == 1)
                << "row " << row;
    }
}

TEST(TimeStepping, AStepBeyondSixteenBitsOfSecondsIsRefused)
{
    struct Case {
        const char* why;
        std::string keys;
        const char* indicator;
    };
    const std::array<Case, 2> cases { {
        { "60 nines give 540 min, a 61st is refused, a 6 reaches 546, a + is refused",
            std::string(61, '9') + "6+", " 546 min" },
        { "546 minutes backwards at most", std::string(547, '-'), "-546 min" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        const ProgramResult result
            = run.run("C-F4 \"" + c.keys + "\" wait:0.375 snap:limit.png Esc End");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(
            shows_text(run.snap("limit.png"), STEP_INDICATOR, c.indicator, INDICATOR_COLOR));
    }
}

TEST(TimeStepping, WithNoSatelliteTheModeRunsShowsNothingForF5AndLeavesOnEsc)
{
    SampleRun run;
    run.dir().write("tarv.dat", "");
    const ProgramResult result = run.run("C-F4 wait:0.375 snap:entered.png \"+\" wait:0.375 "
                                         "snap:stepped.png F5 wait:0.375 snap:f5.png Esc "
                                         "snap:left.png End");
    ASSERT_EQ(result.status, 0) << "Esc was read by the mode, not waited for: " << result.err;
    EXPECT_TRUE(shows_text(run.snap("entered.png"), STEP_INDICATOR, "   0 min", INDICATOR_COLOR));
    EXPECT_TRUE(shows_text(run.snap("stepped.png"), STEP_INDICATOR, "   1 min", INDICATOR_COLOR));
    EXPECT_TRUE(shows_text(run.snap("f5.png"), STEP_INDICATOR, "   1 min", INDICATOR_COLOR))
        << "the step is kept";
    EXPECT_EQ(count_color(run.snap("left.png"), STEP_INDICATOR.left, STEP_INDICATOR.top,
                  STEP_INDICATOR.right, STEP_INDICATOR.bottom, INDICATOR_COLOR),
        0);
}

} // namespace
