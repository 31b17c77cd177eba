/*
 * Checks the sky plot from its geometry up to the PNG files. The first tests call the pure helpers
 * for screen position, file name and tick spacing. The drawing tests start a headless screen, draw
 * a hand-made plot and read pixels back from it. The file tests fill the shared satellite table
 * and station, search for real passes, and check the track read from the model and the pictures
 * written to a temporary directory. Satellites are named there by their number in the table, which
 * counts from 1.
 */
#include "commands/sky_plot.h"
#include "commands/sky_plot_writing.h"
#include "orbit/element_file.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "support/ascii_art.h"
#include "support/file_bytes.h"
#include "support/png_image.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"
#include "support/tracking_screen_fixture.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// 2018-01-21T08:00:00Z.
constexpr std::int64_t SAMPLE_MORNING_S = 1516521600;

// Has to come before a test draws or reads pixels. The machine is started once for the process,
// while initgraph is called for each drawing test. It takes driver and mode by pointer, so both
// need to be variables.
void start_screen()
{
    platform::start_headless_machine_once();
    int driver = VGA;
    int mode = VGAHI;
    initgraph(&driver, &mode, "");
}

// Only the time and the two angles are set; the other fields keep their defaults, which is enough
// for hand-made tracks.
PassPoint point_at(std::int64_t time_s, double azimuth_deg, double elevation_deg)
{
    PassPoint p;
    p.time_s = time_s;
    p.angles.azimuth = azimuth_deg;
    p.angles.elevation = elevation_deg;
    return p;
}

