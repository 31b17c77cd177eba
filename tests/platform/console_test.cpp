/*
 * Drives the console through its public calls and checks the pixels of the active page, the cells
 * of the text screen, captured standard output or the cursor. The fixture brings its tests to a
 * cleared text mode, and the graphics tests then enter their own mode. In text mode console_write
 * and console_printf also reach standard output, while cprintf writes to the screen only.
 * read_line takes its keys from the script given to start_headless.
 */
#include "headless_fixture.h"
#include "platform/console/console.h"
#include "platform/console/console_screen.h"
#include "platform/console/text_screen.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "support/ascii_art.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// The assertion returns only from this helper, so a failed start is reported but the calling test
// still runs on.
void start_graphics_mode(int mode)
{
    int driver = VGA;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(driver, VGA);
}

// Paints the whole active page one colour, so that what the console leaves alone shows.
void paint_page(std::uint8_t color)
{
    Framebuffer& fb = framebuffer();
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x)
            platform::set_raw_pixel(fb.active_page, x, y, color);
}

// Row of the text screen as text, trailing blanks removed.
std::string text_row(int row)
{
    std::string line;
    for (int column = 0; column < platform::TEXT_COLUMNS; ++column)
        line += static_cast<char>(platform::text_cell(column, row).character);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(ConsoleStartDeathTest, TheFirstClrscrClearsTheWholeTextScreen)
{
    // A fresh process, so that nothing has touched the console before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process reports through its exit status, so the check of two opposite corners of
    // the 80x25 screen is folded into 0 or 1.
    EXPECT_EXIT(
        {
            textcolor(YELLOW);
            clrscr();
            const bool all_yellow = platform::text_cell(79, 24).attribute == YELLOW
                && platform::text_cell(0, 0).attribute == YELLOW;
            std::exit(all_yellow ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // start_headless comes first, and closegraph then leaves graphics for text mode. The
        // colours are set before clrscr, because clrscr fills the cells with the attribute in
        // force.
        start_headless("");
        closegraph();
        platform::reset_teletype();
        textcolor(LIGHTGRAY);
        textbackground(BLACK);
        clrscr();
    }
};

TEST_F(ConsoleTest, TeletypeOnTheGraphicsScreenDrawsTallCellsAt640x480)
{
    start_graphics_mode(VGAHI);
    paint_page(BLUE);
    platform::console_write("F");
    // The whole 8x16 cell is painted: glyph in colour 15, the rest in colour 0; the pixels
    // just right of and below the cell keep their blue.
    EXPECT_TRUE(matches_ascii_art(0, 0, 0, R"(
        ........1
        ........1
        fffffff.1
        .ff..ff.1
        .ff...f.1
        .ff.f...1
        .ffff...1
        .ff.f...1
        .ff.....1
        .ff.....1
        .ff.....1
        ffff....1
        ........1
        ........1
        ........1
        ........1
        111111111
    )"));
    // Row 1 begins at y 16. Without the carriage return the J would stand at x 8, and the art at x
    // 0 would not match.
    platform::console_write("\nJ");
    EXPECT_TRUE(matches_ascii_art(0, 0, 16, R"(
        ........
        ........
        ...ffff.
        ....ff..
        ....ff..
        ....ff..
        ....ff..
        ....ff..
        ff..ff..
        ff..ff..
        ff..ff..
        .ffff...
    )")) << "the line end is a carriage return and a line feed";
}

TEST_F(ConsoleTest, TeletypeUsesShortCellsAt640x350)
{
    start_graphics_mode(VGAMED);
    // Cells are 14 pixels high here, so row 1 begins at y 14 and 350 / 14 gives the 25 rows
    // expected below.
    platform::console_write("\nF");
    EXPECT_TRUE(matches_ascii_art(0, 0, 14, R"(
        ........
        ........
        ........
        fffffff.
        .ff..ff.
        .ff...f.
        .ff.f...
        .ffff...
        .ff.f...
        .ff.....
        .ff.....
        ffff....
        ........
        ........
    )"));
    EXPECT_EQ(platform::console_rows(), 25);
}

TEST_F(ConsoleTest, TeletypeWritesOnTheActivePage)
{
    start_graphics_mode(VGAMED);
    setactivepage(1);
    platform::console_write("F");
    EXPECT_EQ(platform::raw_pixel(1, 0, 3), WHITE);
    EXPECT_EQ(platform::raw_pixel(0, 0, 3), BLACK);
}

TEST_F(ConsoleTest, TeletypeScrollsTheGraphicsScreenAtTheBottom)
{
    start_graphics_mode(VGAHI);
    // The marker is in row 1 of the 30 rows (480 / 16), 3 pixels down. Scrolling by one cell takes
    // it from y 19 to y 3.
    platform::set_raw_pixel(0, 5, 16 + 3, BLUE);
    platform::console_write(std::string(29, '\n'));
    EXPECT_EQ(platform::raw_pixel(0, 5, 16 + 3), BLUE) << "29 line ends reach the last of 30 rows";
    platform::console_write("\n");
    EXPECT_EQ(platform::raw_pixel(0, 5, 3), BLUE) << "one more scrolls up by one cell row";
    EXPECT_EQ(platform::raw_pixel(0, 5, 16 + 3), BLACK);
}

TEST_F(ConsoleTest, InitgraphPutsTheCursorBackAtTheTopLeft)
{
    platform::console_write("text mode\nlines");
    start_graphics_mode(VGAHI);
    platform::console_write("F");
    // Pixel row 2 is the top bar of the tall F. A cursor left where the text ended would put the F
    // at column 5 of row 1.
    EXPECT_EQ(platform::raw_pixel(0, 0, 2), WHITE);
}

TEST_F(ConsoleTest, TextModeTeletypeKeepsTheCellColours)
{
    textcolor(YELLOW);
    clrscr();
    platform::console_write("ab\ncd");
    EXPECT_EQ(text_row(0), "ab");
    EXPECT_EQ(text_row(1), "cd");
    EXPECT_EQ(platform::text_cell(0, 1).attribute, YELLOW);
    EXPECT_EQ(wherex(), 3);
    EXPECT_EQ(wherey(), 2);
}

TEST_F(ConsoleTest, TextModeTeletypeHandlesCarriageReturnBackspaceAndWrap)
{
    // X replaces a, the backspace steps back onto X and Y replaces it. The 79 dashes then fill
    // columns 2 to 80, over b and c, so Z is the 81st character.
    platform::console_write("abc\rX\bY" + std::string(79, '-') + "Z");
    EXPECT_EQ(text_row(0), "Y" + std::string(79, '-'));
    EXPECT_EQ(text_row(1), "Z") << "column 81 wraps to the next row";
}

TEST_F(ConsoleTest, TextModeScrollsWithTheLastLine)
{
    for (int line = 0; line < 26; ++line)
        platform::console_write("line " + std::to_string(line) + "\n");
    EXPECT_EQ(text_row(0), "line 2");
    EXPECT_EQ(text_row(23), "line 25");
    EXPECT_EQ(text_row(24), "");
}

TEST_F(ConsoleTest, BellBeepsAndIsNotDrawn)
{
    const long before = platform::beep_count();
    ::testing::internal::CaptureStdout();
    platform::console_write("a\ab");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "a\ab")
        << "the bell reaches standard output";
    EXPECT_EQ(platform::beep_count(), before + 1);
    EXPECT_EQ(text_row(0), "ab");
}

TEST_F(ConsoleTest, PrintfFormatsLikePrintf)
{
    ::testing::internal::CaptureStdout();
    platform::console_printf("%3d|%-4s|%7.2f", 7, "ab", -12.345);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "  7|ab  | -12.35");
}

TEST_F(ConsoleTest, CprintfWritesInsideTheWindowInItsColours)
{
    window(2, 3, 79, 5);
    textcolor(LIGHTCYAN);
    textbackground(BLUE);
    gotoxy(1, 1);
    ::testing::internal::CaptureStdout();
    cprintf("%s", "ab\ncd");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "conio writes to the screen only";
    // Window column 2, row 3 is cell (1, 2) counted from 0. After ab the cursor is in window
    // column 3, so c lands in cell 3 of the next row.
    EXPECT_EQ(text_row(2), " ab");
    EXPECT_EQ(text_row(3), "   cd") << "a line feed alone keeps the column";
    EXPECT_EQ(platform::text_cell(1, 2).attribute, LIGHTCYAN | (BLUE << 4));
    EXPECT_EQ(wherex(), 5);
    EXPECT_EQ(wherey(), 2);
}

TEST_F(ConsoleTest, CprintfScrollsAndWrapsInsideTheWindow)
{
    window(2, 3, 5, 4);
    // The window is 4 columns by 2 rows: abcd and efgh fill it, and i scrolls abcd out.
    cprintf("%s", "abcdefghij");
    EXPECT_EQ(text_row(2), " efgh");
    EXPECT_EQ(text_row(3), " ij");
    EXPECT_EQ(text_row(4), "");
}

TEST_F(ConsoleTest, InslineMovesTheWindowRowsDown)
{
    window(2, 3, 79, 5);
    cprintf("one\r\ntwo\r\nthree");
    gotoxy(1, 1);
    insline();
    EXPECT_EQ(text_row(2), "");
    EXPECT_EQ(text_row(3), " one");
    EXPECT_EQ(text_row(4), " two") << "the bottom row leaves the window";
    EXPECT_EQ(text_row(5), "");
}

TEST_F(ConsoleTest, WindowAndGotoxyIgnoreBadArguments)
{
    // Both later windows are refused: column 0 is below 1, and right edge 4 lies left of left edge
    // 5. The window of 11 columns and 4 rows stays in force.
    window(10, 5, 20, 8);
    window(0, 1, 80, 25);
    window(5, 5, 4, 6);
    gotoxy(12, 1);
    EXPECT_EQ(wherex(), 1) << "x outside the 11-column window is ignored";
    gotoxy(11, 4);
    EXPECT_EQ(wherex(), 11);
    EXPECT_EQ(wherey(), 4);
}

TEST_F(ConsoleTest, ClrscrClearsOnlyTheWindow)
{
    platform::console_write("abcdef\nghijkl");
    window(2, 1, 3, 1);
    clrscr();
    EXPECT_EQ(text_row(0), "a  def");
    EXPECT_EQ(text_row(1), "ghijkl");
}

TEST_F(ConsoleTest, ConioOnTheGraphicsScreenDrawsInTheTextColour)
{
    start_graphics_mode(VGAHI);
    window(2, 3, 79, 5);
    textcolor(LIGHTCYAN);
    cprintf("F");
    EXPECT_EQ(platform::raw_pixel(0, 8, 32 + 2), LIGHTCYAN) << "column 2, row 3 in 8x16 cells";
}

TEST_F(ConsoleTest, ReadLineEchoesAndHonoursBackspaceAndTheLimit)
{
    struct Case {
        const char* why;
        const char* keys;
        std::size_t max_chars;
        const char* line;
        const char* echo;
    };
    // The echo of a backspace is back, blank, back, which wipes the character on the screen.
    const std::array<Case, 4> cases = { {
        { "plain line", "\"abc\" Enter", 10, "abc", "abc\n" },
        { "backspace removes a character", "\"abc\" Bksp \"d\" Enter", 10, "abd", "abc\b \bd\n" },
        { "backspace on an empty line does nothing", "Bksp \"a\" Enter", 10, "a", "a\n" },
        { "typing past the limit is ignored", "\"abcdef\" Enter", 3, "abc", "abc\n" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case restarts with its own keys before the capture begins, so that the captured
        // text is the echo alone.
        start_headless(c.keys);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(platform::read_line(c.max_chars), c.line);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.echo);
    }
}

TEST_F(ConsoleTest, ReadLineSkipsFunctionKeys)
{
    start_headless("\"a\" F1 Up \"b\" Enter");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(platform::read_line(10), "ab");
    ::testing::internal::GetCapturedStdout();
}

} // namespace
