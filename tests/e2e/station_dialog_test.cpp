// The station dialogue (F8) as a user goes through it: the program run headless on the sample
// data, the answers typed by key scripts, the text screen saved at each stage, and the
// tracking screen that comes back with the station the file then holds.

#include "e2e/sample_run.h"
#include "e2e/text_screen_snap.h"
#include "platform/files/files.h"
#include "platform/graphics/colors.h"
#include "support/unreplaceable_file.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Scripted answers go through the F8 station dialogue, and three results are compared: the saved
// text screen, standard output and the rewritten nest.dat. A SampleRun supplies the directory a
// test works in, so a test plants or omits nest.dat first, then runs the key script, and only then
// reads the files and pictures the script's snap steps left there. The constants below are the
// sample station and the questions as they read when that station is offered. Tests that go on to
// the tracking screen compare its station row and clocks with a golden picture or a fresh start,
// to see which station the program ended up using.
const std::string SAMPLE_STATION
    = "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx5";

// The banner box on rows 1 to 3, in code page 437's box-drawing bytes.
const std::string BOX_TOP = "\xD5" + std::string(77, '\xCD') + "\xB8";
// 19 spaces, 38 characters of title and 20 spaces make the same 77 columns as the horizontal bars,
// so with its two sides the box is 79 wide. A longer or shorter title needs its padding changed to
// match.
const std::string BOX_TITLE = "\xB3" + std::string(19, ' ')
    + "Tarvik:  GROUND STATION UPDATE PROGRAM" + std::string(20, ' ') + "\xB3";
const std::string BOX_BOTTOM = "\xD4" + std::string(77, '\xCD') + "\xBE";

// The same box as standard output carries it: code page 437's characters in UTF-8.
std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}
const std::string TERMINAL_BOX_TOP = "╒" + repeated("═", 77) + "╕";
const std::string TERMINAL_BOX_TITLE = "│" + std::string(19, ' ')
    + "Tarvik:  GROUND STATION UPDATE PROGRAM" + std::string(20, ' ') + "│";
const std::string TERMINAL_BOX_BOTTOM = "╘" + repeated("═", 77) + "╛";

// The offered name is right-aligned in 25 columns: 7 spaces before the 18 characters of the sample
// name. A station without a name shows 25 spaces there.
const std::string NAME_QUESTION = "Station Name:  (<CR> =        Wallops Island, VA)  ==>  ";
// Numbers are offered rounded to two decimals, 37.9462 as 37.95, but Enter keeps the full value:
// the file still gets 37.9462 afterwards.
const std::string LATITUDE_QUESTION = "Station Latitude (DD.dd):     (<CR> =  37.95 deg)  ==>  ";
const std::string LONGITUDE_QUESTION = "Station Longitude (DD.DD):    (<CR> = -75.46 deg)  ==>  ";
const std::string ELEVATION_QUESTION = "Station Elevation (msl):      (<CR> =  12.00 m  )  ==>  ";
const std::string HOURS_DIRECTION
    = "Hours BEHIND GMT:  5 = US east coast (GMT-5),  -1 = central Europe (GMT+1)";
// The hours stand in three columns, "  5" or " -1", with the sign of the file's TZ line: positive
// is behind GMT.
const std::string HOURS_QUESTION = "Hours from GMT:  (-12 - +12)  (<CR> =   5    hrs)  ==>  ";
const std::string SAVE_QUESTION
    = " Would you like to make these changes permanent?  ( Y/N, <CR> = Y)  ";

// The panel's station row at 640x480: "Station:" and the name, under the map.
constexpr int STATION_ROW_LEFT = 40;
constexpr int STATION_ROW_TOP = 430;
constexpr int STATION_ROW_WIDTH = 480;
constexpr int STATION_ROW_HEIGHT = 12;
constexpr int STATION_NAME_COLOR = YELLOW;
// Local time and GMT on the value row.
constexpr int LOCAL_TIME_X = 514;
constexpr int GMT_X = 580;
constexpr int VALUE_ROW_Y = 464;
constexpr int CLOCK_WIDTH = 60;
constexpr int CLOCK_HEIGHT = 12;

// Compares the row at the same place in both pictures, from x 40 to 519, so a name that is
// shorter, longer or drawn elsewhere counts as a difference.
bool same_station_row(const PngImage& a, const PngImage& b)
{
    return same_pixels(a, STATION_ROW_LEFT, STATION_ROW_TOP, b, STATION_ROW_LEFT, STATION_ROW_TOP,
        STATION_ROW_WIDTH, STATION_ROW_HEIGHT);
}

