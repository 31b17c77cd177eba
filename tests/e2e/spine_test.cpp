// The program driven as a user drives it: start-up, the key table, menus, help and the start-up
// failures, run headless with key scripts on the shipped sample data.

#include "e2e/sample_run.h"
#include "platform/graphics/colors.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// How many satellites the sample element file lists; going up from row 1 must land on this row.
constexpr int SAMPLE_COUNT = 12;

// The last pixel row of the menu bar, itself included, so 21 rows are compared.
constexpr int MENU_BAR_BOTTOM = 20;

bool same_menu_bar(const PngImage& a, const PngImage& b)
{
    return same_pixels(a, 0, 0, b, 0, 0, a.width, MENU_BAR_BOTTOM + 1);
}

TEST(Spine, EndAndItsPrintableTwinEndWithTheFarewell)
{
    struct Case {
        const char* why;
        const char* keys;
    };
    const std::array<Case, 2> cases { {
        { "End key", "End" },
        { "the letter O has End's byte", "\"O\"" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        const ProgramResult result = run.run(c.keys);
        EXPECT_EQ(result.status, 0);
        // The whole of standard output is compared, so a stray message before or after the
        // farewell fails the test too.
        EXPECT_EQ(result.out, FAREWELL);
    }
}

TEST(Spine, ScreensMatchTheReviewedGoldenScreenshots)
{
    for (const char* name :
        { "tracking", "menu2", "help", "world", "zoom", "globe", "page_named" }) {
        SCOPED_TRACE(name);
        SampleRun run;
        // sample_file() starts from the data directory, so the path first steps out of it: "help"
        // is read from data/../tests/e2e/golden/help.keys.
        const std::string script = "../tests/e2e/golden/" + std::string(name);
        const std::string keys = sample_file(script + ".keys");
        // A script may come with its own element file.
        if (std::filesystem::exists(
                std::filesystem::path(TARVIK_SOURCE_DIR) / "data" / (script + ".tarv.dat")))
            run.dir().write("tarv.dat", sample_file(script + ".tarv.dat"));
        const ProgramResult result = run.run(keys);
        ASSERT_EQ(result.status, 0) << result.err;
        // The script itself must save its screenshot under the golden's name, or snap() throws.
        const PngImage shot = run.snap(std::string(name) + ".png");
        const PngImage expected = golden(std::string(name) + ".png");
        // Sizes are asserted first because same_pixels() only walks the rectangle it is given and
        // would index past a smaller golden image.
        ASSERT_EQ(shot.width, expected.width);
        ASSERT_EQ(shot.height, expected.height);
        EXPECT_TRUE(same_pixels(shot, 0, 0, expected, 0, 0, shot.width, shot.height))
            << "regenerate on purpose with `make golden` and review the PNGs";
    }
}

TEST(Spine, LeavingHelpWithAFunctionKeyDispatchesItsScanCode)
{
    SampleRun run;
    // F10 is pressed while help is open, so one key press has to both close help and switch the
    // menu bar to the second legend.
    const ProgramResult result = run.run("F1 F10 wait:0.5 snap:after.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    const PngImage after = run.snap("after.png");
    EXPECT_TRUE(same_menu_bar(after, golden("menu2.png")));
    // Guards the check above: if both goldens had the same bar, a match with menu2 would prove
    // nothing.
    EXPECT_FALSE(same_menu_bar(after, golden("tracking.png")));
}

TEST(Spine, F10AfterARebuildThatDrewLegendOneDrawsLegendOneAgain)
{
    SampleRun run;
    // F10 shows legend 10; help and its rebuild draw legend 1 while the page is still 10.
    const ProgramResult result
        = run.run("F10 F1 Esc F10 wait:0.5 snap:first.png F10 wait:1 snap:second.png End");
    // The F10 after Esc moves the page from 10 back to 1, and legend 1 is already on the screen,
    // so the first snapshot still shows the tracking bar. Only the next F10 brings up legend 10.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(same_menu_bar(run.snap("first.png"), golden("tracking.png")));
    EXPECT_TRUE(same_menu_bar(run.snap("second.png"), golden("menu2.png")));
}

TEST(Spine, SelectionWrapsAndPrintableBytesActLikeTheCursorKeys)
{
    struct Case {
        const char* why;
        const char* keys;
        int selected;
    };
    // Each run starts with row 1 selected. With 12 satellites, "Up Up" goes 1, 12, 11 and "PP"
    // goes 1, 2, 3.
    const std::array<Case, 6> cases { {
        { "nothing pressed", "", 1 },
        { "Up from 1 selects the last", "Up", SAMPLE_COUNT },
        { "H has Up's byte", "\"H\"", SAMPLE_COUNT },
        { "Down from the last selects 1", "Up Down", 1 },
        { "P has Down's byte", "\"PP\"", 3 },
        { "Up twice", "Up Up", SAMPLE_COUNT - 1 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        const ProgramResult result = run.run(std::string(c.keys) + " wait:0.5 snap:list.png End");
        ASSERT_EQ(result.status, 0) << result.err;
        // selected_list_row() gives 0 when no row or several rows are highlighted, so an old
        // highlight that was not erased fails here as well.
        EXPECT_EQ(selected_list_row(run.snap("list.png"), SAMPLE_COUNT), c.selected);
    }
}

TEST(Spine, AMissingCoastlineFileIsReportedOverTheGraphicsScreenAndTheProgramGoesOn)
{
    struct Case {
        const char* why;
        const char* removed;
        const char* argument; // the program's first argument, "" for none
        const char* messages;
        const char* keys; // one key per message
    };
    // Messages reach standard output with no line break between them, so in the third case the
    // closing stars of the first run straight into the opening stars of the second. Each message
    // waits for its own key, hence two Spaces there.
    const std::array<Case, 4> cases { {
        { "coarse world set missing", "MWDB5.CCI", "", "**  Could not open mwdb5.cci **", "Space" },
        { "detailed set missing: the zoom handle", "MWDB3.ALL", "",
            "** Could not open mwdb3.all **", "Space" },
        { "argument 1 opens the detailed set twice", "MWDB3.ALL", "1",
            "**  Could not open mwdb3.all **** Could not open mwdb3.all **", "Space Space" },
        { "argument 1 does not need the coarse set", "MWDB5.CCI", "1", "", "" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        // The constructor has copied the full set, so taking one file away leaves everything else
        // in place for the run.
        std::filesystem::remove(run.dir().path() / c.removed);
        std::vector<std::string> args;
        if (*c.argument != '\0')
            args.emplace_back(c.argument);
        // The snapshot comes before the dismissing key, so it catches the first message while the
        // program is still waiting on it.
        const ProgramResult result
            = run.run(std::string("snap:message.png ") + c.keys + " End", SAMPLE_CLOCK, args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, std::string(c.messages) + FAREWELL);
        // The message stands in white at the top left of the screen while it waits.
        const int white = count_color(run.snap("message.png"), 0, 0, 8 * 31, 15, WHITE);
        // The strip counted is 248 pixels wide, room for 31 characters of 8 pixels, the length of
        // the longest single message. Without a message it must hold no white at all, which shows
        // that the count comes from the text.
        if (*c.messages != '\0')
            EXPECT_GT(white, 20);
        else
            EXPECT_EQ(white, 0);
    }
}

TEST(Spine, AMissingElementFileEndsTheProgramWithAFailureStatusAfterAKey)
{
    // The list leaves out tarv.dat, the element file, and keeps the station and coastline files,
    // so only the one failure can occur.
    SampleRun run({ "nest.dat", "MWDB3.ALL", "MWDB5.CCI" });
    // The script has no End: the one Space that answers the message must be enough to finish the
    // program.
    const ProgramResult result = run.run("Space");
    EXPECT_EQ(result.status, 2);
    // No farewell follows the message, unlike the missing coastline cases, where the program goes
    // on to a normal end.
    EXPECT_EQ(result.out, "**  Could not find, or could not open, TARV.DAT  **");
}

TEST(Spine, WithoutADisplayTheProgramSaysThereIsNoGraphicsHardware)
{
    SampleRun run;
    // The request is built by hand because SampleRun::run() always passes --headless, which would
    // do without the display this test is about.
    ProgramRequest request;
    request.binary = TARVIK_BINARY;
    request.working_dir = run.dir().path();
    // X11, Wayland and SDL's own driver choice are each found through one of these variables, so
    // all three are covered; one left set on the developer's machine could still open a window.
    request.environment = { { "DISPLAY", std::nullopt }, { "WAYLAND_DISPLAY", std::nullopt },
        { "SDL_VIDEODRIVER", std::nullopt } };
    const ProgramResult result = run_program(request);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "No graphics hardware detected!\n");
    // The hint about the option goes to standard error, which keeps standard output to the one
    // exact line checked above.
    EXPECT_NE(result.err.find("--headless"), std::string::npos) << result.err;
}

} // namespace
