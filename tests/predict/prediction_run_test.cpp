// Prediction runs on a headless tracking screen: how they step, stop and pause, what they keep
// and draw, and what they list, against the orbit model computed step by step.

#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "predict/pass_detector.h"
#include "predict/pass_file.h"
#include "predict/pass_listing.h"
#include "predict/prediction_run.h"
#include "prediction_fixture.h"
#include "screen/data_panel.h"
#include "support/screen_geometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// The map window at 640x480, corners included.
const MapWindow MAP = tracking_map_window();
const int MAP_LEFT = MAP.origin_x, MAP_TOP = MAP.origin_y;
const int MAP_RIGHT = MAP.origin_x + MAP.width, MAP_BOTTOM = MAP.origin_y + MAP.height;
// The panel's value row at 640x480.
const int VALUE_ROW_TOP = panel_value_row_top(MAP);
const int VALUE_ROW_BOTTOM = MAP_BOTTOM + PANEL_VALUE_ROW_END_DY;
constexpr double MINUTES_PER_DAY = 1440.0;
constexpr double STEP_MINUTES = 2.0;

std::int64_t step_instant(int step)
{
    return FIXTURE_CLOCK_S + static_cast<std::int64_t>(step) * PREDICT_STEP_SECONDS;
}

// The lines of the listing (CR LF between them, none after the last).
std::vector<std::string> listing_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 2;
    }
}

std::string heading_and_underline()
{
    return std::string(PASS_HEADING) + "\r\n" + std::string(PASS_UNDERLINE);
}

class PredictionRunTest : public PredictionFixture { };

TEST_F(PredictionRunTest, F4StopsByItselfAfterFifteenRevolutionsAndKeepsItsPoints)
{
    load_satellites({ low_orbit() });
    const double start_orbit = state().look_angles.orbit_number;
    start_keys("wait:100000");
    run_prediction(PredictMode::PREDICT_PREVIEW);

    const SharedState& s = state();
    const int steps = s.preview_track.step_count;
    const double period_steps = MINUTES_PER_DAY / low_orbit().mean_motion / STEP_MINUTES;
    SCOPED_TRACE(steps);
    EXPECT_GE(steps, std::ceil(14 * period_steps)) << "at least 14 orbits";
    EXPECT_LE(steps, std::ceil(15 * period_steps)) << "at most 15 orbits";
    EXPECT_GE(steps, 700);
    EXPECT_LE(steps, 750);
    EXPECT_EQ(s.look_angles.orbit_number - start_orbit, 15.0) << "the last step is the first past";
    EXPECT_EQ(
        model_at(low_orbit(), step_instant(steps - 1)).angles.orbit_number - start_orbit, 14.0);
    EXPECT_EQ(s.time_base.now, step_instant(steps));
    for (int k = 1; k <= steps; ++k) {
        const Propagation at = model_at(low_orbit(), step_instant(k));
        ASSERT_EQ(s.preview_track.point_lat[static_cast<std::size_t>(k)],
            static_cast<float>(at.angles.latitude))
            << "step " << k;
        ASSERT_EQ(s.preview_track.point_lon[static_cast<std::size_t>(k)],
            static_cast<float>(at.angles.longitude))
            << "step " << k;
    }
    EXPECT_EQ(s.display_mode, DisplayMode::MODE_PREVIEW_DONE);
    EXPECT_FALSE(s.satellites.view[1].track_started) << "the track starts afresh afterwards";
    // Fifteen orbits of track in satellite 1's colour across the empty map window.
    EXPECT_GT(pixels_of_color(MAP_LEFT, MAP_TOP, MAP_RIGHT, MAP_BOTTOM, track_color_for(1)), 5000);
    EXPECT_EQ(pixels_of_color(0, VALUE_ROW_TOP, getmaxx(), VALUE_ROW_BOTTOM, YELLOW), 0)
        << "the clock and the values are erased after every step";
}

TEST_F(PredictionRunTest, F4KeepsTheFirstPointsWhenTheRunOutgrowsTheTrack)
{
    // Fifteen Molniya orbits take over 5,000 steps.
    load_satellites({ molniya() });
    start_keys("wait:100000");
    run_prediction(PredictMode::PREDICT_PREVIEW);
    const PreviewTrack& track = state().preview_track;
    ASSERT_GT(track.step_count, 5000);
    EXPECT_EQ(track.point_lat[0], 0.0F) << "slot 0 is not used";
    for (const int k : { 1, 2, 750, PREVIEW_CAPACITY - 1 }) {
        SCOPED_TRACE(k);
        EXPECT_EQ(track.point_lat[static_cast<std::size_t>(k)],
            static_cast<float>(model_at(molniya(), step_instant(k)).angles.latitude));
    }
}