// Compares two areas of one picture, so no clock reading has to be known: the areas match when
// both times are drawn alike, which means an offset of 0 hours. Tests type 0 hours to make the
// typed station tell itself apart from the sample's 5.
bool local_time_shows_gmt(const PngImage& shot)
{
    return same_pixels(
        shot, LOCAL_TIME_X, VALUE_ROW_Y, shot, GMT_X, VALUE_ROW_Y, CLOCK_WIDTH, CLOCK_HEIGHT);
}

// The tracking screen of a fresh start on the sample data with this station file.
PngImage fresh_start_with_station(const std::string& station)
{
    SampleRun run;
    run.dir().write("nest.dat", station);
    EXPECT_EQ(run.run("wait:0.5 snap:fresh.png End").status, 0);
    return run.snap("fresh.png");
}

// Walks both sides of the upper limits: 90.01 degrees and 13 hours are asked again, 90 and 180
// degrees are taken.
TEST(StationSetUpKey, EveryStageOnTheTextScreenAndTheFileWritten)
{
    SampleRun run;
    const ProgramResult result = run.run("F8 snap:name.txt \"My Station\" Enter snap:latitude.txt "
                                         "\"90.01\" Enter snap:again.txt \"90\" Enter "
                                         "\"180\" Enter snap:elevation.txt \"12.7\" Enter "
                                         "\"13\" Enter snap:hours_again.txt \"0\" Enter "
                                         "snap:save.txt Enter wait:0.5 snap:after.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    // The empty first entry is row 0, which puts the box on rows 1 to 3; after another empty row
    // the questions start on row 5.
    const std::vector<std::string> top { "", BOX_TOP, BOX_TITLE, BOX_BOTTOM, "" };
    auto rows = [&](std::vector<std::string> lines) {
        std::vector<std::string> all = top;
        all.insert(all.end(), lines.begin(), lines.end());
        return text_screen_of(all);
    };
    EXPECT_EQ(run.dir().read("name.txt"), rows({ NAME_QUESTION }));
    EXPECT_EQ(
        run.dir().read("latitude.txt"), rows({ NAME_QUESTION + "My Station", LATITUDE_QUESTION }));
    EXPECT_EQ(run.dir().read("again.txt"),
        rows({ NAME_QUESTION + "My Station", LATITUDE_QUESTION + "90.01", LATITUDE_QUESTION }))
        << "90.01 is asked again on the next line";
    EXPECT_EQ(run.dir().read("elevation.txt"),
        rows({ NAME_QUESTION + "My Station", LATITUDE_QUESTION + "90.01", LATITUDE_QUESTION + "90",
            LONGITUDE_QUESTION + "180", ELEVATION_QUESTION }));
    // A refused answer stays on the screen and its question is repeated below it, but the
    // direction line above the hours is printed just once.
    const std::vector<std::string> answered { NAME_QUESTION + "My Station",
        LATITUDE_QUESTION + "90.01", LATITUDE_QUESTION + "90", LONGITUDE_QUESTION + "180",
        ELEVATION_QUESTION + "12.7", HOURS_DIRECTION, HOURS_QUESTION + "13", HOURS_QUESTION };
    EXPECT_EQ(run.dir().read("hours_again.txt"), rows(answered));
    std::vector<std::string> at_save = answered;
    // The typed 0 has to be added while the hours question is still the last row; after the
    // insert, back() would be the save question.
    at_save.back() += "0";
    at_save.insert(at_save.end(), { "", "", SAVE_QUESTION });
    EXPECT_EQ(run.dir().read("save.txt"), rows(at_save));

    // Numbers are right-aligned in 8 columns, degrees with four decimals, and no line end follows
    // the TZ line. The elevation loses its fraction: 12.7 is stored as 12, not 13.
    EXPECT_EQ(
        run.dir().read("nest.dat"), "My Station\r\n 90.0000\r\n180.0000\r\n      12\r\nTZ=xxx0");
    // One beep for 90.01 and one before the last question; none for the hours asked again.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\a'), 2) << result.out;

    // Back on the tracking screen: the new name in the panel, and local time is GMT.
    const PngImage after = run.snap("after.png");
    const PngImage fresh = fresh_start_with_station(run.dir().read("nest.dat"));
    // Without this count, two empty rows would pass the comparison that follows.
    EXPECT_GT(
        count_color(after, STATION_ROW_LEFT, STATION_ROW_TOP, STATION_ROW_LEFT + STATION_ROW_WIDTH,
            STATION_ROW_TOP + STATION_ROW_HEIGHT, STATION_NAME_COLOR),
        50);
    EXPECT_TRUE(same_station_row(after, fresh));
    EXPECT_FALSE(same_station_row(after, golden("tracking.png")));
    EXPECT_TRUE(local_time_shows_gmt(after));
    EXPECT_FALSE(local_time_shows_gmt(golden("tracking.png"))) << "the sample is GMT - 5";
}

// The lower limits, -90 and -180 degrees and -12 hours, are all accepted at the first try. An
// Enter on its own echoes nothing, so the name question is followed directly by the line end.
TEST(StationSetUpKey, TheProgramsOutputIsTheDialogueByteForByte)
{
    SampleRun run;
    const ProgramResult result = run.run(
        "F8 Enter \"-90\" Enter \"-180\" Enter \"-0.5\" Enter \"-12\" Enter \"no\" Enter End");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
        "\n" + TERMINAL_BOX_TOP + "\n" + TERMINAL_BOX_TITLE + "\n" + TERMINAL_BOX_BOTTOM + "\n\n"
            + NAME_QUESTION + "\n" + LATITUDE_QUESTION + "-90\n" + LONGITUDE_QUESTION + "-180\n"
            + ELEVATION_QUESTION + "-0.5\n" + HOURS_DIRECTION + "\n" + HOURS_QUESTION
            + "-12\n\a\n\n" + SAVE_QUESTION + "no\n" + FAREWELL);
    // -180.0000 needs 9 characters and widens its line instead of being cut to 8. The elevation is
    // cut towards zero, so -0.5 gives 0 and not -1.
    EXPECT_EQ(run.dir().read("nest.dat"),
        "Wallops Island, VA\r\n-90.0000\r\n-180.0000\r\n       0\r\nTZ=xxx-12");
}

