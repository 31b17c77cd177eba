// Printing from the tracking screen (F6) as a user sees it: the emulated printer's stream and
// pages in printer/, and the other destinations of --printer.

#include "e2e/sample_run.h"
#include "platform/graphics/colors.h"
#include "support/printed_dump.h"

#include <array>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t FULL_DUMP_BYTES = 45'376;
constexpr std::size_t STOPPED_DUMP_BYTES = 16;
constexpr int SELECTED_FILL_COLOR = LIGHTCYAN;
constexpr int TRACK_PIXELS_AT_MOST = 40;

// The page files that a run's standard error names as printed, in order.
std::vector<std::string> printed_pages(const std::string& err)
{
    static const std::regex printed("tarvik: printed printer/(page-[0-9]+\\.png)");
    std::vector<std::string> pages;
    for (std::sregex_iterator it(err.begin(), err.end(), printed), end; it != end; ++it)
        pages.push_back((*it)[1]);
    return pages;
}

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
    EXPECT_GT(count_color(screen, 40, 464, 500, 479, YELLOW), 0) << "the panel's values are shown";
    EXPECT_TRUE(std::filesystem::exists(run.dir().path() / "printer" / "page-0001.png"));
    EXPECT_NE(result.err.find("tarvik: printed printer/page-0001.png"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("printed"), std::string::npos) << "never on the screen";
}