TEST_F(PredictionRunTest, ARunTheModelRefusesGoesOnUntilEscWithoutListingAnything)
{
    // A refused satellite keeps its orbit number: F4 never ends by itself, and no step is in
    // view, however high its last elevation was. Each refused step lasts 100 ms: steps start
    // at 0, 0.1 ... 1.0 s, the eleventh step's wait ends at the Esc, the twelfth reads it.
    testing::internal::CaptureStderr();
    load_satellites({ refused_orbit() });
    state().look_angles.elevation = 45.0;
    start_keys("wait:1.05 Esc wait:100000");
    run_prediction(PredictMode::PREDICT_PREVIEW);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(state().preview_track.step_count, 12);
    EXPECT_EQ(dir.read("DAMAGED.win"), heading_and_underline());
}

TEST_F(PredictionRunTest, EscStopsTheRunAfterTheStepItWasReadInIsMadeInFull)
{
    load_satellites({ geostationary() });
    place_station(1, Place::IN_VIEW);
    const long beeps_before = platform::beep_count();
    start_keys("Esc wait:100000");
    run_prediction(PredictMode::PREDICT_WINDOWS);
    EXPECT_EQ(state().preview_track.step_count, 1);
    const std::vector<std::string> lines = listing_lines(dir.read("GEO.win"));
    ASSERT_EQ(lines.size(), 3U) << "heading, underline and the one step's record";
    EXPECT_EQ(lines[2].substr(0, 19), platform::ctime(step_instant(1)).substr(0, 19));
    EXPECT_EQ(platform::beep_count() - beeps_before, 1) << "the beep at the end";
    EXPECT_EQ(state().display_mode, DisplayMode::MODE_PREVIEW_DONE);
}

TEST_F(PredictionRunTest, SpacePausesAndEscInThePauseOnlyEndsThePause)
{
    load_satellites({ geostationary() });
    place_station(1, Place::FAR_SIDE);
    start_keys("Space snap:paused.png Esc wait:0.01 Esc wait:100000");
    run_prediction(PredictMode::PREDICT_WINDOWS);
    EXPECT_GT(state().preview_track.step_count, 5000) << "the run went on after the pause";
    const auto paused = load_png((dir.path() / "paused.png").string());
    ASSERT_TRUE(paused);
    EXPECT_GT(count_color(*paused, 0, VALUE_ROW_TOP, 639, VALUE_ROW_BOTTOM, YELLOW), 100)
        << "the clock and values are shown during the pause";
    EXPECT_EQ(pixels_of_color(0, VALUE_ROW_TOP, getmaxx(), VALUE_ROW_BOTTOM, YELLOW), 0)
        << "and erased after it";
}

