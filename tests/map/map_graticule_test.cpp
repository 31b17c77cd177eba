/*
 * Draws the map's dotted degree grid and checks it by reading pixels back from the screen. The
 * tests first call start_tracking_screen, which leaves a map window in the shared state, and then
 * draw_graticule, whose output must fit that window's origin, size and bounds; the zoom test
 * changes the bounds in between. Dots are checked by count and at positions worked out by hand,
 * labels by comparing their pixels with the same text drawn directly. Dots and labels are told
 * apart by colour alone, so changing either colour in the drawing code means changing it here too.
 */
#include "map/map_window.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "support/tracking_screen_fixture.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int DOT_COLOR = LIGHTGRAY;
constexpr int LABEL_COLOR = YELLOW;

// Counts over the whole screen, frame included, so an exact total also shows that nothing else
// there uses the colour.
int count_pixels(int color)
{
    int n = 0;
    for (const std::uint8_t p : screen_pixels())
        n += p == color;
    return n;
}

// The colour-14 pixels of a screen region, as a string of row bits.
std::string label_pixels(int left, int top, int right, int bottom)
{
    // A region gives one character per pixel, row after row, so two readings of the same region
    // can be compared as strings. Columns left of the screen count as blank and are not read.
    std::string bits;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            bits += (x >= 0 && getpixel(x, y) == LABEL_COLOR) ? '#' : '.';
    return bits;
}

// A label as the grid should write it: "%4d", small font size 4, bottom centre on the point.
std::string expected_label(const char* text, int x, int y, int left, int top, int right, int bottom)
{
    // The first clear keeps older pixels out of the reference picture; the one at the end leaves a
    // blank screen for the grid that the caller draws next.
    cleardevice();
    setcolor(LABEL_COLOR);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    outtextxy(x, y, text);
    std::string bits = label_pixels(left, top, right, bottom);
    cleardevice();
    return bits;
}