TEST(Printing, TwoF6TypedTogetherMakeAStoppedJobAndAFullOne)
{
    // The second F6's zero byte stops the first dump before its first strip; its "@" is then
    // dispatched and prints the screen in full (after the first job's page name has been shown
    // for two seconds; End comes after the second's).
    SampleRun run;
    const ProgramResult result = run.run("wait:1.5 F6 F6 wait:5 End");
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

TEST(Printing, ThePageF6PrintedIsNamedOverTheTopBandForTwoSeconds)
{
    constexpr int TOP_BAND_ROWS = 21;
    struct Case {
        const char* why;
        std::vector<std::string> args;
        bool named; // the band shows the page's name, as reviewed in the golden screenshot
    };
    const std::array<Case, 2> cases { {
        { "the emulated printer: its page file", {}, true },
        { "a file: no pages, nothing shown", { "--printer", "saved.prn" }, false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        // "before" is taken as the dump reads the screen (F6 is read once the tracking cycle's
        // second is over, at 2 s), "shown" during the two seconds, "after" past them.
        const ProgramResult result
            = run.run("wait:1.5 F6 snap:before.png wait:1 snap:shown.png wait:2 snap:after.png End",
                SAMPLE_CLOCK, c.args);
        ASSERT_EQ(result.status, 0) << result.err;
        const PngImage before = run.snap("before.png");
        const PngImage shown = run.snap("shown.png");
        EXPECT_EQ(
            same_pixels(shown, 0, 0, golden("page_named.png"), 0, 0, 640, TOP_BAND_ROWS), c.named);
        EXPECT_EQ(same_pixels(shown, 0, 0, before, 0, 0, 640, TOP_BAND_ROWS), !c.named);
        EXPECT_TRUE(same_pixels(run.snap("after.png"), 0, 0, before, 0, 0, 640, TOP_BAND_ROWS))
            << "the band is put back";
    }
}

TEST(Printing, TwoInstancesPrintingAtOnceGiveWholePagesNumberedOnce)
{
    // Two real processes in one working directory, each pressing F6 twenty times, started
    // together: their jobs must neither interleave in the stream nor race for page names.
    constexpr int SCREENS_EACH = 20;
    SampleRun run;
    std::string keys = "wait:1.5";
    for (int i = 0; i < SCREENS_EACH; ++i)
        keys += " F6 wait:3";
    run.dir().write("twenty.keys", keys + " End");
    ProgramRequest both;
    both.binary = "/bin/sh";
    both.args = { "-c",
        "\"$0\" --headless --clock $1 --keys twenty.keys 2> a.err & a=$!; "
        "\"$0\" --headless --clock $1 --keys twenty.keys 2> b.err & b=$!; "
        "wait $a || exit 10; wait $b || exit 11",
        TARVIK_BINARY, SAMPLE_CLOCK };
    both.working_dir = run.dir().path();
    const ProgramResult result = run_program(both);
    ASSERT_FALSE(result.timed_out);
    ASSERT_EQ(result.status, 0) << run.dir().read("a.err") << run.dir().read("b.err");

    const std::string stream = run.dir().read("printer/lpt1.prn");
    std::vector<std::string> dumps;
    for (std::size_t at = 0; at < stream.size() && dumps.size() <= 2 * SCREENS_EACH;) {
        const auto dump = read_printed_dump(std::string_view(stream).substr(at), 640);
        ASSERT_TRUE(dump) << "a whole dump at byte " << at;
        ASSERT_EQ(dump->bytes, FULL_DUMP_BYTES) << "at byte " << at;
        dumps.push_back(stream.substr(at, dump->bytes));
        at += dump->bytes;
    }
    ASSERT_EQ(dumps.size(), 2U * SCREENS_EACH);

    // Each instance names its own twenty pages; together every number from 1 to 40 once.
    std::set<std::string> named;
    for (const char* err : { "a.err", "b.err" }) {
        SCOPED_TRACE(err);
        const std::string said = run.dir().read(err);
        EXPECT_EQ(said.find("could not write"), std::string::npos) << said;
        const std::vector<std::string> pages = printed_pages(said);
        EXPECT_EQ(pages.size(), static_cast<std::size_t>(SCREENS_EACH)) << said;
        named.insert(pages.begin(), pages.end());
    }
    std::set<std::string> expected;
    for (int page = 1; page <= 2 * SCREENS_EACH; ++page)
        expected.insert(
            "page-" + std::string(page < 10 ? "000" : "00") + std::to_string(page) + ".png");
    EXPECT_EQ(named, expected);
    for (const auto& entry : std::filesystem::directory_iterator(run.dir().path() / "printer")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "lpt1.prn" || expected.contains(name)) << name << " left behind";
    }

    // Page n is the n-th dump in the stream, as that dump alone renders it.
    std::map<std::string, std::string> page_of_dump;
    for (std::size_t n = 0; n < dumps.size(); ++n) {
        SCOPED_TRACE(n + 1);
        if (!page_of_dump.contains(dumps[n])) {
            const std::string folder = "alone" + std::to_string(n);
            run.dir().write(folder + ".prn", dumps[n]);
            const ProgramResult alone
                = run_tarvik({ "--render-print", folder + ".prn", folder }, run.dir().path());
            ASSERT_EQ(alone.status, 0) << alone.err;
            page_of_dump[dumps[n]] = run.dir().read(folder + "/page-0001.png");
        }
        const std::string name = *std::next(expected.begin(), static_cast<long>(n));
        EXPECT_EQ(run.dir().read("printer/" + name), page_of_dump[dumps[n]]);
    }
}

TEST(Printing, AJobKilledWhileItsPageIsWrittenIsCutOffAndItsPageFileGoes)
{
    // strace ends the program with SIGKILL as it renames the second F6's page into place: the
    // job is whole in the stream, its page is not. The next job takes that page's place.
    constexpr const char* STRACE = "/usr/bin/strace";
    if (!std::filesystem::exists(STRACE))
        GTEST_SKIP() << "needs strace to kill the program at a chosen system call";
    SampleRun run;
    run.dir().write("two.keys", "wait:1.5 F6 wait:3 F6 wait:3 End");
    ProgramRequest killed;
    killed.binary = STRACE;
    killed.args = { "-f", "-qq", "-o", "/dev/null", "-e", "trace=renameat", "-e",
        "inject=renameat:signal=KILL:when=2", TARVIK_BINARY, "--headless", "--clock", SAMPLE_CLOCK,
        "--keys", "two.keys" };
    killed.working_dir = run.dir().path();
    const ProgramResult first = run_program(killed);
    ASSERT_EQ(first.status, 128 + SIGKILL) << first.err;
    ASSERT_EQ(run.dir().read("printer/lpt1.prn").size(), 2 * FULL_DUMP_BYTES);

    const ProgramResult next = run.run("wait:1.5 F6 wait:3 End");
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(printed_pages(next.err), std::vector<std::string> { "page-0002.png" }) << next.err;
    EXPECT_EQ(run.dir().read("printer/lpt1.prn").size(), 2 * FULL_DUMP_BYTES);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(run.dir().path() / "printer"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string> { "lpt1.prn", "page-0001.png", "page-0002.png" }));
}

} // namespace
