// The tracking screen as a user sees it: the stored map images, the data panel's clock, scan
// and alarm, run headless with key scripts on the shipped sample data.

#include "e2e/sample_run.h"
#include "platform/graphics/colors.h"
#include "support/screen_geometry.h"
#include "support/unreplaceable_file.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace {

// The map area kept in map1.bd and map2.bd at 640x480, corners included. Its last row is also
// the station row of the panel, which is drawn after the capture, so comparisons stop above it.
const MapImageArea MAP_AREA = tracking_map_image_area();
const int MAP_AREA_LEFT = MAP_AREA.left;
const int MAP_AREA_TOP = MAP_AREA.top;
const int MAP_AREA_RIGHT = MAP_AREA.right;
const int MAP_AREA_BOTTOM = MAP_AREA.bottom;

// Sample satellites by their number in data/tarv.dat.
constexpr int SAMPLE_MOLNIYA = 10; // inclined 63 degrees, high over the station at 12:00
constexpr int SAMPLE_GEOSTATIONARY = 11; // in view, but inclined less than 60 degrees

std::string sample_record(int number)
{
    std::istringstream in(sample_file("tarv.dat"));
    std::string line;
    std::string record;
    for (int i = 1; std::getline(in, line); ++i) {
        if ((i - 1) / 4 + 1 == number)
            record += line + "\n";
    }
    return record;
}

int count_bells(const std::string& out)
{
    return static_cast<int>(std::count(out.begin(), out.end(), '\a'));
}

// A binary PPM (P6) as palette indexes, by the EGA colours.
std::optional<PngImage> read_ppm(const std::filesystem::path& path)
{
    static const std::array<std::array<int, 3>, 16> EGA { { { 0, 0, 0 }, { 0, 0, 170 },
        { 0, 170, 0 }, { 0, 170, 170 }, { 170, 0, 0 }, { 170, 0, 170 }, { 170, 85, 0 },
        { 170, 170, 170 }, { 85, 85, 85 }, { 85, 85, 255 }, { 85, 255, 85 }, { 85, 255, 255 },
        { 255, 85, 85 }, { 255, 85, 255 }, { 255, 255, 85 }, { 255, 255, 255 } } };
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max_value = 0;
    PngImage image;
    in >> magic >> image.width >> image.height >> max_value;
    in.get();
    if (!in || magic != "P6" || max_value != 255)
        return std::nullopt;
    for (int i = 0; i < image.width * image.height; ++i) {
        std::array<int, 3> rgb {};
        for (int& channel : rgb)
            channel = in.get();
        int index = -1;
        for (int c = 0; c < 16; ++c)
            if (EGA[static_cast<std::size_t>(c)] == rgb)
                index = c;
        image.indexes.push_back(index);
    }
    if (!in)
        return std::nullopt;
    return image;
}

TEST(TrackingScreen, FirstStartStoresTheMapImagesAndTheNextStartShowsThemWithoutCoastlines)
{
    SampleRun run;
    ASSERT_EQ(run.run("wait:2.5 snap:first.png End").status, 0);
    ASSERT_TRUE(std::filesystem::exists(run.dir().path() / "map1.bd"));
    ASSERT_TRUE(std::filesystem::exists(run.dir().path() / "map2.bd"));
    // An empty world data set would draw no coastline at all: the picture must come from map1.bd.
    run.dir().write("MWDB5.CCI", "");
    const ProgramResult second = run.run("wait:2.5 snap:second.png End");
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(second.out, FAREWELL);
    // Column 0 is outside the stored area: the latitude labels' left ends drawn there on the
    // first start are not part of the image.
    const PngImage first = run.snap("first.png");
    EXPECT_TRUE(
        same_pixels(first, 1, 0, run.snap("second.png"), 1, 0, first.width - 1, first.height));
}

