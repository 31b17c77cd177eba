// The globe view (F3) and the globe animation (Shift-F3) as a user sees them: run headless on
// the shipped sample data at the sample instant, with the screenshots and the printer's bytes.
//
// Timing headless: F3 is read at once; a frame starts every 250 ms; its grid pass polls the
// keyboard 27 times and its coastline pass once a record, 1 us a poll (MWDB5.CCI: 52,258
// records, about 52 ms; MWDB3.ALL: 257,695, about 258 ms).

#include "e2e/sample_run.h"
#include "platform/graphics/colors.h"
#include "support/printed_dump.h"
#include "support/screen_geometry.h"

#include <array>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// The disk centre on the screen: (244, 174) of the viewport at (1, 1).
constexpr int CENTRE_X = 245;
constexpr int CENTRE_Y = 175;
constexpr std::size_t DUMP_640X350_BYTES = 34'976;
// The disk covers some 58,000 pixels; far more than half of them stay blue.
constexpr int DISK_BLUE_AT_LEAST = 30'000;

int disk_blue(const PngImage& shot)
{
    return count_color(shot, CENTRE_X - 160, CENTRE_Y - 117, CENTRE_X + 160, CENTRE_Y + 117, BLUE);
}

// The list row (1 for the first satellite, of count; a heading row above them) in the light
// red of the selected one.
int highlighted_row(const PngImage& shot, int row_height_px, int count)
{
    const ListBox list = tracking_list_box(count);
    const ListColumns inside = list_inside_columns(list);
    int best_row = 0;
    int best = 0;
    for (int row = 1; row <= count; ++row) {
        const int top = list.top + row * row_height_px + 1;
        const int n
            = count_color(shot, inside.left, top, inside.right, top + row_height_px - 1, LIGHTRED);
        if (n > best) {
            best = n;
            best_row = row;
        }
    }
    return best_row;
}

// The sample element file's first satellites (four lines each).
std::string first_satellites(int count)
{
    std::istringstream lines(sample_file("tarv.dat"));
    std::string kept;
    std::string line;
    for (int i = 0; i < 4 * count && std::getline(lines, line); ++i)
        kept += line + "\n";
    return kept;
}

TEST(GlobeView, F3ShowsTheDiskWithGridCoastlinesAndTheMarkerAtTheCentre)
{
    SampleRun run;
    const ProgramResult result = run.run("F3 wait:0.6 snap:globe.png Esc End");
    ASSERT_EQ(result.status, 0) << result.err;
    const PngImage shot = run.snap("globe.png");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 350) << "the two-page mode";
    EXPECT_GT(disk_blue(shot), DISK_BLUE_AT_LEAST);
    EXPECT_GT(
        count_color(shot, CENTRE_X - 160, CENTRE_Y - 117, CENTRE_X + 160, CENTRE_Y + 117, WHITE),
        500)
        << "coastlines";
    EXPECT_EQ(count_color(shot, CENTRE_X, CENTRE_Y, CENTRE_X, CENTRE_Y, YELLOW), 1);
    EXPECT_EQ(count_color(shot, CENTRE_X + 8, CENTRE_Y, CENTRE_X + 8, CENTRE_Y, YELLOW), 1)
        << "the marker's circle";
}

TEST(GlobeView, EscDuringTheCoastlinePassLeavesAtOnceWithoutTheMarker)
{
    // The first frame is drawn on the page on display: 20 ms in, its coastlines are half drawn
    // and there is no marker; the picture right after Esc is the tracking screen again.
    SampleRun run;
    const ProgramResult result
        = run.run("F3 wait:0.02 snap:during.png Esc snap:after.png wait:1.5 snap:back.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    const PngImage during = run.snap("during.png");
    EXPECT_GT(disk_blue(during), DISK_BLUE_AT_LEAST);
    EXPECT_EQ(count_color(during, CENTRE_X + 8, CENTRE_Y, CENTRE_X + 8, CENTRE_Y, YELLOW), 0);
    const PngImage after = run.snap("after.png");
    EXPECT_EQ(after.height, 480) << "graphics restarted in the full mode";
    EXPECT_TRUE(same_pixels(run.snap("back.png"), 0, 0, golden("tracking.png"), 0, 0, 640, 22))
        << "legend 1 back";
}

TEST(GlobeView, InScanModeEachFrameShowsTheNextSatelliteAndEscSelectsTheFirst)
{
    SampleRun run;
    run.dir().write("tarv.dat", first_satellites(3));
    // Frames start at 0, 250, 500, 750 and 1000 ms; each snap shows the frame just shown.
    const ProgramResult result = run.run("F5 F3 wait:0.2 snap:f1.png wait:0.25 snap:f2.png "
                                         "wait:0.25 snap:f3.png wait:0.25 snap:f4.png "
                                         "wait:0.35 Esc wait:1.5 snap:back.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::array<int, 4> expected { 1, 2, 3, 1 };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(
            highlighted_row(run.snap("f" + std::to_string(i + 1) + ".png"), 10, 3), expected[i]);
    }
    EXPECT_EQ(highlighted_row(run.snap("back.png"), 15, 3), 1) << "satellite 1 selected";
}