// The distance from the centre grows evenly with the angle from the zenith: R * (90 - elevation) /
// 90. At 30 degrees that is two thirds of R, at 60 degrees one third. Screen y grows downwards, so
// north is Y - R. At the zenith the distance is zero and the azimuth no longer matters.
TEST(SkyPlot, TheZenithIsTheCentreAndNorthIsUpEastRight)
{
    constexpr int R = HORIZON_RADIUS_PX;
    constexpr int X = SKY_CENTRE_X;
    constexpr int Y = SKY_CENTRE_Y;
    struct Case {
        const char* why;
        double azimuth_deg;
        double elevation_deg;
        int x, y;
    };
    const std::array<Case, 7> cases { {
        { "zenith", 123.0, 90.0, X, Y }, { "north on the horizon", 0.0, 0.0, X, Y - R },
        { "east on the horizon", 90.0, 0.0, X + R, Y },
        { "south on the horizon", 180.0, 0.0, X, Y + R },
        { "west on the horizon", 270.0, 0.0, X - R, Y },
        { "east at 30 degrees: two thirds out", 90.0, 30.0, X + 2 * R / 3, Y },
        { "north-east at 60 degrees", 45.0, 60.0, X + 40, Y - 40 }, // R / 3 / sqrt 2 = 40.07
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const SkyPoint p = sky_point(c.azimuth_deg, c.elevation_deg);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

// Replacement goes byte by byte, so "../x/y" turns its two dots and the slash into three
// underscores, and a letter of two bytes in UTF-8 gives two. A name with nothing in it falls back
// to "satellite", so the file name does not start with the dash before the time.
TEST(SkyPlot, FileNamesKeepOnlyLettersDigitsDashesAndUnderscores)
{
    struct Case {
        const char* why;
        const char* name;
        const char* file;
    };
    const std::array<Case, 5> cases { {
        { "a blank", "NOAA 18", "NOAA_18-20180121T080000Z.png" },
        { "dashes and underscores kept", "AO-7_b", "AO-7_b-20180121T080000Z.png" },
        { "no way up or into another directory", "../x/y", "___x_y-20180121T080000Z.png" },
        { "each byte of a letter beyond ASCII", "\xc3\xa9t\xc3\xa9", "__t__-20180121T080000Z.png" },
        { "an empty name", "", "satellite-20180121T080000Z.png" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(sky_plot_file_name(c.name, SAMPLE_MORNING_S), c.file);
    }
}

// What counts is the number of whole minutes on the pass, both ends included. From 08:00:00, 29
// minutes hold the marks 08:00 to 08:29, which is 30 and still one tick a minute; one minute more
// makes 31 and the spacing doubles. Eleven hours from 08:00:05 have 22 half-hour marks, a whole
// day 25 hourly ones.
TEST(SkyPlot, TimeTicksThinOutOnLongPasses)
{
    constexpr std::int64_t MINUTE_S = 60;
    struct Case {
        const char* why;
        std::int64_t aos_s;
        std::int64_t duration_s;
        int minutes;
    };
    const std::array<Case, 5> cases { {
        { "a low pass of ten minutes", SAMPLE_MORNING_S + 17, 10 * MINUTE_S, 1 },
        { "30 whole minutes exactly", SAMPLE_MORNING_S, 29 * MINUTE_S, 1 },
        { "31 whole minutes", SAMPLE_MORNING_S, 30 * MINUTE_S, 2 },
        { "a Molniya pass of eleven hours", SAMPLE_MORNING_S + 5, 11 * 60 * MINUTE_S, 30 },
        { "a geostationary day", SAMPLE_MORNING_S, 24 * 60 * MINUTE_S, 60 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(tick_minutes(c.aos_s, c.aos_s + c.duration_s), c.minutes);
    }
}

// A pass rising from 45 to 60 degrees along azimuth 80 in 45 seconds, with no whole minute on
// it and so no tick.
SkyPlot rising_plot()
{
    // The readings run from 08:00:05 to 08:00:50, which is what keeps a whole minute off the
    // track.
    SkyPlot plot;
    plot.satellite_name = "TEST";
    plot.station_name = "Nowhere";
    plot.track = { point_at(SAMPLE_MORNING_S + 5, 80.0, 45.0),
        point_at(SAMPLE_MORNING_S + 20, 80.0, 52.0), point_at(SAMPLE_MORNING_S + 35, 80.0, 58.0),
        point_at(SAMPLE_MORNING_S + 50, 80.0, 60.0) };
    plot.pass.aos = plot.track.front();
    plot.pass.los = plot.track.back();
    // The satellite is still climbing when the track ends, so the maximum and the LOS share one
    // point and their markers are drawn over each other.
    plot.pass.max = plot.track.back();
    return plot;
}

// The AOS marker at (404, 243): a green circle of radius 4 over the track, which leaves it
// towards the zenith only (left and a little down).
constexpr const char* AOS_MARKER = R"(
    ...........
    ....aaa....
    ..aa...aa..
    ..a.....a..
    .a.......a.
    .a.bbb...a.
    bab......a.
    ..a.....a..
    ..aa...aa..
    ....aaa....
    ...........
)";

TEST(SkyPlot, DrawsTheHorizonRingsTrackAndMarkers)
{
    start_screen();
    draw_sky_plot(rising_plot());
    constexpr int R = HORIZON_RADIUS_PX;
    constexpr int X = SKY_CENTRE_X;
    constexpr int Y = SKY_CENTRE_Y;
    const SkyPoint aos = sky_point(80.0, 45.0);
    // The picture of the marker depends on how the track is rounded to pixels at this very place,
    // so the test stops here if the geometry has moved.
    ASSERT_EQ(aos.x, 404);
    ASSERT_EQ(aos.y, 243);
    // The art is 11 by 11 pixels with the marker's centre in the middle, hence the offset of 5.
    EXPECT_TRUE(matches_ascii_art(0, aos.x - 5, aos.y - 5, AOS_MARKER));
    // The horizon band: light blue edges, blue between.
    EXPECT_EQ(getpixel(X, Y - R), LIGHTBLUE);
    EXPECT_EQ(getpixel(X, Y - R - 4), BLUE);
    EXPECT_EQ(getpixel(X + R + 4, Y), BLUE);
    EXPECT_EQ(getpixel(X - R - 8, Y), LIGHTBLUE);
    // The outer edge lies 8 pixels beyond R, so 10 is just clear of the band and still below the
    // letter N.
    EXPECT_EQ(getpixel(X, Y - R - 10), BLACK) << "nothing outside the band";
    // Grey dots on the 30 degree ring, and none between them.
    const SkyPoint on_ring = sky_point(177.0, 30.0);
    EXPECT_EQ(getpixel(on_ring.x, on_ring.y), LIGHTGRAY);
    // On this ring 1.5 degrees are about 3 pixels, enough for the two azimuths to fall on
    // different pixels.
    const SkyPoint between = sky_point(178.5, 30.0);
    EXPECT_EQ(getpixel(between.x, between.y), BLACK);
    // The maximum's yellow cross at the LOS, inside the red LOS circle.
    const SkyPoint los = sky_point(80.0, 60.0);
    // The arm of the cross reaches 2 pixels out and the circle has a radius of 4, so both colours
    // can be read on one row.
    EXPECT_EQ(getpixel(los.x + 2, los.y), YELLOW);
    EXPECT_EQ(getpixel(los.x + 4, los.y), LIGHTRED);
    // The track between its readings.
    const SkyPoint a = sky_point(80.0, 52.0);
    const SkyPoint b = sky_point(80.0, 58.0);
    // Both readings have the same azimuth, so the line between them runs straight towards the
    // centre and its midpoint must be on the track. That point is also clear of both markers.
    EXPECT_EQ(getpixel((a.x + b.x) / 2, (a.y + b.y) / 2), LIGHTCYAN);
    // Labels: AOS to the right of its marker in green, N in yellow above the horizon, the
    // satellite's name in the title bar in light red and the rest in light cyan.
    EXPECT_GT(pixels_of_color(aos.x + 8, aos.y - 5, aos.x + 30, aos.y + 5, LIGHTGREEN), 10);
    EXPECT_GT(pixels_of_color(X - 6, Y - R - 32, X + 6, Y - R - 14, YELLOW), 10);
    EXPECT_EQ(getpixel(1, 1), LIGHTBLUE);
    EXPECT_GT(pixels_of_color(4, 4, 36, 14, LIGHTRED), 10);
    // The box covers just the four letters of TEST, so a cyan pixel in it would mean that the name
    // was drawn in the wrong colour.
    EXPECT_EQ(pixels_of_color(4, 4, 36, 14, LIGHTCYAN), 0);
    EXPECT_GT(pixels_of_color(40, 4, 400, 14, LIGHTCYAN), 50);
}

TEST(SkyPlot, AMarkerLabelMovesWhereTheOtherOneStands)
{
    // A satellite that does not move: AOS and LOS on one point, their labels on either side.
    start_screen();
    SkyPlot plot = rising_plot();
    // The new list is built before it replaces the old one, so reading front() from the track
    // being assigned is fine. The AOS in plot.pass stays as rising_plot() set it and matches this
    // first point.
    plot.track = { plot.track.front(), point_at(plot.pass.aos.time_s + 100, 80.0, 45.0) };
    plot.pass.los = plot.track.back();
    plot.pass.max = plot.track.front();
    draw_sky_plot(plot);
    const SkyPoint p = sky_point(80.0, 45.0);
    EXPECT_GT(pixels_of_color(p.x + 8, p.y - 5, p.x + 30, p.y + 5, LIGHTGREEN), 10) << "AOS right";
    // Without this check a LOS label drawn over the AOS label could go unnoticed.
    EXPECT_EQ(pixels_of_color(p.x + 8, p.y - 5, p.x + 30, p.y + 5, LIGHTRED), 0);
    EXPECT_GT(pixels_of_color(p.x - 30, p.y - 5, p.x - 8, p.y + 5, LIGHTRED), 10) << "LOS left";
}

class SkyPlotFiles : public testing::Test {
protected:
    // Fills by hand what these tests need in the shared state, since the temporary directory
    // starts without data files. Table entries start at index 1, so set i goes to i + 1 and
    // satellite 1 is the first in the file.
    void SetUp() override
    {
        reset_state();
        const auto sets = parse_element_file(file_bytes(SAMPLE_DATA_DIR + "tarv.dat"));
        SatelliteTable& table = state().satellites;
        for (std::size_t i = 0; i < sets.size(); ++i)
            table.elements[i + 1] = sets[i];
        table.count = static_cast<std::int16_t>(sets.size());
        state().station.name = "Wallops Island, VA";
        state().station.latitude = 37.9462F;
        state().station.longitude = -75.4614F;
        state().station.elevation = 12.0F;
    }

    TempDir dir;
    ScopedWorkingDirectory cwd { dir.path() };
    const MessagesToStandardError redirect;
};

TEST_F(SkyPlotFiles, TheTrackIsTheModelsFromAosToLos)
{
    // The space station's first pass of the morning, found for the test.
    const std::vector<SatellitePass> passes
        = find_satellite_passes({ 1 }, PassSpan { SAMPLE_MORNING_S, SAMPLE_MORNING_S + 7200, 0.0 });
    ASSERT_FALSE(passes.empty());
    const Pass& pass = passes.front().pass;
    const std::int64_t duration_s = pass.los.time_s - pass.aos.time_s;
    // The middle case below expects a step of 2 s, which holds only for a duration above one and
    // up to two times MAX_TRACK_POINTS. A change of the sample or of the limit stops the test
    // here.
    ASSERT_GT(duration_s, MAX_TRACK_POINTS) << "the pass is read every other second";
    ASSERT_LE(duration_s, 2 * MAX_TRACK_POINTS);
    struct Case {
        const char* why;
        std::int64_t duration_s;
        std::int64_t step_s;
    };
    const std::array<Case, 3> cases { {
        { "five minutes of it, every second", 300, 1 },
        { "the whole pass, every other second", duration_s, 2 },
        { "a day, evenly", 86400, 144 },
    } };
    const ElementSet& iss = state().satellites.elements[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Only the time of the LOS is changed and its angles remain those of the real pass, so the
        // last point is compared by time alone.
        Pass cut = pass;
        cut.los.time_s = pass.aos.time_s + c.duration_s;
        const std::vector<PassPoint> track = sky_track(1, cut);
        // The readings before the LOS number (duration - 1) / step + 1, and the LOS itself is one
        // more. For a day at 144 s that is 599 + 2 = 601. Subtracting 1 keeps the LOS from being
        // counted twice when the step divides the duration.
        ASSERT_EQ(static_cast<std::int64_t>(track.size()), (c.duration_s - 1) / c.step_s + 2);
        EXPECT_EQ(track.front().time_s, pass.aos.time_s);
        // The first point has to carry the pass's own AOS angles exactly, with no tolerance.
        EXPECT_EQ(track.front().angles.azimuth, pass.aos.angles.azimuth);
        EXPECT_EQ(track.back().time_s, cut.los.time_s);
        // The last point is left out because the interval before the LOS may be shorter than the
        // step.
        for (std::size_t i = 1; i + 1 < track.size(); ++i) {
            EXPECT_EQ(track[i].time_s, track[i - 1].time_s + c.step_s);
            EXPECT_EQ(track[i].angles.elevation,
                propagate_at(iss, orbit_terms(iss), station_terms(state().station), track[i].time_s)
                    .angles.elevation);
        }
    }
}

TEST_F(SkyPlotFiles, OnePictureAPassAndASecondNameForATakenOne)
{
    std::vector<SatellitePass> passes = find_satellite_passes(
        { 1, 3 }, PassSpan { SAMPLE_MORNING_S, SAMPLE_MORNING_S + 14400, 0.0 });
    ASSERT_GE(passes.size(), 2U);
    // A copy of the first pass has the same satellite and the same AOS, so both ask for the same
    // file name.
    passes.push_back(passes.front());
    // Neither plots nor morning exists yet, so both levels have to be made.
    ASSERT_TRUE(write_sky_plots(passes, "plots/morning"));
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "plots/morning")) {
        SCOPED_TRACE(entry.path().string());
        const auto image = load_png(entry.path().string());
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 640);
        EXPECT_EQ(image->height, 480);
        // Colour index 9 is LIGHTBLUE, the same title bar pixel that the drawing test reads at (1,
        // 1).
        EXPECT_EQ(image->at(1, 1), 9);
        ++files;
    }
    // Equal counts show that the repeated pass got a file of its own and did not overwrite the
    // first.
    EXPECT_EQ(files, passes.size());
    const SatellitePass& first = passes.front();
    const std::string name = sky_plot_file_name(
        state().satellites.elements[static_cast<std::size_t>(first.satellite)].name,
        first.pass.aos.time_s);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "plots/morning" / name));
    // Drops the four characters of ".png" and adds the satellite's number: for satellite 1 a taken
    // "A-20180121T080000Z.png" becomes "A-20180121T080000Z-1.png".
    const std::string second
        = name.substr(0, name.size() - 4) + "-" + std::to_string(first.satellite) + ".png";
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "plots/morning" / second));
}

TEST_F(SkyPlotFiles, ADirectoryThatCannotBeMadeIsReported)
{
    // An ordinary file already has the name, so no directory of that name can be made.
    dir.write("plots", "a file");
    const std::vector<SatellitePass> passes
        = find_satellite_passes({ 1 }, PassSpan { SAMPLE_MORNING_S, SAMPLE_MORNING_S + 7200, 0.0 });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(write_sky_plots(passes, "plots"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "tarvik: cannot make the directory plots for the sky plots\n");
    // The file in the way must be left as it was, neither replaced nor emptied.
    EXPECT_EQ(dir.read("plots"), "a file");
}

} // namespace