TEST(StationSetUpKey, FileContentsAfterTheEdgeCases)
{
    const std::string name_30 = "Thirty characters of a name!!!";
    struct Case {
        const char* why;
        std::string keys;
        std::string file;
    };
    // The six answers are name, latitude, longitude, elevation, hours and save. In the last case
    // the 7 hours and the new name would both show in the file if N did not hold the write back.
    const std::array cases {
        Case { "Enter everywhere rewrites the file with its own time zone",
            "Enter Enter Enter Enter Enter Enter",
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3" },
        Case { "-180 is a longitude, -0.5 m stores 0, -12 hours are accepted",
            "Enter Enter \"-180\" Enter \"-0.5\" Enter \"-12\" Enter Enter",
            "Wallops Island, VA\r\n 37.9462\r\n-180.0000\r\n       0\r\nTZ=xxx-12" },
        Case { "a name of 30 characters is stored as 24",
            "\"" + name_30 + "\" Enter Enter Enter Enter Enter Enter",
            name_30.substr(0, 24) + "\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3" },
        Case { "no, two letters, writes", "\"Other\" Enter Enter Enter Enter Enter \"no\" Enter",
            "Other\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3" },
        Case { "N leaves the file as it was",
            "\"Other\" Enter Enter Enter Enter \"7\" Enter \"N\" Enter",
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        // Hours other than the 5 the dialogue offered before it read the file's.
        std::string station = SAMPLE_STATION;
        // Works on the last character because the sample ends in its hours digit with no line end:
        // "TZ=xxx5" becomes "TZ=xxx3".
        station.back() = '3';
        run.dir().write("nest.dat", station);
        const ProgramResult result = run.run("F8 " + c.keys + " End");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(run.dir().read("nest.dat"), c.file);
    }
}

TEST(StationSetUpKey, TheFilesTimeZoneIsOfferedAndEnterKeepsItAsWritten)
{
    // The TZ line is last, so the code below can cut at "TZ=" and put each case's own line there;
    // the Berlin name and coordinates stay the same even for the New York zone.
    const std::string central_europe
        = "Berlin\r\n 52.5200\r\n 13.4050\r\n      34\r\nTZ=CET-1CEST,M3.5.0,M10.5.0/3";
    struct Case {
        const char* why;
        std::string tz_line;
        std::string hours_answer; // "" for Enter
        std::string offered;
        std::string written;
    };
    // A typed number replaces the line even if it equals the one offered: -1 typed over the CET
    // rule gives "TZ=xxx-1", and the daylight-saving part is gone. For America/New_York the offer
    // is 5, its standard time, not the 4 of summer.
    const std::array cases {
        Case { "a daylight-saving rule survives Enter", "TZ=CET-1CEST,M3.5.0,M10.5.0/3", "", " -1",
            "TZ=CET-1CEST,M3.5.0,M10.5.0/3" },
        Case { "a typed number replaces it", "TZ=CET-1CEST,M3.5.0,M10.5.0/3", "\"-1\" ", " -1",
            "TZ=xxx-1" },
        Case { "the writer's own line with hours ahead of GMT", "TZ=xxx-1", "", " -1", "TZ=xxx-1" },
        Case { "a zone name", "TZ=America/New_York", "", "  5", "TZ=America/New_York" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        const std::string station
            = central_europe.substr(0, central_europe.rfind("TZ=")) + c.tz_line;
        run.dir().write("nest.dat", station);
        // Four Enters pass name, latitude, longitude and elevation, so the picture is taken with
        // the hours question open. A typed answer carries its own trailing space to separate it
        // from the Enter that follows.
        const ProgramResult result = run.run(
            "F8 Enter Enter Enter Enter snap:hours.txt " + c.hours_answer + "Enter Enter End");
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string screen = run.dir().read("hours.txt");
        EXPECT_NE(screen.find(HOURS_DIRECTION
                      + "\nHours from GMT:  (-12 - +12)  (<CR> = " + c.offered + "    hrs)  ==>"),
            std::string::npos)
            << screen;
        // The part before "TZ=" must come back byte for byte too: 13.4050 survives although the
        // question shows only two decimals.
        EXPECT_EQ(run.dir().read("nest.dat"), station.substr(0, station.rfind("TZ=")) + c.written);
    }
}

TEST(StationSetUpKey, AnsweringNLeavesTheFileAndTheStationRevertsToIt)
{
    SampleRun run;
    // Name, latitude and hours are all changed before the N, so a typed value left in memory would
    // show in the panel or the clocks.
    const ProgramResult result
        = run.run("F8 \"Other\" Enter \"10\" Enter Enter Enter \"0\" Enter \"N\" Enter wait:0.5 "
                  "snap:after.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.ends_with("\n\a Leaving NEST.DAT unchanged..." + std::string(FAREWELL)))
        << result.out;
    EXPECT_EQ(run.dir().read("nest.dat"), SAMPLE_STATION);
    const PngImage after = run.snap("after.png");
    EXPECT_TRUE(same_station_row(after, golden("tracking.png")));
    EXPECT_FALSE(local_time_shows_gmt(after)) << "the file's 5 hours, not the 0 typed";
}

TEST(StationSetUpKey, WithoutAStationFileTheDefaultsAreOfferedAndWritten)
{
    // Leaves nest.dat out of the data files, so the dialogue has to start from the program's
    // built-in station.
    SampleRun run({ "tarv.dat", "MWDB3.ALL", "MWDB5.CCI" });
    const ProgramResult result = run.run("F8 snap:name.txt Enter Enter Enter Enter Enter "
                                         "snap:save.txt Enter End");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string screen = run.dir().read("save.txt");
    EXPECT_EQ(screen.find("Could not open"), std::string::npos) << "the message is cleared";
    EXPECT_NE(
        screen.find("Station Name:  (<CR> = " + std::string(25, ' ') + ")  ==>"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("(<CR> =  42.25 deg)"), std::string::npos) << screen;
    EXPECT_NE(screen.find("(<CR> = -83.75 deg)"), std::string::npos) << screen;
    EXPECT_NE(screen.find("(<CR> = 270.00 m  )"), std::string::npos) << screen;
    // The empty name still takes its line, so the file starts with a line end and the latitude
    // stays on the second line.
    EXPECT_EQ(run.dir().read("nest.dat"), "\r\n 42.2500\r\n-83.7500\r\n     270\r\nTZ=xxx5");
}

TEST(StationSetUpKey, AFailedWriteLosesNothing)
{
    SampleRun run;
    // Has to live until the end of the test, since the program must meet the locked file while it
    // runs. Where the lock has no effect the write would succeed, so the test is skipped.
    const UnreplaceableFile locked(run.dir().path() / "nest.dat");
    if (!locked.works())
        GTEST_SKIP() << UnreplaceableFile::SKIP_REASON;
    const ProgramResult result = run.run(
        "F8 \"Other\" Enter Enter Enter Enter \"0\" Enter Enter wait:0.5 snap:after.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    // The save question was answered with Enter, meaning yes, so this message comes from the write
    // itself and not from a refusal.
    EXPECT_TRUE(result.out.ends_with(
        "  \n** Could not open NEST.DAT. Not updating file. **" + std::string(FAREWELL)))
        << result.out;
    EXPECT_EQ(run.dir().read("nest.dat"), SAMPLE_STATION);
    const PngImage after = run.snap("after.png");
    // After the failed write the panel and clocks follow the file again: the sample's name, and 5
    // hours instead of the 0 typed.
    EXPECT_TRUE(same_station_row(after, golden("tracking.png")));
    EXPECT_FALSE(local_time_shows_gmt(after));
}

} // namespace
