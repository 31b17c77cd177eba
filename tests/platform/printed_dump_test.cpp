// What the emulated printer puts on paper for the program's own output: the screen dump, which
// prints the screen turned a quarter turn anticlockwise, and the text of a listing.

#include "platform/printer/escp_interpreter.h"
#include "platform/printer/paper_page.h"
#include "support/paper_sampling.h"
#include "support/png_image.h"
#include "support/screen_dump_stream.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::PaperPage;

// One screen mode with the print density that belongs to it. The density sets only the horizontal
// spacing of the dots; the vertical places are the same for both layouts.
struct DumpCase {
    const char* name;
    screen_dump::Layout layout;
    int dots_per_inch;
};

//  name                  layout                    dots per inch
const std::array<DumpCase, 2> DUMP_LAYOUTS = { {
    { "640x480, density 4", screen_dump::VGA_640X480, 80 },
    { "640x350, density 0", screen_dump::EGA_640X350, 60 },
} };

// Where screen pixel (x, y) prints: strip s = (639 - x) / 8 goes after ten line feeds and s more
// of 21/216 inch, pixel x on pin (639 - x) % 8 (1/72 inch apart), and row y in column 79 + y.
DotPlace place_of_pixel(const DumpCase& dump, int x, int y)
{
    // Counted from the right edge, because the dump prints that edge first: x = 631 gives 8, so
    // strip 1, pin 0, and x = 100 gives 539, so strip 67, pin 3.
    const int strip = (screen_dump::SCREEN_WIDTH - 1 - x) / screen_dump::STRIP_PIXELS;
    const int pin = (screen_dump::SCREEN_WIDTH - 1 - x) % screen_dump::STRIP_PIXELS;
    // The margin is counted in dot columns, so it is wider on paper at the lower density: 79 / 80
    // is 0.99 inch, 79 / 60 is 1.32 inches.
    return place_at_inches(static_cast<double>(screen_dump::STRIP_MARGIN + y) / dump.dots_per_inch,
        (10 + strip) * 21.0 / 216 + pin / 72.0);
}

// Prints from the stream's start with the printer in its initial state and returns the first page
// alone; later pages are not drawn. A caller that needs to know where the next page begins passes
// run.
PaperPage print_first_page(const std::string& stream, platform::PageRun* run = nullptr)
{
    PaperPage page;
    const platform::PageRun result = platform::print_page(stream, {}, &page);
    if (run)
        *run = result;
    return page;
}

std::string golden_path(const std::string& name)
{
    return std::string(TARVIK_SOURCE_DIR) + "/tests/golden/" + name;
}

// Success when the page equals the golden page; otherwise the page is written to the temporary
// folder for review, to be copied over the golden one when the change is meant.
::testing::AssertionResult matches_golden_page(const PaperPage& page, const std::string& name)
{
    const PaperPage golden = load_paper_png(golden_path(name));
    // Pixels are compared rather than file bytes, so another PNG compression of the same picture
    // still matches.
    if (golden.pixels == page.pixels)
        return ::testing::AssertionSuccess();
    const auto candidate = std::filesystem::temp_directory_path() / ("tarvik-" + name);
    std::FILE* out = std::fopen(candidate.c_str(), "wb");
    // When the candidate cannot be created the test still fails with the same message; only the
    // file to look at is absent.
    if (out) {
        platform::write_paper_png(out, page);
        std::fclose(out);
    }
    return ::testing::AssertionFailure()
        << "the page differs from tests/golden/" << name << " (or that cannot be read); look at "
        << candidate.string() << " and copy it over the golden page if the change is meant";
}