TEST(TrackingScreen, StoredImagesOpenInAnIndependentPcxReaderWithTheScreensPixels)
{
    if (std::system("command -v pcxtoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pcxtoppm (netpbm) is not installed";
    // No satellites: nothing is drawn over the map after it was captured.
    SampleRun run;
    run.dir().write("tarv.dat", "");
    ASSERT_EQ(run.run("snap:screen.png End").status, 0);
    const PngImage screen = run.snap("screen.png");
    for (const char* image : { "map1.bd", "map2.bd" }) {
        SCOPED_TRACE(image);
        const auto ppm = run.dir().path() / (std::string(image) + ".ppm");
        const std::string command = "pcxtoppm '" + (run.dir().path() / image).string() + "' > '"
            + ppm.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const auto decoded = read_ppm(ppm);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, MAP_AREA_RIGHT - MAP_AREA_LEFT + 1);
        EXPECT_EQ(decoded->height, MAP_AREA_BOTTOM - MAP_AREA_TOP + 1);
        if (std::string(image) == "map1.bd") {
            EXPECT_TRUE(same_pixels(*decoded, 0, 0, screen, MAP_AREA_LEFT, MAP_AREA_TOP,
                decoded->width, MAP_AREA_BOTTOM - MAP_AREA_TOP));
        }
    }
}

// A PCX header of a picture of one pixel in four planes of one bit, with no bytes per line.
std::string pcx_header()
{
    std::string header(128, '\0');
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 1;
    header[65] = 4;
    return header;
}

TEST(TrackingScreen, ADamagedWorldOrFrameImageIsReportedAndMadeAgain)
{
    const std::string header = pcx_header();
    struct Case {
        const char* why;
        std::string bytes;
    };
    std::string huge = header;
    huge[8] = huge[9] = huge[10] = huge[11] = '\xff';
    huge[66] = huge[67] = '\xff';
    std::string three_planes = header;
    three_planes[65] = 3;
    std::string runaway = header;
    runaway[8] = 7; // 8 pixels wide, one row
    runaway[66] = 2;
    runaway += std::string("\xff\x00", 2); // a run of 63 bytes in a row of 8
    std::string noise;
    for (int i = 0; i < 3000; ++i)
        noise += static_cast<char>((i * 7919 + 13) % 256);
    const std::array<Case, 6> cases { {
        { "empty", "" },
        { "header only", header },
        { "wrong plane count", three_planes },
        { "run-length past the end", runaway },
        { "huge declared size", huge },
        { "random bytes", noise },
    } };
    for (const char* image : { "map1.bd", "map2.bd" })
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(image) + ": " + c.why);
            SampleRun run;
            ASSERT_EQ(run.run("End").status, 0); // makes both images
            const std::string good = run.dir().read(image);
            run.dir().write(image, c.bytes);
            const ProgramResult result = run.run("wait:1.5 End");
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.out.rfind("pcxFileDisplay error: ", 0), 0U) << result.out;
            EXPECT_NE(result.out.find(FAREWELL), std::string::npos);
            EXPECT_EQ(run.dir().read(image), good) << "the image is stored afresh";
            const ProgramResult next = run.run("End");
            EXPECT_EQ(next.out, FAREWELL) << "the next start shows it without an error";
        }
}

TEST(TrackingScreen, AStoredImageOfAnotherSizeIsMadeAgain)
{
    // A well-formed picture of one black pixel: a header, then four planes of two bytes.
    std::string one_pixel = pcx_header();
    one_pixel[66] = 2;
    one_pixel += std::string(8, '\0');
    for (const char* image : { "map1.bd", "map2.bd" }) {
        SCOPED_TRACE(image);
        SampleRun run;
        ASSERT_EQ(run.run("End").status, 0); // makes both images
        const std::string good = run.dir().read(image);
        run.dir().write(image, one_pixel);
        // At the instant of the golden zoom view, which starts from the stored frame image.
        const ProgramResult result = run.run("F2 wait:0.5 snap:zoom.png Esc End");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, FAREWELL) << "drawn again as a missing image is, without a message";
        EXPECT_EQ(run.dir().read(image), good) << "the image is stored afresh";
        EXPECT_TRUE(same_map_area(run.snap("zoom.png"), golden("zoom.png")));
    }
}

