// The listing viewer after a run as a user sees it: printing the listing with F6 to the printer
// port's destinations, a printer that cannot be reached, and a listing that cannot be written
// or read. Run headless on a hand-made geostationary satellite high in the station's sky, so
// that every step is listed.

#include "e2e/sample_run.h"
#include "platform/graphics/colors.h"
#include "support/hand_made_sets.h"
#include "support/screen_cells.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr const char* CLOCK = "2023-11-15T00:00:00Z";
constexpr const char* LISTING = "GEO.win";
// What the printout begins with: "\nFile: %20s\n\n\n" with the listing's name, every line end
// reaching the printer as CR LF.
const std::string PRINTOUT_HEADER = "\r\nFile: " + std::string(13, ' ') + "GEO.win\r\n\r\n\r\n";

std::int64_t clock_s()
{
    return platform::parse_iso8601_utc(CLOCK).value_or(0);
}

// A fresh working directory with the coastlines, the satellite and its station.
class ListingRun {
public:
    ListingRun()
    {
        run_.dir().write("tarv.dat", element_record(geostationary_set()));
        run_.dir().write(
            "nest.dat", station_file(station_for(geostationary_set(), clock_s(), Sky::IN_VIEW)));
    }
    SampleRun& run() { return run_; }
    std::string read(const std::string& name) { return run_.dir().read(name); }

private:
    SampleRun run_ { "MWDB3.ALL", "MWDB5.CCI" };
};

int count_of(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string window_text(const PngImage& shot)
{
    std::string text;
    for (int row = 2; row <= 4; ++row)
        text += cell_row_text(shot, row, 1, 78);
    return text;
}

TEST(ListingViewer, LeavingPutsBackTheTopOfTheMapItCovered)
{
    // The viewer's band reaches over the top of the map: its frame, the "90" label at the left
    // edge and the first rows of the map. A run stopped at its first step changes nothing there.
    constexpr int BAND_BOTTOM = 85;
    SampleRun run;
    const ProgramResult result = run.run("snap:before.png S-F4 Esc Esc snap:after.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(same_pixels(run.snap("before.png"), 0, 0, run.snap("after.png"), 0, 0, 640,
        BAND_BOTTOM + 1));
}

TEST(ListingViewer, F6PrintsTheHeaderAndTheListingAsStoredToAFile)
{
    ListingRun p;
    const ProgramResult result
        = p.run().run("S-F4 wait:1 Esc Down Down F6 wait:1 snap:printed.png Esc End", CLOCK,
            { "--printer", "out.prn" });
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string listing = p.read(LISTING);
    ASSERT_GT(listing.size(), 5 * 79U) << "a listing of several records";
    EXPECT_EQ(p.read("out.prn"), PRINTOUT_HEADER + listing);
    // The view is back at the top of the file, in its light cyan.
    const PngImage shot = p.run().snap("printed.png");
    EXPECT_EQ(window_text(shot).substr(0, 77), listing.substr(0, 77));
    EXPECT_EQ(cell_ink_color(shot, 1, 2), LIGHTCYAN);
}

TEST(ListingViewer, TheEmulatedPrinterPutsTheListingOnAPage)
{
    ListingRun p;
    const ProgramResult result = p.run().run("S-F4 wait:1 Esc F6 Esc End", CLOCK);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(p.read("printer/lpt1.prn"), PRINTOUT_HEADER + p.read(LISTING));
    EXPECT_TRUE(std::filesystem::exists(p.run().dir().path() / "printer" / "page-0001.png"));
    EXPECT_NE(result.err.find("tarvik: printed printer/page-0001.png"), std::string::npos)
        << result.err;
}

TEST(ListingViewer, APrinterThatCannotBeOpenedIsReportedElevenTimesAndTheKeysGoOn)
{
    ListingRun p;
    const ProgramResult result = p.run().run(
        "S-F4 wait:1 Esc F6 wait:20 snap:failed.png Down wait:1 snap:down.png Esc End", CLOCK,
        { "--printer", "no-such-folder/lp0" });
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(count_of(result.err, "tarvik: cannot print to no-such-folder/lp0"), 11) << result.err;
    // The run's end beeps once; each attempt twice.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\a'), 1 + 2 * 11);
    const std::string failed = window_text(p.run().snap("failed.png"));
    EXPECT_NE(failed.find("**   9 Can't access printer.  Please Check **"), std::string::npos)
        << failed;
    EXPECT_NE(failed.find("**  10 Can't access printer.  Please Check **"), std::string::npos)
        << failed;
    const std::string listing = p.read(LISTING);
    const PngImage down = p.run().snap("down.png");
    EXPECT_EQ(cell_row_text(down, 4, 1, 77), listing.substr(3 * 79, 77)) << "Down still scrolls";
    EXPECT_EQ(cell_ink_color(down, 1, 4), RED) << "in the messages' red";
    EXPECT_FALSE(std::filesystem::exists(p.run().dir().path() / "no-such-folder"));
}