TEST(PrintedDumpTest, TheScreenPrintsTurnedAQuarterTurnAnticlockwise)
{
    for (const DumpCase& dump : DUMP_LAYOUTS) {
        SCOPED_TRACE(dump.name);
        const int bottom = dump.layout.screen_height - 1;
        struct Mark {
            const char* why;
            int x, y;
        };
        // The corners reach the first and last pin of the whole dump: x = 639 is strip 0, pin 0,
        // and x = 0 is strip 79, pin 7. They must stay the first four, as the checks after the
        // loop take them by index.
        const std::array<Mark, 6> marks = { {
            { "top-left corner", 0, 0 },
            { "top-right corner", 639, 0 },
            { "bottom-left corner", 0, bottom },
            { "bottom-right corner", 639, bottom },
            { "a strip's top pin", 631, 100 },
            { "within a strip", 100, 200 },
        } };
        std::vector<DotPlace> places;
        for (const Mark& mark : marks) {
            SCOPED_TRACE(mark.why);
            // Colour 0 prints as paper and 15 as ink, so each stream puts a single dot on the
            // page.
            const std::string stream = screen_dump::stream(
                dump.layout, [&](int x, int y) { return x == mark.x && y == mark.y ? 15 : 0; });
            const PaperPage page = print_first_page(stream);
            const DotPlace place = place_of_pixel(dump, mark.x, mark.y);
            EXPECT_TRUE(inked_at(page, place));
            // The first check finds the dot where it belongs, this one finds ink anywhere else,
            // such as a doubled or shifted dot.
            EXPECT_EQ(stray_ink(page, { place }), 0);
            places.push_back(place);
        }
        // On paper: the screen's right edge along the top, its top edge down the left side.
        const DotPlace top_left = places[0], top_right = places[1], bottom_left = places[2],
                       bottom_right = places[3];
        EXPECT_LT(top_right.y_px, top_left.y_px);
        EXPECT_DOUBLE_EQ(top_right.x_px, top_left.x_px);
        EXPECT_LT(top_right.x_px, bottom_right.x_px);
        EXPECT_DOUBLE_EQ(bottom_right.y_px, top_right.y_px);
        EXPECT_DOUBLE_EQ(bottom_left.x_px, bottom_right.x_px);
        // From pin 0 of strip 0 to pin 7 of strip 79 is 79 * 7 + 7 = 560 steps of 1/72 inch, or
        // 7.8 inches.
        EXPECT_LT(top_left.y_px - top_right.y_px, 8.5 * PAGE_PX_PER_INCH);
    }
}

TEST(PrintedDumpTest, EveryDotStandsAtItsPixelsPinPlace)
{
    // A fixed seed gives the same screen on each run, so a failure can be repeated.
    std::mt19937 generator(20261225);
    std::uniform_int_distribution<int> colour(0, 15);
    // Filled for the taller layout; the 350-row one reads only the first 350 rows of it.
    std::vector<int> screen(640 * 480);
    for (int& c : screen)
        c = colour(generator);
    const auto colour_at
        = [&](int x, int y) { return screen[static_cast<std::size_t>(y * 640 + x)]; };
    const auto ink = [&](int x, int y) { return !screen_dump::is_paper(colour_at(x, y)); };
    for (const DumpCase& dump : DUMP_LAYOUTS) {
        SCOPED_TRACE(dump.name);
        const PaperPage page = print_first_page(screen_dump::stream(dump.layout, colour_at));
        std::vector<DotPlace> black;
        int wrong = 0;
        for (int y = 0; y < dump.layout.screen_height; ++y)
            for (int x = 0; x < 640; ++x) {
                // A strip's bottom pin prints where the next strip's top pin does.
                const int pin = (639 - x) % 8;
                // Strips are 21/216 = 7/72 inch apart, so pin 7 of one falls on pin 0 of the next:
                // x = 632 shares its place with x = 631. The limits on x leave out the outermost
                // pins, x = 639 and x = 0, which have no neighbouring strip.
                const bool shared = (pin == 7 && x > 0 && ink(x - 1, y))
                    || (pin == 0 && x < 639 && ink(x + 1, y));
                const DotPlace place = place_of_pixel(dump, x, y);
                if (ink(x, y))
                    black.push_back(place);
                // Adds one for each misprinted pixel, so a wrong layout gives a single failure
                // with a count instead of up to 307200 failures.
                wrong += inked_at(page, place) != (ink(x, y) || shared);
            }
        EXPECT_EQ(wrong, 0);
        // Shared places need no entry of their own in black: the neighbour that inks such a place
        // has already been added with the same coordinates.
        EXPECT_EQ(stray_ink(page, black), 0);
    }
}