TEST(TrackingScreen, InAFolderThatCannotBeWrittenTheViewsDrawTheirOwnMaps)
{
    // No image can be stored: the zoom view draws on the empty framed window and the world map
    // comes back drawn again, as they are with the images. The key script lives in another
    // folder; the screenshots go to a folder below the locked one, which stays writable.
    SampleRun run;
    TempDir outside;
    outside.write("test.keys", "F2 wait:0.5 snap:shots/zoom.png Esc snap:shots/back.png End");
    ASSERT_TRUE(std::filesystem::create_directory(run.dir().path() / "shots"));
    UnreplaceableFile locked(run.dir().path());
    if (!locked.works())
        GTEST_SKIP() << UnreplaceableFile::SKIP_REASON;
    const ProgramResult result = run_tarvik({ "--headless", "--clock", SAMPLE_CLOCK, "--keys",
                                                (outside.path() / "test.keys").string() },
        run.dir().path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(std::filesystem::exists(run.dir().path() / "map2.bd"));
    const auto zoom_shot = load_png((run.dir().path() / "shots" / "zoom.png").string());
    const auto back_shot = load_png((run.dir().path() / "shots" / "back.png").string());
    ASSERT_TRUE(zoom_shot && back_shot);
    EXPECT_TRUE(same_map_area(*zoom_shot, golden("zoom.png")));
    EXPECT_TRUE(same_map_area(*back_shot, golden("world.png")));
}

TEST(TrackingScreen, WithoutCoastlinesNoEmptyMapIsStored)
{
    struct Case {
        const char* why;
        bool directory; // a folder in the file's place, else no file at all (or an empty one)
        bool empty;
    };
    const std::array<Case, 3> cases { {
        { "missing", false, false },
        { "empty", false, true },
        { "a folder", true, false },
    } };
    SampleRun reference;
    ASSERT_EQ(reference.run("End").status, 0);
    const std::string good = reference.dir().read("map1.bd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        std::filesystem::remove(run.dir().path() / "MWDB5.CCI");
        if (c.directory)
            std::filesystem::create_directory(run.dir().path() / "MWDB5.CCI");
        if (c.empty)
            run.dir().write("MWDB5.CCI", "");
        const ProgramResult without = run.run("\" \" wait:1.5 End");
        EXPECT_EQ(without.status, 0) << without.err;
        EXPECT_FALSE(std::filesystem::exists(run.dir().path() / "map1.bd"));
        std::filesystem::remove_all(run.dir().path() / "MWDB5.CCI");
        run.dir().write("MWDB5.CCI", sample_file("MWDB5.CCI"));
        ASSERT_EQ(run.run("End").status, 0);
        EXPECT_EQ(run.dir().read("map1.bd"), good) << "drawn and stored once the data is back";
    }
}

TEST(TrackingScreen, LocalTimeFollowsTheStationsTimeZone)
{
    // Local time at x = 514 and GMT at x = 580, both eight characters on the value row.
    constexpr int LOCAL_X = 514;
    constexpr int GMT_X = 580;
    constexpr int ROW_Y = 464;
    constexpr int WIDTH = 60;
    constexpr int HEIGHT = 12;
    struct Case {
        const char* why;
        const char* tz_line;
        bool same;
    };
    const std::array<Case, 2> cases { {
        { "zero hours behind GMT shows GMT twice", "TZ=xxx0", true },
        { "five hours behind differs", "TZ=xxx5", false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        run.dir().write("nest.dat",
            std::string("Greenwich\r\n 51.4769\r\n -0.0005\r\n      46\r\n") + c.tz_line);
        ASSERT_EQ(run.run("wait:1.5 snap:clock.png End").status, 0);
        const PngImage shot = run.snap("clock.png");
        EXPECT_GT(count_color(shot, GMT_X, ROW_Y, GMT_X + WIDTH, ROW_Y + HEIGHT, YELLOW), 50);
        EXPECT_EQ(same_pixels(shot, LOCAL_X, ROW_Y, shot, GMT_X, ROW_Y, WIDTH, HEIGHT), c.same);
    }
}

TEST(TrackingScreen, ScanBeepsThreeTimesPerVisitOnlyForAnInRangeSatelliteWithTheAlarmArmed)
{
    struct Case {
        const char* why;
        int satellite;
        const char* keys;
        bool beeps;
    };
    const std::array<Case, 3> cases { {
        { "high-inclination satellite in view", SAMPLE_MOLNIYA, "F5 wait:6 End", true },
        { "in view but inclined under 60 degrees", SAMPLE_GEOSTATIONARY, "F5 wait:6 End", false },
        { "alarm disarmed with Shift-F5", SAMPLE_MOLNIYA, "F5 S-F5 wait:6 End", false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        run.dir().write("tarv.dat", sample_record(c.satellite));
        const ProgramResult result = run.run(c.keys);
        ASSERT_EQ(result.status, 0);
        const int bells = count_bells(result.out);
        if (c.beeps) {
            EXPECT_GE(bells, 6);
            EXPECT_EQ(bells % 3, 0);
        } else {
            EXPECT_EQ(bells, 0);
        }
    }
}

TEST(TrackingScreen, ScanStepsTheSelectionOncePerCycle)
{
    // At 12:00 none of the first satellites is in range, so no beeps lengthen the cycles: after
    // F5 the fourth cycle's pause shows the fourth satellite selected.
    SampleRun run;
    ASSERT_EQ(run.run("F5 wait:3.5 snap:scan.png F5 End").status, 0);
    const PngImage shot = run.snap("scan.png");
    const ListBox list = tracking_list_box(MAX_SATELLITES);
    const ListColumns inside = list_inside_columns(list);
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row);
        const int y = list.top + row * tracking_list_row_height();
        const int red = count_color(shot, inside.left, y - 5, inside.right, y + 5, LIGHTRED);
        EXPECT_EQ(red > 0, row == 4);
    }
}

TEST(TrackingScreen, ShiftF5WithScanOffShowsTheAlarmStateWithoutTheBox)
{
    // Under the list of 12 (bottom 265): the box spans y 315 to 335, the text starts at x 549.
    SampleRun run;
    ASSERT_EQ(run.run("S-F5 wait:0.5 snap:alarm.png F5 wait:0.5 snap:scan.png End").status, 0);
    const ListBox list = tracking_list_box(12);
    const PngImage alarm = run.snap("alarm.png");
    EXPECT_EQ(count_color(alarm, list.left, 315, list.right, 315, YELLOW), 0);
    EXPECT_GT(count_color(alarm, list.left + 5, 318, list.right - 2, 332, CYAN), 20);
    const PngImage scan = run.snap("scan.png");
    EXPECT_GT(count_color(scan, list.left, 315, list.right, 315, YELLOW), 80);
}

TEST(TrackingScreen, WithoutSatellitesTheKeysThatActOnOneDoNothing)
{
    SampleRun plain;
    plain.dir().write("tarv.dat", "");
    const ProgramResult quiet = plain.run("wait:2.5 snap:plain.png End");
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_NE(quiet.err.find("tarv.dat holds no element sets"), std::string::npos) << quiet.err;
    SampleRun run;
    run.dir().write("tarv.dat", "");
    const ProgramResult result = run.run("Up Down F5 F2 S-F4 F4 wait:2.5 snap:keys.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find("Satellite"), std::string::npos) << result.err;
    const PngImage a = plain.snap("plain.png");
    const PngImage b = run.snap("keys.png");
    EXPECT_TRUE(same_pixels(a, 0, 0, b, 0, 0, a.width, a.height));
}

// The record with its epoch year (columns 19 and 20 of the first element line) replaced.
std::string with_epoch_year(const std::string& record, const char* two_digits)
{
    std::string changed = record;
    const std::size_t line_1 = changed.find('\n') + 1;
    changed.replace(line_1 + 18, 2, two_digits);
    return changed;
}

TEST(TrackingScreen, ASatelliteTheModelRefusesIsNotDrawnInAnotherSatellitesPlace)
{
    // The same orbit twice, the second copy dated 2030: at the clock's 2018 the model refuses
    // it, and it must neither hide the first nor take over its values.
    const std::string geostationary = sample_record(SAMPLE_GEOSTATIONARY);
    SampleRun alone;
    alone.run("wait:0.1 End");
    alone.dir().write("tarv.dat", geostationary);
    ASSERT_EQ(alone.run("wait:2.5 snap:alone.png End").status, 0);
    SampleRun both;
    both.run("wait:0.1 End");
    both.dir().write("tarv.dat", geostationary + with_epoch_year(geostationary, "30"));
    const ProgramResult result
        = both.run("wait:2.5 snap:both.png wait:0.2 Down wait:2.3 snap:refused.png End");
    ASSERT_EQ(result.status, 0) << result.err;

    const PngImage with_refused = both.snap("both.png");
    EXPECT_TRUE(same_pixels(alone.snap("alone.png"), MAP_AREA_LEFT, MAP_AREA_TOP, with_refused,
        MAP_AREA_LEFT, MAP_AREA_TOP, MAP_AREA_RIGHT - MAP_AREA_LEFT + 1,
        MAP_AREA_BOTTOM - MAP_AREA_TOP + 1))
        << "the refused satellite changed the map: its marker was drawn somewhere";

    // Selected, it shows no position or look angles of its own (it never had any), only the
    // frequency of its element set.
    const MapWindow map = tracking_map_window();
    const int VALUE_ROW_TOP = panel_value_row_top(map);
    const int VALUE_ROW_BOTTOM = VALUE_ROW_TOP + 14;
    const int FREQUENCY_X = map.origin_x + PANEL_FREQUENCY_X;
    constexpr int VALUE_COLOR = YELLOW;
    const PngImage refused = both.snap("refused.png");
    EXPECT_EQ(count_color(refused, map.origin_x, VALUE_ROW_TOP, FREQUENCY_X - 4, VALUE_ROW_BOTTOM,
                  VALUE_COLOR),
        0);
    EXPECT_GT(count_color(refused, FREQUENCY_X, VALUE_ROW_TOP, FREQUENCY_X + 50, VALUE_ROW_BOTTOM,
                  VALUE_COLOR),
        0);
    EXPECT_GT(count_color(with_refused, map.origin_x, VALUE_ROW_TOP, FREQUENCY_X - 4,
                  VALUE_ROW_BOTTOM, VALUE_COLOR),
        0)
        << "the first satellite's values are shown while it is selected";
}

} // namespace
