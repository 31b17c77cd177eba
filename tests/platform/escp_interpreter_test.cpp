/*
 * Prints short byte streams with platform::print_page and compares the page and the returned
 * PageRun with places and offsets worked out by hand. Several tests put a sequence before a single
 * bit-image column and tell from where its one dot lands how far the head and the paper have
 * moved. The page tests follow next_page, which carries the byte offset and the head state from
 * which another call goes on in the same stream. The last tests give cut-short and extreme
 * streams, where the run has to end with its ink inside the line.
 */
#include "platform/graphics/console_font.h"
#include "platform/printer/escp_interpreter.h"
#include "platform/printer/paper_page.h"
#include "support/paper_sampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::PageRun;
using platform::PageStart;
using platform::PaperPage;

// A std::string, so that + joins the parts at run time. Within one literal, a 3 written straight
// after the escape would be read as one more hex digit.
const std::string ESC = "\x1B";

// Takes numbers so that a stream can hold zero bytes; a string literal added to a std::string
// stops at its first NUL.
std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (const int v : values)
        text += static_cast<char>(v);
    return text;
}

// One bit-image column at 60 dots per inch firing the pins of the mask (bit 7 the top pin).
std::string column(int pins)
{
    return ESC + bytes({ 'K', 1, 0, pins });
}

// Pin 4 of the head, 4/72 inch below its top pin: a dot clear of the page's top edge.
constexpr int PIN_4 = 0x08;
constexpr double PIN_4_INCHES = 4.0 / 72;

PaperPage printed(const std::string& stream)
{
    PaperPage page;
    platform::print_page(stream, PageStart {}, &page);
    return page;
}

// The pixels within a dot's radius of the place, as the test counts them.
long disc_pixels(DotPlace place)
{
    long count = 0;
    // The box reaches 3 pixels each way, so it holds the whole disc only for a radius up to 3.
    // Places left of or above the paper are left out, because they cannot carry ink, and 1e-6
    // absorbs rounding on the rim.
    for (int y = static_cast<int>(place.y_px) - 3; y <= static_cast<int>(place.y_px) + 3; ++y)
        for (int x = static_cast<int>(place.x_px) - 3; x <= static_cast<int>(place.x_px) + 3; ++x)
            count += x >= 0 && y >= 0
                && std::hypot(x - place.x_px, y - place.y_px) <= DOT_RADIUS_PX + 1e-6;
    return count;
}

// Success when the page holds exactly one round dot, at the place.
::testing::AssertionResult one_dot_at(const PaperPage& page, DotPlace place)
{
    const InkSummary ink = ink_summary(page);
    const long stray = stray_ink(page, { place });
    // Having no stray ink would also be true of a blank page; the pixel count shows that the disc
    // is there and complete.
    if (stray == 0 && ink.pixels == disc_pixels(place))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "expected one dot at (" << place.x_px << ", " << place.y_px << "), found " << ink.pixels
        << " ink pixels centred at (" << ink.centre.x_px << ", " << ink.centre.y_px << "), "
        << stray << " of them away from the place";
}