TEST(GlobeView, F6InTheFirstFramePrintsThePartlyDrawnPage)
{
    // The F6 typed with F3: its zero byte is read at the top of the first frame, its "@" by the
    // grid pass before the parallels, which prints the page being drawn (and on display).
    SampleRun run;
    const ProgramResult result = run.run("F3 F6 snap:printed.png wait:0.1 Esc End");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string stream = run.dir().read("printer/lpt1.prn");
    EXPECT_EQ(stream.size(), DUMP_640X350_BYTES);
    const PngImage shown = run.snap("printed.png");
    const auto printed = read_printed_dump(stream, shown.width);
    ASSERT_TRUE(printed);
    ASSERT_EQ(printed->height, 350);
    EXPECT_EQ(dots_differing_from(*printed, shown), 0);
    EXPECT_GT(disk_blue(shown), DISK_BLUE_AT_LEAST) << "the disk is drawn";
    EXPECT_LT(
        count_color(shown, CENTRE_X - 160, CENTRE_Y - 117, CENTRE_X + 160, CENTRE_Y + 117, WHITE),
        20)
        << "no coastlines yet";
}

TEST(GlobeView, F6InALaterFramePrintsTheLastCompleteOne)
{
    // 280 ms in, the second frame's coastline pass reads F6: the page on display holds the
    // whole first frame, marker included.
    SampleRun run;
    const ProgramResult result
        = run.run("F3 wait:0.2 snap:first.png wait:0.08 F6 snap:printed.png wait:0.5 "
                  "snap:later.png Esc End");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string stream = run.dir().read("printer/lpt1.prn");
    EXPECT_EQ(stream.size(), DUMP_640X350_BYTES);
    const PngImage shown = run.snap("printed.png");
    EXPECT_TRUE(same_pixels(shown, 0, 0, run.snap("first.png"), 0, 0, 640, 350))
        << "the first frame";
    const auto printed = read_printed_dump(stream, shown.width);
    ASSERT_TRUE(printed);
    EXPECT_EQ(dots_differing_from(*printed, shown), 0);
    EXPECT_EQ(count_color(shown, CENTRE_X + 8, CENTRE_Y, CENTRE_X + 8, CENTRE_Y, YELLOW), 1);
    EXPECT_GT(disk_blue(run.snap("later.png")), DISK_BLUE_AT_LEAST) << "the view goes on";
}

// The clock of the tracking screen at 640x480: yellow only while a tracking cycle shows it.
int clock_yellow(const PngImage& shot)
{
    return count_color(shot, 480, 460, 639, 479, YELLOW);
}

TEST(GlobeAnimation, AKeyBetweenFramesEndsItAndIsDispatched)
{
    SampleRun run;
    const ProgramResult result
        = run.run("S-F3 wait:0.4 F2 wait:0.5 snap:zoom.png Esc wait:1.5 snap:back.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    // The tracking screen came back first, its viewport the whole screen again: the zoom
    // view's legend stands in its place.
    EXPECT_TRUE(same_pixels(run.snap("zoom.png"), 0, 0, golden("zoom.png"), 0, 0, 600, 21))
        << "F2 opened the zoom view: its legend";
    EXPECT_GT(clock_yellow(run.snap("back.png")), 0) << "tracking again";
}

TEST(GlobeAnimation, AKeyEndingItFindsTheTrackingScreenBuiltAgain)
{
    // "x" does nothing on the tracking screen: the screen it finds is the one the animation
    // left. Shift-F2 later draws the map again in the same places.
    SampleRun run;
    const ProgramResult result = run.run(
        "S-F3 wait:0.4 \"x\" snap:back.png wait:1.5 S-F2 snap:refreshed.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    const PngImage tracking = golden("tracking.png");
    for (const char* name : { "back.png", "refreshed.png" }) {
        SCOPED_TRACE(name);
        const PngImage shot = run.snap(name);
        ASSERT_EQ(shot.height, 480);
        EXPECT_TRUE(same_pixels(shot, 0, 0, tracking, 0, 0, 640, 22)) << "title and legend 1";
        EXPECT_TRUE(same_map_area(shot, golden("world.png"))) << "the world map, no disk";
    }
}

// The preview's pixels in the disk's box: the list and the panel use the light green too.
int preview_pixels(const PngImage& shot)
{
    constexpr int PREVIEW_SHOWN = 10, PREVIEW_HIDDEN = 8;
    const int left = CENTRE_X - 160, top = CENTRE_Y - 117;
    const int right = CENTRE_X + 160, bottom = CENTRE_Y + 117;
    return count_color(shot, left, top, right, bottom, PREVIEW_SHOWN)
        + count_color(shot, left, top, right, bottom, PREVIEW_HIDDEN);
}

TEST(GlobeView, AfterF4ItDrawsFiveHundredPreviewPointsForThatSatelliteAndNoneForAnother)
{
    // F4 for the space station makes over 700 steps (about 15 orbits); the globe draws the
    // first 500 of them, green where the satellite sees them and dark grey where not. Ctrl-F4
    // then counts its 250 ms cycles in the same 16-bit step count: 8,250 s make 33,000 of them,
    // past 32,767. Stopped at the top, the count still asks for the F4 points, and leaving
    // selects the space station again.
    SampleRun run;
    const ProgramResult result
        = run.run("F4 wait:1000 Esc wait:1 F3 wait:0.6 snap:own.png Esc wait:1 Down F3 wait:0.6 "
                  "snap:other.png Esc wait:1 C-F4 wait:8250 Esc wait:1 F3 wait:0.6 "
                  "snap:stepped.png Esc End");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_GT(preview_pixels(run.snap("own.png")), 500);
    EXPECT_EQ(preview_pixels(run.snap("other.png")), 0);
    EXPECT_GT(preview_pixels(run.snap("stepped.png")), 500) << "after hours of time stepping";
}

} // namespace