TEST(MapGraticuleTest, WorldGridHasItsDotsAndNoLineAtTheNorthOrEastBound)
{
    struct Case {
        const char* why;
        GraphicsMode mode;
        // Parallels: 6 (-90..60) dotted at 73 longitudes; meridians: 12 (-180..150) dotted at 37
        // latitudes; 72 dots shared.
        int dots;
    };
    // Both modes give 438 + 444 - 72 = 810. Counting pixels works because neighbouring dots do not
    // share one: at 640x350, 5 degrees are about 6.4 pixels across and 5.5 pixels down.
    const std::array<Case, 2> cases = { {
        { "640x350", GraphicsMode::TWO_PAGE, 6 * 73 + 12 * 37 - 6 * 12 },
        { "640x480", GraphicsMode::FULL, 6 * 73 + 12 * 37 - 6 * 12 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_tracking_screen(c.mode);
        const MapWindow& map = state().map;
        draw_graticule(30, 5, 6);
        EXPECT_EQ(count_pixels(DOT_COLOR), c.dots);
        const int top = map.origin_y;
        const int right = map.origin_x + map.width;
        const int bottom = map.origin_y + map.height;
        // A parallel at 90 would have 73 dots, 12 of them already set by the meridians, hence the
        // 61 extra in the message.
        int top_row_dots = 0;
        for (int x = map.origin_x; x <= right; ++x)
            top_row_dots += getpixel(x, top) == DOT_COLOR;
        EXPECT_EQ(top_row_dots, 12) << "the 12 meridians end at 90; a parallel there adds 61";
        // Here a meridian at 180 would have 37 dots, 6 of them shared with the parallels, which
        // leaves the 31 extra.
        int right_column_dots = 0;
        for (int y = top; y <= bottom; ++y)
            right_column_dots += getpixel(right, y) == DOT_COLOR;
        EXPECT_EQ(right_column_dots, 6) << "the 6 parallels end at 180; a meridian there adds 31";
        EXPECT_EQ(getpixel(map.origin_x, bottom), DOT_COLOR) << "-180, -90";
    }
}

TEST(MapGraticuleTest, WorldDotsLieWhereTheProjectionPutsThem)
{
    start_tracking_screen(GraphicsMode::TWO_PAGE);
    draw_graticule(30, 5, 6);
    struct Case {
        const char* why;
        int x, y;
        int color;
    };
    // The window starts at (40, 70), with 464 / 360 pixels per degree of longitude and 199 / 180
    // per degree of latitude. The black case lies between the dots at x 265 and x 272, so a solid
    // line would fail it.
    const std::array<Case, 5> cases = { {
        { "60 N on meridian 150 W: 40 + trunc(30 * 1.2889), 70 + trunc(199 - 150 * 1.1056)", 78,
            103, DOT_COLOR },
        { "parallel 0 dotted at 5 W: 40 + trunc(175 * 1.2889), 70 + trunc(99.5)", 265, 169,
            DOT_COLOR },
        { "meridian 0 dotted at 85 N: 40 + 232, 70 + trunc(5.53)", 272, 75, DOT_COLOR },
        { "between two dots of parallel 0", 268, 169, BLACK },
        { "a latitude 90 dot of meridian 0 would lie on the top edge", 272, 70, DOT_COLOR },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(getpixel(c.x, c.y), c.color);
    }
}

TEST(MapGraticuleTest, LabelsAreFourWideAndCentredOnTheirDegree)
{
    start_tracking_screen(GraphicsMode::TWO_PAGE);
    const MapWindow& map = state().map;
    const int label_bottom = map.origin_y + map.height + 20;
    const int right = map.origin_x + map.width;
    struct Case {
        const char* why;
        const char* text;
        int x, y;
        int left, top, right, bottom; // region holding this label and no other
    };
    const std::array<Case, 5> cases = { {
        { "-180 centred on the left edge", "-180", map.origin_x, label_bottom, 20,
            label_bottom - 15, 59, label_bottom + 3 },
        { "180 centred on the right edge", " 180", right, label_bottom, right - 19,
            label_bottom - 15, right + 19, label_bottom + 3 },
        { "0 in the middle, three leading spaces", "   0", map.origin_x + 232, label_bottom,
            map.origin_x + 213, label_bottom - 15, map.origin_x + 251, label_bottom + 3 },
        { "-90 at the left screen edge on the bottom edge", " -90", 5, map.origin_y + map.height, 0,
            map.origin_y + map.height - 15, 30, map.origin_y + map.height + 3 },
        { "90 at the left screen edge on the top edge", "  90", 5, map.origin_y, 0,
            map.origin_y - 15, 30, map.origin_y + 3 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The reference must be made before the grid is drawn, because expected_label clears the
        // screen on its way out.
        const std::string expected
            = expected_label(c.text, c.x, c.y, c.left, c.top, c.right, c.bottom);
        // Two blank regions would compare equal, so a reference without label pixels has to stop
        // the test.
        ASSERT_NE(expected.find('#'), std::string::npos);
        draw_graticule(30, 5, 6);
        EXPECT_EQ(label_pixels(c.left, c.top, c.right, c.bottom), expected);
    }
}

TEST(MapGraticuleTest, ZoomGridCountsFromTheTruncatedBounds)
{
    start_tracking_screen(GraphicsMode::TWO_PAGE);
    // South -0.5 truncates to 0, west 7.7 to 7: parallels 0, 5, 10 ... meridians 7, 12, 17 ...
    set_zoom_bounds(12.5, 33.7);
    // The view is 26 by 52 degrees, from -0.5 to 25.5 and from 7.7 to 59.7. Lines come every 5
    // degrees counted from the truncated bound, with a dot at each degree, so 10 E must stay blank
    // although it is a multiple of 5.
    draw_graticule(5, 1, 5);
    struct Case {
        const char* why;
        int x, y;
        int color;
    };
    // x = 40 + trunc((lon - 7.7) * 464 / 52), y = 70 + trunc(199 - (lat + 0.5) * 199 / 26).
    const std::array<Case, 6> cases = { {
        { "meridian 12 meets parallel 0", 78, 265, DOT_COLOR },
        { "parallel 0 dotted at 8 E", 42, 265, DOT_COLOR },
        { "meridian 12 dotted at 1 N", 78, 257, DOT_COLOR },
        { "10 E is no meridian", 60, 257, BLACK },
        { "meridian 7, west of the window, dotted at 1 N: 40 + trunc(-6.2)", 34, 257, DOT_COLOR },
        { "no parallel at -1, as flooring -0.5 would give", 42, 272, BLACK },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(getpixel(c.x, c.y), c.color);
    }
}

} // namespace