TEST(EscpInterpreterTest, PaperMovesByTheLineSpacingInForce)
{
    struct Case {
        const char* why;
        std::string before;
        double inches_down;
    };
    // In units of 1/216 inch, as ESC 3 and ESC J count, 1/6 inch is 36, 1/8 is 27 and 7/72 is 21.
    // Taking back 40 after a feed of 100 leaves 60; taking back 50 after 10 stops at 0.
    const std::array<Case, 14> cases = { {
        { "no feed: the top pin at the top of the page", "", 0 },
        { "LF at the power-on spacing of 1/6 inch", "\n", 1.0 / 6 },
        { "two LFs", "\n\n", 2.0 / 6 },
        { "ESC 3 21: 21/216 inch, the dump's strip spacing", ESC + "3\x15\n", 21.0 / 216 },
        { "ESC A 8: 8/72 inch", ESC + "A\x08\n", 8.0 / 72 },
        { "ESC 0: 1/8 inch", ESC + "0\n", 1.0 / 8 },
        { "ESC 1: 7/72 inch", ESC + "1\n", 7.0 / 72 },
        { "ESC 2 puts 1/6 inch back", ESC + "3\x05" + ESC + "2\n", 1.0 / 6 },
        { "ESC @ puts 1/6 inch back", ESC + "3\x05" + ESC + "@\n", 1.0 / 6 },
        { "VT feeds like LF", "\x0B", 1.0 / 6 },
        { "ESC J 100 feeds 100/216 inch at once", ESC + "J\x64", 100.0 / 216 },
        { "ESC j 40 takes the paper back", ESC + "J\x64" + ESC + "j\x28", 60.0 / 216 },
        { "ESC j stops at the top of the page", ESC + "J\x0A" + ESC + "j\x32", 0 },
        { "CR does not feed", "\r", 0 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(one_dot_at(
            printed(c.before + column(PIN_4)), place_at_inches(0, c.inches_down + PIN_4_INCHES)));
    }
}

TEST(EscpInterpreterTest, HeadMovesAcrossByCharactersPositionsAndImageColumns)
{
    // Zero bytes fire no pins, so the image moves the head without leaving ink. A mode of -1
    // leaves out the density byte, which ESC K, L, Y and Z do not have. The high byte of the count
    // is fixed at 0, so columns must stay below 256.
    const auto empty_image = [](char command, int mode, int columns, int bytes_per_column) {
        std::string image = ESC + command;
        if (mode >= 0)
            image += static_cast<char>(mode);
        image += bytes({ columns, 0 });
        image.append(static_cast<std::size_t>(columns * bytes_per_column), '\0');
        return image;
    };
    struct Case {
        const char* why;
        std::string before;
        double inches_across;
        double inches_down;
    };
    const std::vector<Case> cases = {
        { "a character is a tenth of an inch", "  ", 0.2, 0 },
        { "CR goes back to the margin", "   \r", 0, 0 },
        { "LF goes back to the margin too", "   \n", 0, 1.0 / 6 },
        { "BS goes back one character", "   \b", 0.2, 0 },
        { "BS stops at the margin", "\b", 0, 0 },
        { "HT goes on to the next stop of every 8 characters", " \t", 0.8, 0 },
        { "ESC $ n: n/60 inch from the margin", ESC + "$" + bytes({ 30, 0 }), 0.5, 0 },
        { "ESC \\ n: on by n/120 inch",
            ESC + "$" + bytes({ 30, 0 }) + ESC + "\\" + bytes({ 12, 0 }), 0.6, 0 },
        { "ESC \\ with a negative n goes back",
            ESC + "$" + bytes({ 30, 0 }) + ESC + "\\" + bytes({ 0xF4, 0xFF }), 0.4, 0 },
        { "ESC $ past the end of the line is ignored",
            ESC + "$" + bytes({ 30, 0 }) + ESC + "$" + bytes({ 0xE1, 0x01 }), 0.5, 0 },
        { "ESC @ takes the head to the margin", "   " + ESC + "@", 0, 0 },
        { "density 0: 60 dots per inch", empty_image('*', 0, 10, 1), 10.0 / 60, 0 },
        { "density 1: 120 dots per inch", empty_image('*', 1, 10, 1), 10.0 / 120, 0 },
        { "density 2: 120 dots per inch", empty_image('*', 2, 10, 1), 10.0 / 120, 0 },
        { "density 3: 240 dots per inch", empty_image('*', 3, 10, 1), 10.0 / 240, 0 },
        { "density 4: 80 dots per inch", empty_image('*', 4, 10, 1), 10.0 / 80, 0 },
        { "density 5: 72 dots per inch", empty_image('*', 5, 10, 1), 10.0 / 72, 0 },
        { "density 6: 90 dots per inch", empty_image('*', 6, 10, 1), 10.0 / 90, 0 },
        { "density 7: 144 dots per inch", empty_image('*', 7, 10, 1), 10.0 / 144, 0 },
        { "ESC K is density 0", empty_image('K', -1, 10, 1), 10.0 / 60, 0 },
        { "ESC L is density 1", empty_image('L', -1, 10, 1), 10.0 / 120, 0 },
        { "ESC Y is density 2", empty_image('Y', -1, 10, 1), 10.0 / 120, 0 },
        { "ESC Z is density 3", empty_image('Z', -1, 10, 1), 10.0 / 240, 0 },
        { "ESC ^ 0: 9-pin columns at 60 per inch", empty_image('^', 0, 10, 2), 10.0 / 60, 0 },
        { "ESC ^ 1: 9-pin columns at 120 per inch", empty_image('^', 1, 10, 2), 10.0 / 120, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(one_dot_at(printed(c.before + column(PIN_4)),
            place_at_inches(c.inches_across, c.inches_down + PIN_4_INCHES)));
    }
}

TEST(EscpInterpreterTest, ColumnBitsDriveThePinsTopDown)
{
    // Feeding 30/216 inch first keeps the disc of the top pin clear of the paper's edge, which
    // would cut it. A1 is 1010 0001 in binary.
    PaperPage page = printed(ESC + "J\x1E" + column(0xA1));
    const double top_inches = 30.0 / 216;
    // Bits 7, 5 and 0: pins 0, 2 and 7.
    const std::vector<DotPlace> dots = { place_at_inches(0, top_inches),
        place_at_inches(0, top_inches + 2.0 / 72), place_at_inches(0, top_inches + 7.0 / 72) };
    for (const DotPlace& dot : dots)
        EXPECT_TRUE(inked_at(page, dot));
    EXPECT_EQ(stray_ink(page, dots), 0);
    EXPECT_FALSE(inked_at(page, place_at_inches(0, top_inches + 1.0 / 72)));

    // ESC ^: the second byte's bit 7 drives the ninth pin, 8/72 inch below the top one.
    EXPECT_TRUE(one_dot_at(printed(ESC + "J\x1E" + ESC + bytes({ '^', 0, 1, 0, 0, 0x80 })),
        place_at_inches(0, top_inches + 8.0 / 72)));
}

TEST(EscpInterpreterTest, PagesEndAtAFormFeedOrPastTheBottomEdge)
{
    // The page is 11 inches long, 2376 units of 1/216 inch. 65 feeds of 36 reach 2340 and stay on
    // it; the 66th reaches 2376, which already belongs to the next page.
    const std::string lines_65(65, '\n');
    // Nine feeds of 255 make 2295 units, in 27 bytes.
    const std::string feeds_2295 = [] {
        std::string feeds;
        for (int i = 0; i < 9; ++i)
            feeds += ESC + "J\xFF";
        return feeds;
    }();
    struct Case {
        const char* why;
        std::string stream;
        std::optional<PageStart> next_page;
    };
    // A PageStart is the offset, then the head's place across in 1/720 inch, its place down in
    // 1/216 inch, and the line spacing. 24 feeds of 100 make 2400, which is 24 past the page's
    // 2376. ESC J 105 after 2295 gives the same 24, and ESC $ 60 has left the head at 1 inch, or
    // 720. In the last case the offset is that of the 81st character, which the next page still
    // has to print.
    const std::vector<Case> cases = {
        { "FF: the next page begins after it, the head at the top left",
            "AB\x0C"
            "C",
            PageStart { 3, { 0, 0, 36 } } },
        { "FF keeps the line spacing", ESC + "3\x15\x0C", PageStart { 4, { 0, 0, 21 } } },
        { "FF as the last byte: the next page has no byte yet", "x\x0C",
            PageStart { 2, { 0, 0, 36 } } },
        { "65 lines of 1/6 inch stay on the page", lines_65 + "x", std::nullopt },
        { "the 66th passes 11 inches", lines_65 + "\nx", PageStart { 66, { 0, 0, 36 } } },
        { "a feed past the bottom leaves the rest of it on the next page",
            ESC + "3\x64" + std::string(24, '\n'), PageStart { 27, { 0, 24, 100 } } },
        { "ESC J past the bottom keeps the head across",
            ESC + "$" + bytes({ 60, 0 }) + feeds_2295 + ESC + "J\x69",
            PageStart { 4 + 27 + 3, { 720, 24, 36 } } },
        { "a character past the end of the line starts a new one, here on the next page",
            feeds_2295 + ESC + "J\x2D" + std::string(81, 'x'),
            PageStart { 27 + 3 + 80, { 0, 0, 36 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // With a null page the run works out where the page ends without drawing it.
        const PageRun run = platform::print_page(c.stream, PageStart {}, nullptr);
        EXPECT_EQ(run.next_page, c.next_page);
        // A page that ends early stops exactly where the next one begins; otherwise the run has
        // used up the stream.
        EXPECT_EQ(run.end_offset, c.next_page ? c.next_page->offset : c.stream.size());
    }
}

TEST(EscpInterpreterTest, TheNextPageGoesOnFromWhereTheLastEnded)
{
    // Lines of 50/216 inch: the 48th line feed passes 11 inches by 24/216 inch, and the two after
    // it land on the next page.
    const std::string spacing = ESC + "3\x32";
    // 46 feeds reach 2300, so "top" still prints on the first page. Feeds 47 and 48 reach 2400, 24
    // past the page's 2376, and the last two are left for the second page.
    const std::string stream = spacing + std::string(46, '\n') + "top" + std::string(4, '\n') + "x";
    const PageRun first = platform::print_page(stream, PageStart {}, nullptr);
    ASSERT_TRUE(first.next_page);
    EXPECT_EQ(first.next_page->head, (platform::HeadState { 0, 24, 50 }));
    PaperPage second;
    // The whole stream is passed again, because the offset in next_page counts from its beginning.
    const PageRun rest = platform::print_page(stream, *first.next_page, &second);
    EXPECT_FALSE(rest.next_page);
    EXPECT_EQ(rest.end_offset, stream.size());
    // On a fresh page, ESC J 24 stands in for the position carried over. Equal pixels show that
    // place, spacing and remaining bytes all came across.
    EXPECT_EQ(second.pixels, printed(spacing + ESC + "J\x18" + "\n\nx").pixels);
}

TEST(EscpInterpreterTest, CharactersPrintTheirGlyphDotsAtTenPerInch)
{
    // 'R' three characters in, 30/216 inch down: each glyph dot 1/80 inch across, 1/120 down.
    const PaperPage page = printed(ESC + "J\x1E" + "   R");
    const std::uint8_t* glyph = platform::cp437_glyph('R', platform::TALL_CELL_HEIGHT);
    std::vector<DotPlace> dots;
    for (int row = 0; row < platform::TALL_CELL_HEIGHT; ++row)
        for (int bit = 0; bit < platform::GLYPH_WIDTH; ++bit)
            if (glyph[row] & (0x80 >> bit))
                dots.push_back(place_at_inches(0.3 + bit / 80.0, 30.0 / 216 + row / 120.0));
    // A blank glyph would leave the loop below with nothing to check.
    ASSERT_GT(dots.size(), 20U);
    for (const DotPlace& dot : dots)
        EXPECT_TRUE(inked_at(page, dot));
    EXPECT_EQ(stray_ink(page, dots), 0);
}

TEST(EscpInterpreterTest, AFullLineGoesOnOnTheNextLine)
{
    EXPECT_EQ(printed(std::string(81, 'W')).pixels, printed(std::string(80, 'W') + "\r\nW").pixels);
    // Shows that the 81st W leaves ink, so the match above is not between two pages that both lost
    // it.
    EXPECT_NE(printed(std::string(80, 'W')).pixels, printed(std::string(81, 'W')).pixels);
}

TEST(EscpInterpreterTest, ImageColumnsPastTheEndOfTheLineAreLost)
{
    // 500 columns at 60 per inch would reach 8.33 inches: the line holds 480.
    std::string stream = ESC + "J\x1E" + ESC + bytes({ 'K', 0xF4, 0x01 });
    stream.append(500, '\x08');
    const PaperPage page = printed(stream);
    const double top_inches = 30.0 / 216 + PIN_4_INCHES;
    EXPECT_TRUE(inked_at(page, place_at_inches(479.0 / 60, top_inches)));
    std::vector<DotPlace> dots;
    for (int c = 0; c < 480; ++c)
        dots.push_back(place_at_inches(c / 60.0, top_inches));
    EXPECT_EQ(stray_ink(page, dots), 0);
}

TEST(EscpInterpreterTest, SkipsEscapeSequencesByTheirLength)
{
    // Every parameter byte is a printable 'x': a sequence cut short would print it, one taken too
    // long would swallow the dot's command.
    const std::string x24(24, 'x');
    struct Case {
        const char* why;
        std::string sequence;
    };
    // The counted forms hold exactly as many x as they announce: A to B is two characters of 12
    // bytes, and two 24-pin columns are 6 bytes. The last case leaves out codes 8 to 13 and 27,
    // because those move the head or the paper or begin a sequence.
    const std::vector<Case> cases = {
        { "ESC ! n: master select", ESC + "!x" },
        { "ESC - n: underline", ESC + "-x" },
        { "ESC E: bold, no parameter", ESC + "E" },
        { "ESC e n m: two parameters", ESC + "exx" },
        { "ESC : NUL n NUL: three", ESC + ":xxx" },
        { "ESC X m nL nH: three", ESC + "Xxxx" },
        { "ESC SO: expanded, no parameter", ESC + "\x0E" },
        { "ESC EM n: sheet feeder", ESC + "\x19x" },
        { "ESC D: tab stops up to their NUL", ESC + "Dxxx" + bytes({ 0 }) },
        { "ESC B: vertical tabs up to their NUL", ESC + "Bx" + bytes({ 0 }) },
        { "ESC b n: a channel and its list up to the NUL", ESC + "bxx" + bytes({ 0 }) },
        { "ESC B ends after 16 values without a NUL", ESC + "B" + std::string(16, 'x') },
        { "ESC C n: page length in lines", ESC + "Cx" },
        { "ESC C NUL n: page length in inches", ESC + "C" + bytes({ 0 }) + "x" },
        { "ESC & NUL n m: two user characters of 12 bytes", ESC + "&" + bytes({ 0 }) + "AB" + x24 },
        { "ESC & with m before n defines none", ESC + "&" + bytes({ 0 }) + "BA" },
        { "ESC ( c nL nH and its bytes", ESC + "(x" + bytes({ 2, 0 }) + "xx" },
        { "ESC * 39: a 24-pin density, three bytes a column, not printed",
            ESC + "*" + bytes({ 39, 2, 0 }) + "xxxxxx" },
        { "ESC * with an unknown density: one byte a column, not printed",
            ESC + "*" + bytes({ 9, 2, 0 }) + "xx" },
        { "ESC ^ with an unknown density: two bytes a column, not printed",
            ESC + "^" + bytes({ 2, 2, 0 }) + "xxxx" },
        { "control codes do nothing", bytes({ 0, 7, 14, 15, 17, 18, 19, 20, 24, 127 }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(
            one_dot_at(printed(c.sequence + column(PIN_4)), place_at_inches(0, PIN_4_INCHES)));
    }
}

TEST(EscpInterpreterTest, AnEscapeBeforeAByteThatBeginsNoSequenceIsDropped)
{
    EXPECT_EQ(printed(ESC + "z").pixels, printed("z").pixels);
    // Two blank pages would also be equal, so the z has to leave ink.
    EXPECT_GT(ink_summary(printed("z")).pixels, 0);
    // The byte after it acts on its own: here a carriage return.
    EXPECT_TRUE(
        one_dot_at(printed("   " + ESC + "\r" + column(PIN_4)), place_at_inches(0, PIN_4_INCHES)));
}

TEST(EscpInterpreterTest, ACommandCutShortByTheEndOfTheStreamWaitsForTheRest)
{
    const std::string before = "AB";
    struct Case {
        const char* why;
        std::string tail;
    };
    // Counts ask for more than the tail holds: 48, 2 is 560 columns where 100 bytes follow, and A
    // to C needs 36 bytes where 3 follow.
    const std::vector<Case> cases = {
        { "ESC alone", ESC },
        { "ESC * without its density", ESC + "*" },
        { "ESC * without its column count", ESC + bytes({ '*', 4, 48 }) },
        { "ESC * with fewer columns than it says",
            ESC + bytes({ '*', 4, 48, 2 }) + std::string(100, '\xFF') },
        { "ESC K saying 65535 columns, none there", ESC + bytes({ 'K', 0xFF, 0xFF }) },
        { "ESC ^ with one of its two bytes a column", ESC + bytes({ '^', 0, 1, 0, 0xFF }) },
        { "ESC * 24-pin columns cut short", ESC + bytes({ '*', 39, 1, 0, 0xFF, 0xFF }) },
        { "ESC 3 without n", ESC + "3" },
        { "ESC $ with one byte of two", ESC + "$\x10" },
        { "ESC D without its NUL", ESC + "D\x08\x10" },
        { "ESC b without its list", ESC + "b\x01" },
        { "ESC C NUL without n", ESC + "C" + bytes({ 0 }) },
        { "ESC & without n and m", ESC + "&" + bytes({ 0 }) },
        { "ESC & with its characters cut short", ESC + "&" + bytes({ 0 }) + "AC" + "xyz" },
        { "ESC ( saying more bytes than there are", ESC + "(x" + bytes({ 0xFF, 0xFF }) + "x" },
    };
    const PaperPage expected = printed(before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PaperPage page;
        const PageRun run = platform::print_page(before + c.tail, PageStart {}, &page);
        // The run stops at the ESC, byte 2, and not at the end of the stream, so a later call can
        // begin there once the rest has come. No part of the command has acted: the page is that
        // of AB alone.
        EXPECT_EQ(run.end_offset, before.size());
        EXPECT_FALSE(run.next_page);
        EXPECT_EQ(page.pixels, expected.pixels);
    }
}

TEST(EscpInterpreterTest, HostileStreamsStayOnThePaperAndEnd)
{
    const auto repeated = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    struct Case {
        const char* why;
        std::string stream;
    };
    // E0 01 is 480, exactly the end of the 8-inch line, so the full columns sent from there are
    // lost. ESC A 255 is 765/216 inch a line, so its 200 feeds run over more than 60 page lengths.
    const std::vector<Case> cases = {
        { "65535 full columns at 240 per inch",
            ESC + bytes({ '*', 3, 0xFF, 0xFF }) + std::string(65535, '\xFF') },
        { "full columns from the end of the line",
            ESC + "$" + bytes({ 0xE0, 0x01 }) + ESC + bytes({ 'K', 10, 0 })
                + std::string(10, '\xFF') },
        { "ESC \\ of -32768 from the margin", ESC + "\\" + bytes({ 0x00, 0x80 }) + "x" },
        { "the widest line spacing, fed over many pages",
            ESC + "A\xFF" + std::string(200, '\n') + "x" },
        { "ESC J 255 over many pages", repeated(ESC + "J\xFF" + column(0xFF), 200) },
        { "backing the paper up from the top", repeated(ESC + "j\xFF", 20) + "x" },
        { "a thousand tabs", std::string(1000, '\t') + "x" },
        { "five thousand backspaces", std::string(5000, '\b') + "x" },
        { "no spacing and ten thousand line feeds",
            ESC + "3" + bytes({ 0 }) + std::string(10000, '\n') },
        { "a thousand form feeds", std::string(1000, '\x0C') },
        { "every byte value",
            [] {
                std::string all;
                for (int b = 0; b < 256; ++b)
                    all += static_cast<char>(b);
                return all + all;
            }() },
    };
    // Ink may reach the end of the 8-inch line plus the radius of a dot centred there; pixels
    // further right must be bare paper.
    const int line_end_px = static_cast<int>(LEFT_MARGIN_PX + 8 * PAGE_PX_PER_INCH + DOT_RADIUS_PX);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PageStart start;
        PaperPage page;
        for (int pages = 0;; ++pages) {
            // The thousand form feeds take the most runs: one for each and one for the empty rest,
            // numbered 0 to 1000. The limit also ends the loop if the offset stops moving on.
            ASSERT_LE(pages, 1001) << "more pages than the stream can make";
            // The page is reused, so the ink of the run before has to go before the rows are
            // checked.
            platform::clear_paper(page);
            const PageRun run = platform::print_page(c.stream, start, &page);
            ASSERT_LE(run.end_offset, c.stream.size());
            for (int y = std::max(page.inked_top, 0); y <= page.inked_bottom; ++y)
                for (int x = line_end_px + 1; x < platform::PAPER_WIDTH_PX; ++x)
                    ASSERT_EQ(page.at(x, y), platform::PAPER) << x << "," << y;
            if (!run.next_page)
                break;
            ASSERT_GE(run.next_page->offset, start.offset);
            // The carried position is where the next run starts, so it has to lie on the new page:
            // from 0 up to, but not including, the page length.
            ASSERT_GE(run.next_page->head.y_216ths, 0);
            ASSERT_LT(run.next_page->head.y_216ths, platform::PAGE_LENGTH_216THS);
            start = *run.next_page;
        }
    }
}

} // namespace
