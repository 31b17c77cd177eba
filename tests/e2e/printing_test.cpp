// Printing from the tracking screen (F6) as a user sees it: the emulated printer's stream and
// pages in printer/, and the other destinations of --printer.

#include "e2e/sample_run.h"
#include "support/printed_dump.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr std::size_t FULL_DUMP_BYTES = 45'376;
constexpr std::size_t STOPPED_DUMP_BYTES = 16;
constexpr int SELECTED_FILL_COLOR = 11;
constexpr int TRACK_PIXELS_AT_MOST = 40;

TEST(Printing, F6PrintsTheTrackingScreenWithoutMarkersAndRendersThePage)
{
    // The snap is taken as the dump polls the keyboard before its first strip: the screen it
    // prints.
    SampleRun run;
    const ProgramResult result = run.run("wait:1.5 F6 snap:printed.png wait:2 End");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string stream = run.dir().read("printer/lpt1.prn");
    EXPECT_EQ(stream.size(), FULL_DUMP_BYTES);
    const PngImage screen = run.snap("printed.png");
    const auto dump = read_printed_dump(stream, screen.width);
    ASSERT_TRUE(dump);
    EXPECT_EQ(dots_differing_from(*dump, screen), 0);
    // The selected satellite's marker would fill some 150 pixels with cyan; the track of
    // satellite 4 has that colour too, but only a few pixels of it.
    EXPECT_LT(count_color(screen, 40, 70, 505, 399, SELECTED_FILL_COLOR), TRACK_PIXELS_AT_MOST)
        << "no marker";
    EXPECT_GT(count_color(screen, 40, 464, 500, 479, 14), 0) << "the panel's values are shown";
    EXPECT_TRUE(std::filesystem::exists(run.dir().path() / "printer" / "page-0001.png"));
    EXPECT_NE(result.err.find("tarvik: printed printer/page-0001.png"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("printed"), std::string::npos) << "never on the screen";
}

TEST(Printing, TwoF6TypedTogetherMakeAStoppedJobAndAFullOne)
{
    // The second F6's zero byte stops the first dump before its first strip; its "@" is then
    // dispatched and prints the screen in full.
    SampleRun run;
    const ProgramResult result = run.run("wait:1.5 F6 F6 wait:2 End");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string stream = run.dir().read("printer/lpt1.prn");
    ASSERT_EQ(stream.size(), STOPPED_DUMP_BYTES + FULL_DUMP_BYTES);
    EXPECT_EQ(stream.substr(0, STOPPED_DUMP_BYTES),
        std::string("\x1b"
                    "3\x15")
            + std::string(10, '\n')
            + "\x1b"
              "2\f");
    EXPECT_TRUE(read_printed_dump(stream.substr(STOPPED_DUMP_BYTES), 640));
}

TEST(Printing, TheOtherDestinations)
{
    struct Case {
        const char* why;
        const char* destination;
        const char* file; // where the bytes land, "" when nowhere
        const char* error; // what standard error must say, "" for nothing in particular
    };
    const std::array<Case, 3> cases { {
        { "a file: the raw bytes, no pages", "saved.prn", "saved.prn", "" },
        { "a command reading the job", "|cat > piped.prn", "piped.prn", "" },
        { "a command that fails is reported", "|cat > /dev/null; exit 3", "", "status 3" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        const ProgramResult result
            = run.run("wait:1.5 F6 wait:2 End", SAMPLE_CLOCK, { "--printer", c.destination });
        ASSERT_EQ(result.status, 0) << result.err;
        if (*c.file != '\0') {
            EXPECT_EQ(run.dir().read(c.file).size(), FULL_DUMP_BYTES);
        }
        if (*c.error != '\0') {
            EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        }
        EXPECT_FALSE(std::filesystem::exists(run.dir().path() / "printer"));
    }
}

TEST(Printing, ASavedStreamRendersAlone)
{
    SampleRun run;
    ASSERT_EQ(run.run("wait:1.5 F6 wait:2 End").status, 0);
    const ProgramResult rendered
        = run_tarvik({ "--render-print", "printer/lpt1.prn", "again" }, run.dir().path());
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    EXPECT_EQ(run.dir().read("again/page-0001.png"), run.dir().read("printer/page-0001.png"));
}

} // namespace