TEST_F(PredictionRunTest, ARunNeverInViewPollsTheKeyboardAtEveryStepWithoutPausing)
{
    // Every step costs one key poll (a microsecond of virtual time headless) and nothing
    // else, so Esc is read within a step of its time.
    load_satellites({ geostationary() });
    place_station(1, Place::FAR_SIDE);
    start_keys("wait:0.02 Esc wait:100000");
    run_prediction(PredictMode::PREDICT_WINDOWS);
    EXPECT_GE(state().preview_track.step_count, 19'000);
    EXPECT_LE(state().preview_track.step_count, 20'001);
    EXPECT_LE(elapsed_ms(), 21);
    EXPECT_EQ(dir.read("GEO.win"), heading_and_underline()) << "heading and underline only";
}

TEST_F(PredictionRunTest, ARunOfMoreThan32767StepsStopsCountingAtTheTop)
{
    // The count is 16 bits wide, as the globe view reads it; it must not wrap to negative.
    load_satellites({ geostationary() });
    place_station(1, Place::FAR_SIDE);
    start_keys("wait:0.04 Esc wait:100000");
    run_prediction(PredictMode::PREDICT_WINDOWS);
    EXPECT_EQ(state().preview_track.step_count, 32'767);
    EXPECT_GT(state().time_base.now, step_instant(39'000)) << "the run went on regardless";
}

TEST_F(PredictionRunTest, EveryRunStartsWithNoPassInProgress)
{
    // F4 ends in the middle of a pass of satellite 1, with a tall window's corners stored;
    // Shift-F4 for satellite 2, out of view at its first step, draws no window there.
    load_satellites({ low_orbit(), geostationary() });
    int first_in_view = 1;
    while (model_at(low_orbit(), step_instant(first_in_view)).angles.elevation <= 0.0)
        ++first_in_view;
    ASSERT_GT(model_at(low_orbit(), step_instant(first_in_view + 2)).angles.elevation, 0.0)
        << "a pass of three steps or more";
    // Esc comes during the flash of the pass's second step and is read at the third.
    start_keys("wait:0.05 Esc wait:100000");
    run_prediction(PredictMode::PREDICT_PREVIEW);
    const PassDetector& detector = state().pass_detector;
    ASSERT_EQ(state().preview_track.step_count, first_in_view + 2);
    ASSERT_TRUE(detector.in_pass);
    ASSERT_GE(detector.previous_elevation, 0);
    ASSERT_TRUE(acquisition_window(detector, state().map).drawn);

    state().satellites.selected = 2;
    place_station(2, Place::FAR_SIDE);
    const long beeps_before = platform::beep_count();
    start_keys("Esc wait:100000");
    run_prediction(PredictMode::PREDICT_WINDOWS);
    EXPECT_LT(state().look_angles.elevation, 0.0);
    EXPECT_EQ(dir.read("GEO.win"), heading_and_underline()) << "no separator";
    EXPECT_EQ(platform::beep_count() - beeps_before, 1) << "only the beep at the end";
}

// Steps of record_pass_step on a screen with the listing open, for the flash and windows.
class PassStepTest : public PredictionFixture {
protected:
    void SetUp() override
    {
        PredictionFixture::SetUp();
        load_satellites({ low_orbit() });
        start_keys("wait:100000");
        ASSERT_TRUE(open_pass_file("STEP.win"));
        cleardevice();
    }

    // A computed step at the given place and elevation; its plot leaves the track colour.
    void step(double elevation, float lat, float lon)
    {
        setcolor(track_color_for(1));
        SharedState& s = state();
        s.look_angles.elevation = elevation;
        s.satellites.view[1].lat = lat;
        s.satellites.view[1].lon = lon;
        s.satellites.fix[1].refused = false;
        record_pass_step();
    }

    std::string listing()
    {
        close_pass_file();
        return dir.read("STEP.win");
    }
};

TEST_F(PassStepTest, AWindowNearTheDateLineReachesPastTheMapsEdge)
{
    // A pass from (30 N, 170 E) to (40 N, 175 E): the window's corners lie at x 465, 516, 523
    // and 471 (truncated), its right side beyond the map window's edge at x 504.
    const long beeps_before = platform::beep_count();
    step(-5.0, 25.0F, 165.0F);
    step(10.0, 30.0F, 170.0F);
    step(20.0, 40.0F, 175.0F);
    step(-5.0, 45.0F, 179.0F);
    const int color = track_color_for(1);
    EXPECT_EQ(getpixel(516, 179), color);
    EXPECT_EQ(getpixel(523, 161), color);
    EXPECT_GT(pixels_of_color(518, 170, 521, 170, color), 0) << "the right side, off the map";
    EXPECT_EQ(getpixel(465, 179), color);
    EXPECT_EQ(getpixel(471, 161), color);
    EXPECT_EQ(getpixel(524, 161), BLACK);
    EXPECT_EQ(getpixel(490, 170), BLACK) << "an outline, not filled";
    EXPECT_EQ(platform::beep_count() - beeps_before, 1);
    const std::vector<std::string> lines = listing_lines(listing());
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[4], PASS_SEPARATOR);
}

TEST_F(PassStepTest, AStepJustBelowTheHorizonAfterNoPassDrawsTheStoredWindowAgain)
{
    step(10.0, 30.0F, -80.0F);
    step(20.0, 40.0F, -75.0F);
    step(-5.0, 45.0F, -70.0F);
    cleardevice();
    const long beeps_before = platform::beep_count();
    step(-30.0, 0.0F, 0.0F);
    step(-0.5, 0.0F, 10.0F);
    EXPECT_EQ(pixels_of_color(0, 0, getmaxx(), getmaxy(), track_color_for(1)), 0);
    step(-20.0, 0.0F, 20.0F);
    // The window of the pass above, at its stored corners: x 40 + 80 * 464 / 360 = 143.1.
    EXPECT_EQ(getpixel(143, 179), track_color_for(1));
    EXPECT_EQ(platform::beep_count() - beeps_before, 1);
    const std::vector<std::string> lines = listing_lines(listing());
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[4], PASS_SEPARATOR);
    EXPECT_EQ(lines[5], PASS_SEPARATOR);
}

TEST_F(PassStepTest, TheTimeOfEveryStepAfterAPasssFirstIsFlashedForATenthOfASecond)
{
    const int y = MAP_BOTTOM + PANEL_STATION_ROW_DY;
    const std::int64_t started_ms = elapsed_ms();
    start_keys("wait:0.05 snap:flash.png wait:100000");
    step(10.0, 30.0F, -80.0F);
    EXPECT_EQ(elapsed_ms(), started_ms) << "the first step of a pass is not flashed";
    step(20.0, 40.0F, -75.0F);
    EXPECT_EQ(elapsed_ms() - started_ms, 100);
    const auto flash = load_png((dir.path() / "flash.png").string());
    ASSERT_TRUE(flash);
    EXPECT_GT(count_color(*flash, 320 - 35, y, 319, y + 12, LIGHTGREEN), 10) << "\"LOS:\"";
    EXPECT_GT(count_color(*flash, 320, y, 639, y + 12, LIGHTCYAN), 50) << "the step's time";
    EXPECT_EQ(pixels_of_color(0, y, getmaxx(), y + 12, LIGHTGREEN), 0) << "erased afterwards";
    EXPECT_EQ(pixels_of_color(0, y, getmaxx(), y + 12, LIGHTCYAN), 0);
}

} // namespace