TEST(ListingViewer, AListingThatCannotBeWrittenOrReadIsReportedAndTrackingGoesOn)
{
    // A folder stands where the listing would go: it can be neither created nor read.
    ListingRun p;
    std::filesystem::create_directory(p.run().dir().path() / LISTING);
    const ProgramResult result = p.run().run(
        "S-F4 Enter wait:0.01 Esc snap:unread.png Enter wait:1.5 snap:back.png End", CLOCK);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("**  Could not open      GEO.win **"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("** Could not open GEO.win **"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(FAREWELL), std::string::npos) << "the program went on to End";
    EXPECT_EQ(cell_row_text(p.run().snap("unread.png"), 2, 1, 28), "** Could not open GEO.win **");
    const PngImage back = p.run().snap("back.png");
    EXPECT_EQ(count_color(back, 8, 32, 230, 47, WHITE), 0) << "the message is gone";
    EXPECT_GT(count_color(back, 2, 2, 30, 19, LIGHTRED), 0) << "legend 1 is back";
    EXPECT_TRUE(std::filesystem::is_directory(p.run().dir().path() / LISTING)) << "left alone";
}

constexpr int TOP_BAND_ROWS = 21; // rows 0 to 20, where a print's message shows

bool same_band(const PngImage& a, const PngImage& b, int width = 640)
{
    return same_pixels(a, 0, 0, b, 0, 0, width, TOP_BAND_ROWS);
}

TEST(ListingViewer, APrintoutThatFailsMidwayIsShownOverTheTopBandAsTheDumpShowsIt)
{
    // The dump's way of showing it: the same printer failing under F6 on the tracking screen.
    SampleRun dump;
    const ProgramResult dumped = dump.run("wait:1.5 F6 wait:1 snap:stopped.png wait:2 End",
        SAMPLE_CLOCK, { "--printer", "/dev/full" });
    ASSERT_EQ(dumped.status, 0) << dumped.err;

    ListingRun p;
    const ProgramResult result
        = p.run().run("S-F4 wait:6 Esc wait:0.5 snap:before.png F6 wait:1 snap:stopped.png wait:2 "
                      "snap:after.png Esc End",
            CLOCK, { "--printer", "/dev/full" });
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_GT(p.read(LISTING).size(), 4096U) << "more than the port gathers before it writes";
    EXPECT_NE(result.err.find("tarvik: printing to /dev/full stopped: "), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("tarvik: ** Printer not taking data.  Printing stopped. **\n"),
        std::string::npos)
        << result.err;
    // The run's end beeps once; the failure twice.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\a'), 1 + 2);
    const PngImage stopped = p.run().snap("stopped.png");
    EXPECT_TRUE(same_band(stopped, dump.snap("stopped.png")));
    EXPECT_FALSE(same_band(stopped, p.run().snap("before.png")));
    EXPECT_TRUE(same_band(p.run().snap("after.png"), p.run().snap("before.png")))
        << "the band is put back after two seconds";
}

TEST(ListingViewer, TheEmulatedPrinterNamesTheListingsPagesOverTheTopBand)
{
    ListingRun p;
    const ProgramResult result = p.run().run("S-F4 wait:6 Esc wait:0.5 snap:before.png F6 wait:1 "
                                             "snap:shown.png wait:2 snap:after.png Esc End",
        CLOCK);
    ASSERT_EQ(result.status, 0) << result.err;
    // Six seconds of steps: more lines than one page holds.
    const std::string last = "page-0002.png";
    ASSERT_NE(result.err.find("tarvik: printed printer/" + last + "\n"), std::string::npos)
        << result.err;
    ASSERT_EQ(result.err.find("page-0003.png"), std::string::npos) << result.err;
    // "Printed printer/page-0001.png" as the dump of one page shows it, then " to page-0002.png".
    const PngImage one_page = golden("page_named.png");
    int text_end = 639;
    while (text_end > 0
        && count_color(one_page, text_end, 0, text_end, TOP_BAND_ROWS - 1, LIGHTRED) == 0)
        --text_end;
    const PngImage shown = p.run().snap("shown.png");
    EXPECT_TRUE(same_band(shown, one_page, text_end + 1));
    EXPECT_GT(count_color(shown, text_end + 1, 0, 639, TOP_BAND_ROWS - 1, LIGHTRED), 0)
        << "the last page named after the first";
    EXPECT_TRUE(same_band(p.run().snap("after.png"), p.run().snap("before.png")))
        << "the band is put back after two seconds";
}

} // namespace
