// Polygon fills and flood fills.

#include "graphics_fixture.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "support/ascii_art.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using FillTest = GraphicsTest;

// Paints the rectangle (x0, y0)-(x1, y1) in a colour, pixel by pixel.
void paint(int x0, int y0, int x1, int y1, int color)
{
    // Both ends are included, so (0, 0)-(8, 6) covers 9 x 7 pixels. putpixel takes viewport
    // coordinates, and the tests here call this while the viewport is still the whole screen.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            putpixel(x, y, color);
}

TEST_F(FillTest, FillpolyFillsTheInsideInTheFillColourAndOutlinesInTheDrawingColour)
{
    // The red background makes a pixel written outside the polygon show; without it only the
    // inside would be checked.
    paint(0, 0, 8, 6, 4);
    // The coordinates are x, y pairs, so five points take ten numbers. The first point is repeated
    // at the end, which must not disturb the outline or the fill.
    const std::array<int, 10> bar { 1, 1, 7, 1, 7, 5, 1, 5, 1, 1 };
    setcolor(LIGHTBLUE);
    setfillstyle(SOLID_FILL, GREEN);
    fillpoly(5, bar.data());
    EXPECT_TRUE(matches_ascii_art(0, 0, 0, R"(
        444444444
        499999994
        492222294
        492222294
        492222294
        499999994
        444444444)"));
}

TEST_F(FillTest, FillpolyClosesThePolygonAndFillsATriangle)
{
    // The last point is not the first one again, so fillpoly itself has to add the left side from
    // (1, 5) to (1, 1). The sloping side runs from (9, 1) to (1, 5), two columns to a row; a half
    // step such as x = 8, y = 1.5 goes to the row farther from the start, here row 2.
    const std::array<int, 6> triangle { 1, 1, 9, 1, 1, 5 };
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, BLUE);
    fillpoly(3, triangle.data());
    EXPECT_TRUE(matches_ascii_art(0, 0, 0, R"(
        ...........
        .eeeeeeeee.
        .e11111ee..
        .e111ee....
        .e1ee......
        .ee........
        ...........)"));
}

TEST_F(FillTest, FillpolyIsClippedAtTheScreenEdge)
{
    // The value row is cleared with a polygon one column wider than the screen.
    paint(595, 10, 639, 20, 14);
    // Column 640 is one past the last column, 639. The painted band starts at 595, so columns 595
    // to 599 must stay yellow while the rest of it turns black.
    const std::array<int, 10> row { 600, 10, 640, 10, 640, 20, 600, 20, 600, 10 };
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, BLACK);
    fillpoly(5, row.data());
    EXPECT_EQ(getpixel(639, 15), BLACK);
    EXPECT_EQ(getpixel(600, 10), BLACK);
    EXPECT_EQ(getpixel(599, 15), YELLOW);
}

TEST_F(FillTest, FloodFillStopsAtTheBorderColourAndOverwritesEverythingElse)
{
    // A box of border colour 9 split by a line of 9; inside the left part stray pixels of
    // other colours, the fill colour among them.
    setcolor(LIGHTBLUE);
    // The left part is columns 1 to 4 and rows 1 to 4, and the seed (1, 1) lies in it. The red and
    // the light cyan pixel there both end up as b, since only colour 9 stops the fill.
    rectangle(0, 0, 9, 5);
    line(5, 1, 5, 4);
    putpixel(2, 2, RED);
    putpixel(3, 3, LIGHTCYAN);
    // This pixel is beyond the dividing line, so it has to survive as the c in the picture.
    putpixel(7, 2, LIGHTRED);
    setfillstyle(SOLID_FILL, LIGHTCYAN);
    floodfill(1, 1, LIGHTBLUE);
    EXPECT_TRUE(matches_ascii_art(0, 0, 0, R"(
        9999999999.
        9bbbb9...9.
        9bbbb9.c.9.
        9bbbb9...9.
        9bbbb9...9.
        9999999999.
        ...........)"));
}

TEST_F(FillTest, FloodFillFromASeedOfTheBorderColourFillsNothing)
{
    setcolor(LIGHTBLUE);
    rectangle(0, 0, 5, 4);
    // The seed (0, 2) lies on the rectangle's left side. Comparing the whole page shows that
    // neither the inside nor the outside was filled from there.
    const std::vector<std::uint8_t> before = page_copy(0);
    setfillstyle(SOLID_FILL, CYAN);
    floodfill(0, 2, LIGHTBLUE);
    EXPECT_EQ(page_copy(0), before);
}

TEST_F(FillTest, FloodFillIsFourConnectedSoADiagonalBorderHoldsIt)
{
    // A diamond of diagonal steps: an 8-connected border that a 4-connected fill cannot cross.
    setcolor(LIGHTRED);
    // Between the border pixels (4, 0) and (5, 1) a fill that also moved diagonally would step
    // from (4, 1) to (5, 0) and run out over the screen.
    const std::array<int, 10> diamond { 4, 0, 8, 4, 4, 8, 0, 4, 4, 0 };
    drawpoly(5, diamond.data());
    setfillstyle(SOLID_FILL, GREEN);
    floodfill(4, 4, LIGHTRED);
    EXPECT_TRUE(matches_ascii_art(0, 0, 0, R"(
        ....c......
        ...c2c.....
        ..c222c....
        .c22222c...
        c2222222c..
        .c22222c...
        ..c222c....
        ...c2c.....
        ....c......
        ...........)"));
}

TEST_F(FillTest, FloodFillWithoutABorderFillsTheViewportAndNoMore)
{
    putpixel(30, 30, BROWN);
    // The viewport is 10 x 5 pixels, hence the count of 50. The seed is relative to it, so (3, 2)
    // is the screen point (23, 22), and no pixel of the border colour exists to stop the fill
    // earlier.
    setviewport(20, 20, 29, 24, 1);
    setfillstyle(SOLID_FILL, LIGHTMAGENTA);
    floodfill(3, 2, LIGHTBLUE);
    // getpixel is relative to the viewport, so the whole screen has to be in force again before
    // (30, 30) means the brown pixel.
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    const PixelBox box = pixels_of(0, 13);
    EXPECT_EQ(box.count, 50);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 29);
    EXPECT_EQ(box.bottom, 24);
    EXPECT_EQ(getpixel(30, 30), BROWN);
}

TEST_F(FillTest, FloodFillOfTheWholeScreenReachesEveryCorner)
{
    // No pixel is white, so only the screen edges end the fill. The exact count of 307200 leaves
    // no room for a missed pixel.
    setfillstyle(SOLID_FILL, BLUE);
    floodfill(320, 240, WHITE);
    EXPECT_EQ(pixels_of(0, 1).count, 640 * 480);
}

} // namespace
