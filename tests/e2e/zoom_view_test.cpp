// The zoom view (F2) as a user sees it: run headless on the shipped sample data at fixed
// instants, with the screenshots and the printer's bytes it leaves.

#include "e2e/sample_run.h"
#include "platform/graphics/colors.h"
#include "support/printed_dump.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// The map window at 640x480, corners included.
constexpr int WINDOW_LEFT = 40;
constexpr int WINDOW_TOP = 70;
constexpr int WINDOW_RIGHT = 40 + 465;
constexpr int WINDOW_BOTTOM = 70 + 329;
// The selected satellite's marker is the only cyan inside the window: coastlines, grid and
// labels use other colours.
constexpr int SELECTED_FILL_COLOR = LIGHTCYAN;
// A marker of radius 8 holds far more fill than this; a second one doubles it.
constexpr int MARKER_FILL_MIN_PX = 60;

int marker_fill_in_window(const PngImage& shot)
{
    return count_color(
        shot, WINDOW_LEFT, WINDOW_TOP, WINDOW_RIGHT, WINDOW_BOTTOM, SELECTED_FILL_COLOR);
}

TEST(ZoomView, EscReturnsToTheStoredWorldMap)
{
    SampleRun run;
    const ProgramResult result = run.run("F2 wait:3 Esc snap:back.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(same_map_area(run.snap("back.png"), golden("world.png")))
        << "the world picture is back, with no track or tick of the zoom view on it";
}

TEST(ZoomView, OtherKeysChangeNothing)
{
    SampleRun plain;
    ASSERT_EQ(plain.run("F2 wait:4 snap:zoom.png Esc End").status, 0);
    const PngImage expected = plain.snap("zoom.png");
    for (const char* key : { "F1", "Up", "Down", "F10", "End", "F5", "\"x\"", "Enter", "S-F2" }) {
        SCOPED_TRACE(key);
        SampleRun run;
        const std::string keys
            = std::string("F2 wait:1.6 ") + key + " wait:2.4 snap:zoom.png Esc End";
        const ProgramResult result = run.run(keys);
        ASSERT_EQ(result.status, 0) << result.err;
        const PngImage shot = run.snap("zoom.png");
        EXPECT_TRUE(same_pixels(shot, 0, 0, expected, 0, 0, shot.width, shot.height));
    }
}

TEST(ZoomView, ASatelliteLeavingTheViewIsFollowedAcrossTheDateLine)
{
    // The space station crosses 180 degrees east between 13:02 and 13:03 on 10 January 2018
    // (tarvik --positions): entered four minutes before, the view is cut at 180 degrees, and
    // the crossing puts it outside and re-centres the view on the other side.
    SampleRun run;
    const ProgramResult result = run.run(
        "F2 wait:0.5 snap:before.png wait:420 snap:after.png Esc End", "2018-01-10T12:58:30Z");
    ASSERT_EQ(result.status, 0) << result.err;
    const PngImage before = run.snap("before.png");
    const PngImage after = run.snap("after.png");
    EXPECT_GT(marker_fill_in_window(before), MARKER_FILL_MIN_PX);
    EXPECT_GT(marker_fill_in_window(after), MARKER_FILL_MIN_PX) << "followed into the new view";
    EXPECT_LT(marker_fill_in_window(after), 3 * marker_fill_in_window(before) / 2)
        << "one marker, none left behind";
    EXPECT_FALSE(same_pixels(before, WINDOW_LEFT, WINDOW_TOP, after, WINDOW_LEFT, WINDOW_TOP,
        WINDOW_RIGHT - WINDOW_LEFT, WINDOW_BOTTOM - WINDOW_TOP))
        << "the view was drawn again around the satellite";
}

TEST(ZoomView, EnteredNearAPoleTheCutViewHoldsTheSatellite)
{
    // NOAA 18, the third sample satellite, is at 80.5 degrees north at the sample instant: the
    // view's northern bound is cut at 90 degrees, and the satellite is inside it.
    SampleRun run;
    const ProgramResult result = run.run("Down Down F2 wait:0.5 snap:polar.png Esc End");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_GT(marker_fill_in_window(run.snap("polar.png")), MARKER_FILL_MIN_PX);
}

TEST(ZoomView, F6PrintsTheZoomPictureWithTheMarkerAndLeavesNoneBehind)
{
    // The snap during the first pass shows the screen that F6, read at the start of the
    // second pass, prints: the marker is drawn again where it was for the dump.
    SampleRun run;
    const ProgramResult result
        = run.run("F2 wait:0.5 snap:shown.png wait:0.1 F6 wait:20 snap:later.png Esc End");
    ASSERT_EQ(result.status, 0) << result.err;
    const PngImage shown = run.snap("shown.png");
    const auto printed = read_printed_dump(run.dir().read("printer/lpt1.prn"), shown.width);
    ASSERT_TRUE(printed);
    ASSERT_EQ(printed->height, shown.height);
    EXPECT_EQ(dots_differing_from(*printed, shown), 0);
    EXPECT_GT(marker_fill_in_window(shown), MARKER_FILL_MIN_PX);
    // Sixteen passes later the satellite has moved on by several pixels: a marker the print
    // left behind would show as a second one.
    EXPECT_LT(marker_fill_in_window(run.snap("later.png")), 3 * marker_fill_in_window(shown) / 2);
}

TEST(ZoomView, F6RightAfterARecentrePrintsTheNewPictureWithTheMarkerAtItsCentre)
{
    // The space station leaves the view entered at 12:00 across its southern edge in the pass
    // that starts about 257.75 s in, its marker drawn at (353, 399) on the edge; the view is
    // drawn again around it, without a marker. F6 typed during that pass's wait is read by the
    // two passes after it, before any follows.
    constexpr int CENTRE_X = WINDOW_LEFT + 232, CENTRE_Y = WINDOW_TOP + 164;
    constexpr int OLD_MARKER_X = 353, OLD_MARKER_Y = 399;
    constexpr int MARKER_BOX_PX = 10;
    SampleRun run;
    const ProgramResult result
        = run.run("F2 wait:258.2 snap:shown.png F6 wait:0.5 snap:after.png wait:2 Esc End");
    ASSERT_EQ(result.status, 0) << result.err;
    const PngImage shown = run.snap("shown.png");
    ASSERT_EQ(marker_fill_in_window(shown), 0) << "the snap is of the re-centred view";
    const auto printed = read_printed_dump(run.dir().read("printer/lpt1.prn"), shown.width);
    ASSERT_TRUE(printed);
    int differing_near_centre = 0;
    int differing_elsewhere = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const bool paper = shown.at(x, y) <= 1;
            if (printed->at(x, y) != paper)
                continue;
            const bool near_centre = std::abs(x - CENTRE_X) <= MARKER_BOX_PX
                && std::abs(y - CENTRE_Y) <= MARKER_BOX_PX;
            (near_centre ? differing_near_centre : differing_elsewhere) += 1;
        }
    EXPECT_GT(differing_near_centre, MARKER_FILL_MIN_PX) << "the marker, where it now is";
    EXPECT_EQ(differing_elsewhere, 0) << "the rest as the screen shows it";
    EXPECT_TRUE(same_pixels(run.snap("after.png"), OLD_MARKER_X - MARKER_BOX_PX,
        OLD_MARKER_Y - MARKER_BOX_PX, shown, OLD_MARKER_X - MARKER_BOX_PX,
        OLD_MARKER_Y - MARKER_BOX_PX, 2 * MARKER_BOX_PX + 1, 2 * MARKER_BOX_PX + 1))
        << "no block of the old picture was put back where the marker stood";
}

TEST(ZoomView, WithoutTheDetailedCoastlinesOrTheFrameImageItStillFollows)
{
    // Without MWDB3.ALL (its message at start waits for a key) the view has the frame, grid and
    // labels only; with a damaged map2.bd it is drawn over the picture before it, after the
    // display's error. Neither stops it.
    struct Case {
        const char* why;
        const char* damaged;
        const char* keys;
        const char* message;
    };
    const std::array<Case, 2> cases { {
        { "no detailed coastlines", "MWDB3.ALL", "\" \" F2 wait:3 snap:zoom.png Esc End",
            "** Could not open mwdb3.all **" },
        { "a damaged frame image", "map2.bd", "F2 wait:3 snap:zoom.png Esc End",
            "pcxFileDisplay error: " },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        ASSERT_EQ(run.run("End").status, 0); // stores both images
        if (std::string(c.damaged) == "MWDB3.ALL")
            std::filesystem::remove(run.dir().path() / c.damaged);
        else
            run.dir().write(c.damaged, "not a picture");
        const ProgramResult result = run.run(c.keys);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
        EXPECT_GT(marker_fill_in_window(run.snap("zoom.png")), MARKER_FILL_MIN_PX);
    }
}

} // namespace