TEST(PrintedDumpTest, StripsOverlapByOnePinRow)
{
    // Prints one screen row, 50, with ink in the given columns only.
    const auto page_with = [](std::vector<int> columns) {
        return print_first_page(screen_dump::stream(screen_dump::VGA_640X480, [&](int x, int y) {
            return y == 50 && std::find(columns.begin(), columns.end(), x) != columns.end() ? 4 : 0;
        }));
    };
    // Column 632 is the bottom pin of the first strip, 631 the top pin of the second.
    EXPECT_EQ(page_with({ 632 }).pixels, page_with({ 631 }).pixels);
    // Striking one place from both strips leaves the same ink as striking it once.
    EXPECT_EQ(page_with({ 632, 631 }).pixels, page_with({ 631 }).pixels);
    // Column 633 is pin 6, 1/72 inch higher. Without this check the two above would also hold for
    // blank pages.
    EXPECT_NE(page_with({ 633 }).pixels, page_with({ 632 }).pixels);
}

TEST(PrintedDumpTest, ADumpFillsOnePageAndLeavesThePaperAtTheNextOne)
{
    for (const DumpCase& dump : DUMP_LAYOUTS) {
        SCOPED_TRACE(dump.name);
        const std::string stream = screen_dump::stream(dump.layout, [](int, int) { return 1; });
        platform::PageRun run;
        const PaperPage page = print_first_page(stream, &run);
        // Asserted, not expected, because the optional is dereferenced next.
        ASSERT_TRUE(run.next_page);
        // The offset at the stream's end shows that the closing form feed was consumed, and the
        // default head state that nothing carries over to the next page.
        EXPECT_EQ(run.next_page->offset, stream.size());
        EXPECT_EQ(run.next_page->head, platform::HeadState {});
        EXPECT_EQ(ink_summary(page).pixels, 0) << "blue and black print as paper";
    }
}

TEST(PrintedDumpTest, GoldenDumpPageOfTheTrackingScreen)
{
    const auto screen = load_png(std::string(TARVIK_TEST_DATA_DIR) + "/dump_screen.png");
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->width, 640);
    ASSERT_EQ(screen->height, 480);
    const PaperPage page = print_first_page(screen_dump::stream(
        screen_dump::VGA_640X480, [&](int x, int y) { return screen->at(x, y); }));
    EXPECT_TRUE(matches_golden_page(page, "printed_dump.png"));
}

TEST(PrintedDumpTest, GoldenTextPageOfAListing)
{
    // The line ends are written as CR LF because print_page gets these bytes directly, without the
    // translation that prn_write makes.
    std::string text = "\r\nFile:            AO-07.win\r\n\r\n\r\n";
    text += "  Date      Time      Azim   Elev    Range     Alt   Orbit\r\n";
    text += "  --------  --------  -----  -----  -------  -----  ------\r\n";
    for (int minute = 0; minute < 12; ++minute) {
        char line[96];
        // The values depend on the minute alone, so the golden page needs no clock and no orbit
        // calculation. The elevation climbs from 3.0 to 24.0 and falls again to 14.0. A row takes
        // 61 characters with its line end, within the 96 of the buffer.
        std::snprintf(line, sizeof line,
            "  24-12-26  10:%02d:00  %5.1f  %5.1f  %7.1f  %5.1f  %6d\r\n", 14 + minute,
            12.5 + 14.25 * minute, 3.0 + 6.5 * minute - 0.5 * minute * minute,
            2900.0 - 150.5 * minute, 1453.5 + minute, 45123);
        text += line;
    }
    text += "\r\nThe quick brown fox jumps over the lazy dog.  0123456789\r\n";
    // From the space to the tilde, the 95 printable ASCII characters, so that each glyph is on the
    // golden page.
    for (int c = 32; c < 127; ++c)
        text += static_cast<char>(c);
    EXPECT_TRUE(matches_golden_page(print_first_page(text), "printed_listing.png"));
}

} // namespace
