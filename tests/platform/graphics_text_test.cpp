// Stroked text: placement, justification, the current position and the font metrics.

#include "graphics_fixture.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "support/ascii_art.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

using TextTest = GraphicsTest;

// Small font size 4: cells 6 pixels wide, capitals 6 pixels high.
constexpr int SMALL_4_ADVANCE_PX = 6;
// The height is the distance from the top row to the baseline row, so the ink covers one row more
// than this: rows 20 to 26 for text placed at 20.
constexpr int SMALL_4_CAP_PX = 6;

TEST_F(TextTest, LeftTopPutsTheCapitalsInTheirCellsBelowAndRightOfThePoint)
{
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(10, 20, "HE");
    const PixelBox ink = pixels_of(0, 15);
    EXPECT_EQ(ink.top, 20);
    EXPECT_EQ(ink.bottom, 20 + SMALL_4_CAP_PX);
    // The comparisons are strict because each letter keeps a gap to the edges of its cell. The ink
    // of the two letters lies between columns 10 and 22 without touching either.
    EXPECT_GT(ink.left, 10);
    EXPECT_LT(ink.right, 10 + 2 * SMALL_4_ADVANCE_PX);
}

TEST_F(TextTest, BottomPutsTheBaselineJustAboveTheRowAndCentreCentresTheCapitals)
{
    struct Case {
        const char* why;
        int vertical;
        int top, bottom; // rows of the capitals' ink for text at y = 50
    };
    // The capitals are 6 high. Bottom puts the baseline on row 49, and 49 - 6 = 43 is their top;
    // centre starts half the height above y, at 50 - 3 = 47.
    const std::array<Case, 3> cases { {
        { "top: capitals from row y down", TOP_TEXT, 50, 56 },
        { "bottom: baseline on row y - 1", BOTTOM_TEXT, 43, 49 },
        { "centre: capitals centred on row y", CENTER_TEXT, 47, 53 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        cleardevice();
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        settextjustify(LEFT_TEXT, c.vertical);
        outtextxy(100, 50, "EH");
        const PixelBox ink = pixels_of(0, 15);
        EXPECT_EQ(ink.top, c.top);
        EXPECT_EQ(ink.bottom, c.bottom);
    }
}

TEST_F(TextTest, EveryJustificationLandsTheTextWhereLeftTopPutsItsBox)
{
    // "HIHIH" at small size 4 is a 28 x 6 box; left/top at (40, 30) is the reference.
    struct Case {
        const char* why;
        int horizontal, vertical;
        int x, y;
    };
    // Each point is the reference corner moved by part of the box: 40 + 14 = 54 and 40 + 28 = 68
    // across, 30 + 3 = 33 down. Bottom is 30 + 6 + 1 = 37, since the baseline lies one row above
    // the given point.
    const std::array<Case, 5> cases { {
        { "centre/centre: the box's middle", CENTER_TEXT, CENTER_TEXT, 54, 33 },
        { "right/top: the box's right edge", RIGHT_TEXT, TOP_TEXT, 68, 30 },
        { "left/bottom: one row below the capitals", LEFT_TEXT, BOTTOM_TEXT, 40, 37 },
        { "centre/bottom", CENTER_TEXT, BOTTOM_TEXT, 54, 37 },
        { "right/centre", RIGHT_TEXT, CENTER_TEXT, 68, 33 },
    } };
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(40, 30, "HIHIH");
    // The region covers columns 30 to 69 and rows 20 to 49. This leaves a margin round the text,
    // so a shift of one pixel in any direction changes the picture.
    const std::string reference = ascii_art_of(0, 30, 20, 40, 30);
    // An empty reference would match any case that draws nothing.
    ASSERT_GT(pixels_of(0, 15).count, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        cleardevice();
        settextjustify(c.horizontal, c.vertical);
        outtextxy(c.x, c.y, "HIHIH");
        EXPECT_EQ(ascii_art_of(0, 30, 20, 40, 30), reference);
    }
}

TEST_F(TextTest, OuttextMovesThePositionByTheWidthOnlyWhenLeftJustified)
{
    struct Case {
        const char* why;
        int horizontal;
        int x_after;
    };
    const std::array<Case, 3> cases { {
        { "left: to the end of the text (3 x 7 = 21)", LEFT_TEXT, 5 + 21 },
        { "centre: stays", CENTER_TEXT, 5 },
        { "right: stays", RIGHT_TEXT, 5 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        settextjustify(c.horizontal, TOP_TEXT);
        // The position is set again for each case, because the left-justified one moves it. y must
        // stay 9 in all three, since text runs along the row only.
        moveto(5, 9);
        outtext("ABC");
        EXPECT_EQ(getx(), c.x_after);
        EXPECT_EQ(gety(), 9);
    }
}

TEST_F(TextTest, OuttextxyLeavesThePositionAndDrawsInTheDrawingColour)
{
    moveto(3, 4);
    setcolor(LIGHTMAGENTA);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    outtextxy(50, 50, "X");
    EXPECT_EQ(getx(), 3);
    EXPECT_EQ(gety(), 4);
    EXPECT_GT(pixels_of(0, 13).count, 0);
    // Colour 15 is the drawing colour after a start, so a pixel of it would mean that the text
    // ignored setcolor.
    EXPECT_EQ(pixels_of(0, 15).count, 0);
}

TEST_F(TextTest, TheTwoLayersOfALegendFallIntoEachOthersGaps)
{
    // Drawn from one point, each layer has spaces where the other has text; with the fixed
    // advance no glyph of one layer touches a glyph of the other.
    const char* keys = " F1       F2       F10      ESC ";
    // Both strings count in the same cells: F1 takes cells 1 and 2 and HELP cells 4 to 7, then F2
    // takes 10 and 11 and ZOOM 13 to 16. Adding or removing a space in one string shifts
    // everything after it against the other.
    const char* labels = "    HELP     ZOOM      MENU2     ";
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(LIGHTRED);
    outtextxy(1, 5, keys);
    const int key_pixels = pixels_of(0, 12).count;
    setcolor(LIGHTCYAN);
    outtextxy(1, 5, labels);
    // A label pixel that fell on a key pixel would replace its colour and lower this count.
    EXPECT_EQ(pixels_of(0, 12).count, key_pixels);
    EXPECT_GT(pixels_of(0, 11).count, 0);
    // No label column runs into a key column.
    const PixelBox f1 = [] {
        // The box starts out empty, with left past the right edge of the screen and right before
        // column 0, so the first pixel found sets both.
        PixelBox box { 640, 480, -1, -1, 0 };
        // Stopping at column 40 keeps F2 out of the box: it starts in cell 10, at 7 pixels a cell
        // about column 71. F1 ends near column 22.
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 20; ++y)
                if (getpixel(x, y) == 12) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                }
        return box;
    }();
    for (int y = 0; y < 20; ++y)
        for (int x = f1.left; x <= f1.right; ++x)
            EXPECT_NE(getpixel(x, y), LIGHTCYAN) << "label pixel in the F1 key's columns at " << x;
}

TEST_F(TextTest, TheFontMetricsFitTheScreenLayouts)
{
    struct Case {
        const char* why;
        int font, size;
        int chars;
        int max_width_px;
    };
    // Where a row names its starting column, the limit is what remains up to column 639: 639 - 70
    // = 569 and 639 - 387 = 252. Changing a font's advance can therefore break a layout even when
    // the text itself still looks right.
    const std::array<Case, 5> cases { {
        { "an 81-character legend at size 5 from x = 1 stays on the screen", SMALL_FONT, 5, 81,
            638 },
        { "a \"%8.2f\" panel value at size 5 fits its 66-pixel column", SMALL_FONT, 5, 8, 66 },
        { "a 74-character help row at size 5 from x = 70", SMALL_FONT, 5, 74, 569 },
        { "an 8-character name at size 4 right of the list numbers", SMALL_FONT, 4, 8, 62 },
        { "the 12-character subtitle at size 6 from x = 387", SMALL_FONT, 6, 12, 252 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        settextstyle(c.font, HORIZ_DIR, c.size);
        // W stands for the widest text. The second check compares it with as many narrow letters,
        // so the limit holds for other characters of the font as well.
        const std::string text(static_cast<std::size_t>(c.chars), 'W');
        EXPECT_LE(textwidth(text.c_str()), c.max_width_px);
        EXPECT_EQ(textwidth(text.c_str()), textwidth(std::string(text.size(), 'i').c_str()))
            << "the small font is monospaced";
    }
}

TEST_F(TextTest, CapitalHeightsAreWhatTheLayoutsExpect)
{
    struct Case {
        const char* why;
        int font, size;
        int cap_px;
    };
    const std::array<Case, 5> cases { {
        { "small 4: 8 and B stay apart at 6 pixels", SMALL_FONT, 4, 6 },
        { "small 5: 7.5, rounded", SMALL_FONT, 5, 8 },
        { "small 6", SMALL_FONT, 6, 9 },
        { "gothic 4 title", GOTHIC_FONT, 4, 21 },
        { "gothic 6", GOTHIC_FONT, 6, 32 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        cleardevice();
        settextstyle(c.font, HORIZ_DIR, c.size);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        // textheight gives the nominal height, while the drawn ink is measured below and may
        // differ from it by one pixel. At size 4 the ink of an H placed on row 10 ends on row 16,
        // and 16 - 10 is the 6 expected.
        EXPECT_EQ(textheight("H"), c.cap_px);
        outtextxy(10, 10, "H");
        const PixelBox ink = pixels_of(0, 15);
        EXPECT_NEAR(ink.bottom - ink.top, c.cap_px, 1);
    }
}

TEST_F(TextTest, AProportionalFontIsWiderForWideLetters)
{
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 4);
    // This is the opposite of the small font, where W and i are equally wide. Layouts in these
    // three fonts have to measure the actual text and cannot multiply a character count.
    EXPECT_GT(textwidth("WWW"), textwidth("iii"));
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    EXPECT_GT(textwidth("WWW"), textwidth("iii"));
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 4);
    EXPECT_GT(textwidth("WWW"), textwidth("iii"));
}

TEST_F(TextTest, CharactersWithoutAGlyphDrawNothingButTakeTheirCell)
{
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    // Any two characters of the small font have the same width, so ab serves as the measure of two
    // cells. Text after an unknown character therefore keeps its column.
    EXPECT_EQ(textwidth("\x01\xE9"), textwidth("ab"));
    // The codes lie below and above the printable ASCII range, with 0x7F just past its end. White
    // is the drawing colour here, so any stroke would be counted.
    outtextxy(10, 10, "\x01\xE9\x7F");
    EXPECT_EQ(pixels_of(0, 15).count, 0);
}

} // namespace
