// Lines, rectangles, pixels, circles and polylines, and their clipping.

#include "graphics_fixture.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "support/ascii_art.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using PrimitivesTest = GraphicsTest;

struct ScreenWindow {
    int left, top, right, bottom;
    // The edges are inclusive, hence the + 1: columns 10 to 39 are 30 columns.
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

TEST_F(PrimitivesTest, LinesDrawBothEndPointsAndTheNearestPixelsBetween)
{
    struct Case {
        const char* why;
        int x1, y1, x2, y2;
        const char* art; // region (0, 0) 8 x 5
    };
    // In the shallow case y takes the values 1, 1.4, 1.8, 2.2, 2.6 and 3 for columns 1 to 6, which
    // round to 1, 1, 2, 2, 3, 3. The f in the pictures is white, the drawing colour after a start.
    const std::array<Case, 5> cases { {
        { "horizontal, both end points", 1, 1, 6, 1,
            R"(........
               .ffffff.
               ........
               ........
               ........)" },
        { "vertical drawn upwards", 2, 4, 2, 1,
            R"(........
               ..f.....
               ..f.....
               ..f.....
               ..f.....)" },
        { "shallow slope: one pixel per column, y rounded to nearest", 1, 1, 6, 3,
            R"(........
               .ff.....
               ...ff...
               .....ff.
               ........)" },
        { "steep slope: one pixel per row, the half step at row 1 rounded away from the start", 6,
            0, 4, 4,
            R"(......f.
               .....f..
               .....f..
               ....f...
               ....f...)" },
        { "a line of length zero is its point", 3, 2, 3, 2,
            R"(........
               ........
               ...f....
               ........
               ........)" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one page, so the line of the case before must go first.
        cleardevice();
        line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(matches_ascii_art(0, 0, 0, c.art));
    }
}

TEST_F(PrimitivesTest, EveryLineIsOnePixelPerStepOfItsLongerAxisInEachOctant)
{
    struct Case {
        const char* why;
        int dx, dy;
    };
    // y grows downwards, so north is a negative dy. Each case has 37 as its longer axis, whichever
    // that is, and so must draw 38 pixels.
    const std::array<Case, 8> cases { {
        { "east-north-east", 37, -11 },
        { "north-north-east", 11, -37 },
        { "north-north-west", -11, -37 },
        { "west-north-west", -37, -11 },
        { "west-south-west", -37, 11 },
        { "south-south-west", -11, 37 },
        { "south-south-east", 11, 37 },
        { "east-south-east", 37, 11 },
    } };
    const int x0 = 100;
    const int y0 = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        cleardevice();
        setcolor(LIGHTRED);
        line(x0, y0, x0 + c.dx, y0 + c.dy);
        const PixelBox box = pixels_of(0, 12);
        // The count rules out gaps and doubled steps, while the end points and the extent below
        // fix where the line runs. Together they hold without spelling out a picture for each
        // direction.
        EXPECT_EQ(box.count, std::max(std::abs(c.dx), std::abs(c.dy)) + 1);
        EXPECT_EQ(getpixel(x0, y0), LIGHTRED);
        EXPECT_EQ(getpixel(x0 + c.dx, y0 + c.dy), LIGHTRED);
        EXPECT_EQ(box.right - box.left, std::abs(c.dx));
        EXPECT_EQ(box.bottom - box.top, std::abs(c.dy));
    }
}

TEST_F(PrimitivesTest, RectangleHasItsFourCornersAndNothingOutside)
{
    setcolor(LIGHTBLUE);
    // The arguments are two opposite corners, both drawn: columns 1 and 6, rows 1 and 4. The empty
    // margin in the picture shows a side that is one pixel too long.
    rectangle(1, 1, 6, 4);
    EXPECT_TRUE(matches_ascii_art(0, 0, 0, R"(
        ........
        .999999.
        .9....9.
        .9....9.
        .999999.
        ........)"));
}

TEST_F(PrimitivesTest, PutpixelAndGetpixelUseThePaletteNumberAndReadZeroOffScreen)
{
    putpixel(3, 2, MAGENTA);
    putpixel(0, 0, 17); // colours are taken modulo 16
    EXPECT_EQ(getpixel(3, 2), MAGENTA);
    EXPECT_EQ(getpixel(0, 0), BLUE);
    // (0, 0) is blue at this point, so a read that was moved to the nearest screen pixel would
    // give 1 and not 0.
    EXPECT_EQ(getpixel(-1, 0), BLACK);
    EXPECT_EQ(getpixel(640, 479), BLACK);
    EXPECT_TRUE(matches_ascii_art(0, 0, 0, R"(
        1.....
        ......
        ...5..
        ......)"));
}

TEST_F(PrimitivesTest, DrawpolyJoinsThePointsInOrderWithoutClosing)
{
    // The count passed on is of points, not of numbers. A closing side would run from (5, 3) back
    // to (1, 1) and would show in the empty part of the picture.
    const std::array<int, 6> points { 1, 1, 5, 1, 5, 3 };
    setcolor(YELLOW);
    drawpoly(3, points.data());
    EXPECT_TRUE(matches_ascii_art(0, 0, 0, R"(
        .......
        .eeeee.
        .....e.
        .....e.
        .......)"));
}

TEST_F(PrimitivesTest, DrawingAcrossTheScreenEdgesKeepsThePixelsOnTheScreen)
{
    setcolor(LIGHTGREEN);
    line(-50, 5, 700, 5);
    line(638, -10, 638, 490);
    // The two ends are 4294967295 apart on each axis, which does not fit in an int. The line has
    // to be worked out in wider arithmetic, and stepping along its whole length would take
    // billions of steps.
    line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // All four sides are off the screen, so this call adds no pixel, though its inside covers the
    // whole screen.
    rectangle(-5, -5, 644, 484);
    // The centres of the two circles are opposite corners of the screen, which leaves a quarter of
    // each visible.
    circle(0, 0, 30);
    circle(639, 479, 30);
    const std::array<int, 8> polygon { -20, 470, 700, 470, 700, 500, -20, 500 };
    drawpoly(4, polygon.data());

    EXPECT_EQ(getpixel(0, 5), LIGHTGREEN);
    EXPECT_EQ(getpixel(639, 5), LIGHTGREEN);
    EXPECT_EQ(getpixel(638, 0), LIGHTGREEN);
    EXPECT_EQ(getpixel(638, 479), LIGHTGREEN);
    // The 45-degree line through the origin, from coordinates of 32 bits.
    EXPECT_EQ(getpixel(0, 0), LIGHTGREEN);
    EXPECT_EQ(getpixel(300, 300), LIGHTGREEN);
    // The screen has 480 rows, so this is the last visible pixel of the diagonal.
    EXPECT_EQ(getpixel(479, 479), LIGHTGREEN);
    // The neighbour of a diagonal pixel must stay black: a clipped line has to keep its slope and
    // not become thicker or shift.
    EXPECT_EQ(getpixel(301, 300), BLACK);
    // The circles have radius 30 and cross the screen edges at 0 + 30 = 30 and, for the other
    // corner, 639 - 30 = 609.
    EXPECT_EQ(getpixel(30, 0), LIGHTGREEN);
    EXPECT_EQ(getpixel(609, 479), LIGHTGREEN);
    EXPECT_EQ(getpixel(0, 470), LIGHTGREEN);
}

TEST_F(PrimitivesTest, ClippingKeepsExactlyThePixelsOfTheUnclippedDrawingInsideTheViewport)
{
    // Each drawing takes the screen point that its coordinates are relative to.
    struct Case {
        const char* why;
        // The lambdas capture nothing, which is what lets them be stored as plain function
        // pointers.
        void (*draw)(int ox, int oy);
    };
    // Subtracting the origin keeps the shape at the same screen place in both passes. The circle's
    // centre is (25, 25) at first; with the viewport at (10, 12) it is given as (15, 13), which is
    // (25, 25) on the screen again.
    const std::array<Case, 5> cases { {
        { "steep line", [](int ox, int oy) { line(3 - ox, -40 - oy, 60 - ox, 90 - oy); } },
        { "shallow line leaving on both sides",
            [](int ox, int oy) { line(-30 - ox, 17 - oy, 95 - ox, 31 - oy); } },
        { "circle", [](int ox, int oy) { circle(25 - ox, 25 - oy, 22); } },
        { "rectangle", [](int ox, int oy) { rectangle(5 - ox, -3 - oy, 70 - ox, 33 - oy); } },
        { "text",
            [](int ox, int oy) {
                settextstyle(SMALL_FONT, HORIZ_DIR, 6);
                outtextxy(4 - ox, 8 - oy, "W8@");
            } },
    } };
    const ScreenWindow window { 10, 12, 39, 31 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The case before leaves the small viewport in force, and the reference has to be drawn on
        // the whole screen.
        setviewport(0, 0, getmaxx(), getmaxy(), 1);
        cleardevice();
        setcolor(LIGHTCYAN);
        c.draw(0, 0);
        const std::string unclipped
            = ascii_art_of(0, window.left, window.top, window.width(), window.height());

        cleardevice();
        setviewport(window.left, window.top, window.right, window.bottom, 1);
        c.draw(window.left, window.top);
        EXPECT_EQ(
            ascii_art_of(0, window.left, window.top, window.width(), window.height()), unclipped);
        // The comparison above sees only the window. This box is taken over the whole page, so it
        // finds pixels drawn outside the viewport.
        const PixelBox box = pixels_of(0, 11);
        EXPECT_GE(box.left, window.left);
        EXPECT_GE(box.top, window.top);
        EXPECT_LE(box.right, window.right);
        EXPECT_LE(box.bottom, window.bottom);
    }
}

TEST(CircleAspectTest, CirclesAreCorrectedByTheAspectRatioOfTheMode)
{
    struct Case {
        const char* why;
        int mode;
        int radius;
        int half_height; // radius x x_aspect / y_aspect, rounded
    };
    const std::array<Case, 4> cases { {
        { "square pixels at 640x480", VGAHI, 20, 20 },
        { "640x350: 20 x 0.7292 = 14.58", VGAMED, 20, 15 },
        { "640x350 marker size: 8 x 0.7292 = 5.83", VGAMED, 8, 6 },
        { "640x350 globe disk: 159 x 0.7292 = 115.9", VGAMED, 159, 116 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The aspect ratio belongs to the mode, so graphics start anew for each case; this also
        // clears the circle before.
        start_graphics(c.mode);
        setcolor(YELLOW);
        circle(320, 175, c.radius);
        const PixelBox box = pixels_of(0, 14);
        // The radius is measured horizontally and stays as given. Only the height is corrected, so
        // the box is 2 x radius wide in both modes.
        EXPECT_EQ(box.left, 320 - c.radius);
        EXPECT_EQ(box.right, 320 + c.radius);
        EXPECT_EQ(box.top, 175 - c.half_height);
        EXPECT_EQ(box.bottom, 175 + c.half_height);
    }
}

TEST(CircleAspectTest, AFloodFillFromTheCentreStaysInsideEveryCircle)
{
    for (const int mode : { VGAHI, VGAMED }) {
        for (int radius = 1; radius <= 40; ++radius) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " radius " + std::to_string(radius));
            start_graphics(mode);
            setcolor(LIGHTRED);
            circle(100, 100, radius);
            // The region reaches 100 pixels from the centre and the largest radius is 40, so a
            // fill that leaked out would have room to pass the rim.
            const PixelBox rim = pixels_in(0, 12, 0, 0, 200, 200);
            setfillstyle(SOLID_FILL, CYAN);
            floodfill(100, 100, LIGHTRED);
            const PixelBox fill = pixels_in(0, 3, 0, 0, 200, 200);
            if (fill.count == 0)
                continue; // a rim so small that it covers its centre
            // The comparisons are strict: the fill must stop at least one pixel inside the rim's
            // extent on each side. A single gap in the circle would let it run on to the edge of
            // the region and beyond.
            EXPECT_GT(fill.left, rim.left);
            EXPECT_LT(fill.right, rim.right);
            EXPECT_GT(fill.top, rim.top);
            EXPECT_LT(fill.bottom, rim.bottom);
        }
    }
}

} // namespace
