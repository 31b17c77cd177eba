// Graphics start and end, the modes, the drawing state and the viewport.

#include "graphics_fixture.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "support/ascii_art.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(GraphicsModeTest, InitgraphGivesTheScreenOfEachMode)
{
    struct Case {
        const char* why;
        int driver, mode;
        int max_x, max_y, pages;
        int x_aspect, y_aspect;
    };
    const std::array<Case, 3> cases { {
        { "VGA high: one page of square pixels", VGA, VGAHI, 639, 479, 1, 10000, 10000 },
        { "VGA medium: two pages of tall pixels", VGA, VGAMED, 639, 349, 2, 7292, 10000 },
        { "EGA high: the same as VGA medium", EGA, VGAMED, 639, 349, 2, 7292, 10000 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The EGA case expects the same screen as the case before it. Starting from VGA high each
        // time keeps it from passing on what that case left behind.
        start_graphics(VGAHI);
        // initgraph takes pointers and can write through them, so it gets copies and the table
        // stays constant.
        int driver = c.driver;
        int mode = c.mode;
        initgraph(&driver, &mode, "");
        EXPECT_EQ(driver, c.driver);
        EXPECT_EQ(graphresult(), grOk);
        EXPECT_EQ(getmaxx(), c.max_x);
        EXPECT_EQ(getmaxy(), c.max_y);
        EXPECT_EQ(framebuffer().page_count, c.pages);
        EXPECT_EQ(getmaxcolor(), 15);
        int x_aspect = 0;
        int y_aspect = 0;
        getaspectratio(&x_aspect, &y_aspect);
        EXPECT_EQ(x_aspect, c.x_aspect);
        EXPECT_EQ(y_aspect, c.y_aspect);
        EXPECT_TRUE(framebuffer().graphics_on);
    }
}

TEST(GraphicsModeTest, DetectionFindsVgaHighAndInitgraphCanStartFromIt)
{
    start_graphics(VGAHI);
    int driver = 0;
    int mode = 0;
    detectgraph(&driver, &mode);
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    // DETECT asks initgraph to choose for itself. It must then replace the request with the driver
    // it found, which the checks below read back.
    driver = DETECT;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    EXPECT_EQ(getmaxy(), 479);
}

TEST(GraphicsModeTest, AnUnknownModeFailsWithANegativeDriver)
{
    start_graphics(VGAHI);
    int driver = VGA;
    int mode = 0;
    // initgraph returns nothing; it reports the failure by overwriting driver with a negative
    // number, so callers have to look at the variable after the call.
    initgraph(&driver, &mode, "");
    EXPECT_LT(driver, 0);
    EXPECT_EQ(graphresult(), grInvalidMode);
    EXPECT_EQ(graphresult(), grOk) << "graphresult reports an error once";
}

TEST(GraphicsModeTest, InitgraphResetsTheDrawingStateAndClearsTheScreen)
{
    start_graphics(VGAMED);
    setcolor(CYAN);
    setfillstyle(SOLID_FILL, RED);
    // The small viewport, the moved position and the second page are all set away from their
    // starting values, so that the checks after the restart can tell a reset from a value that was
    // never changed.
    setviewport(10, 10, 20, 20, 0);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    moveto(5, 5);
    setactivepage(1);
    putpixel(1, 1, LIGHTBLUE);
    start_graphics(VGAMED);
    EXPECT_EQ(getcolor(), WHITE);
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);
    EXPECT_EQ(framebuffer().active_page, 0);
    // The pixel was drawn on page 1 while page 0 becomes active again. Counting black on page 1
    // shows that the start clears the hidden page too, all 224000 pixels.
    EXPECT_EQ(pixels_of(1, 0).count, 640 * 350);
    putpixel(0, 0, GREEN); // the viewport is the whole screen again
    EXPECT_EQ(platform::raw_pixel(0, 0, 0), GREEN);
}

TEST(GraphicsModeTest, ClosegraphEndsGraphicsAndKeepsThePicture)
{
    start_graphics(VGAHI);
    putpixel(5, 5, LIGHTRED);
    closegraph();
    EXPECT_FALSE(framebuffer().graphics_on);
    // raw_pixel reads the page itself and not through the drawing functions, so the picture can be
    // examined after graphics have ended.
    EXPECT_EQ(platform::raw_pixel(0, 5, 5), LIGHTRED);
}

TEST(GraphicsModeTest, RegisteringTheDriverAndFontsAlwaysSucceeds)
{
    // A negative result is how these calls would report an error, so any number from 0 up counts
    // as success.
    EXPECT_GE(registerbgidriver(BgiDriver::EGAVGA), 0);
    for (const BgiFont font :
        { BgiFont::GOTHIC, BgiFont::SANS_SERIF, BgiFont::TRIPLEX, BgiFont::SMALL })
        EXPECT_GE(registerfarbgifont(font), 0);
}

using ViewportTest = GraphicsTest;

TEST_F(ViewportTest, CoordinatesAreRelativeToTheViewportAndDrawingIsClipped)
{
    setviewport(2, 1, 6, 3, 1);
    EXPECT_EQ(getx(), 0);
    putpixel(0, 0, MAGENTA);
    setcolor(LIGHTGREEN);
    // Both lines start and end outside the 5 x 3 viewport. The first is cut to screen columns 2 to
    // 6 on row 2, the second to rows 1 to 3 in column 4.
    line(-3, 1, 12, 1);
    line(2, -5, 2, 9);
    EXPECT_EQ(getpixel(0, 0), MAGENTA);
    // The viewport is 5 columns wide, so column 5 is the first one outside it.
    EXPECT_EQ(getpixel(5, 1), BLACK) << "outside the viewport reads 0";
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    EXPECT_TRUE(matches_ascii_art(0, 0, 0, R"(
        ........
        ..5.a...
        ..aaaaa.
        ....a...
        ........)"));
}

TEST_F(ViewportTest, GetviewsettingsGivesTheViewportInForce)
{
    viewporttype viewport {};
    getviewsettings(&viewport);
    EXPECT_EQ(viewport.left, 0);
    EXPECT_EQ(viewport.right, getmaxx());
    EXPECT_EQ(viewport.bottom, getmaxy());
    // The edges come back as screen coordinates, right and bottom included, and not as a width and
    // a height.
    setviewport(2, 1, 6, 3, 0);
    getviewsettings(&viewport);
    EXPECT_EQ(viewport.left, 2);
    EXPECT_EQ(viewport.top, 1);
    EXPECT_EQ(viewport.right, 6);
    EXPECT_EQ(viewport.bottom, 3);
    EXPECT_EQ(viewport.clip, 0);
    // The left edge is off the screen. A refused call must leave the settings as they were, so
    // left is still 2 and not -1 or a value moved to 0.
    setviewport(-1, 0, 6, 3, 1);
    getviewsettings(&viewport);
    EXPECT_EQ(viewport.left, 2) << "a refused viewport changes nothing";
}

TEST_F(ViewportTest, WithoutClippingTheViewportOnlyMovesTheOrigin)
{
    setviewport(2, 1, 6, 3, 0);
    setcolor(LIGHTGREEN);
    // The origin is (2, 1), so the line covers screen columns 0 to 8 on row 2. With clipping on,
    // only columns 2 to 6 would be drawn.
    line(-2, 1, 6, 1);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    EXPECT_TRUE(matches_ascii_art(0, 0, 0, R"(
        ..........
        ..........
        aaaaaaaaa.
        ..........)"));
}

TEST_F(ViewportTest, ClearviewportClearsOnlyTheViewportAndGoesToItsOrigin)
{
    setfillstyle(SOLID_FILL, BROWN);
    // Nothing on the screen is white, so this paints all of it brown and gives the cleared area
    // something to stand out from.
    floodfill(0, 0, WHITE);
    setviewport(1, 1, 3, 2, 1);
    // The position has to be away from the origin first, or the checks on getx and gety would hold
    // even if clearviewport left it alone.
    moveto(2, 1);
    clearviewport();
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    EXPECT_TRUE(matches_ascii_art(0, 0, 0, R"(
        66666
        6...6
        6...6
        66666)"));
}

TEST_F(ViewportTest, AViewportOffTheScreenIsRefused)
{
    struct Case {
        const char* why;
        int left, top, right, bottom;
    };
    // The numbers 480 and 640 are one past the last row and column, the nearest values that must
    // be refused.
    const std::array<Case, 4> cases { {
        { "left of the screen", -1, 0, 10, 10 },
        { "below the screen", 0, 0, 10, 480 },
        { "right of the screen", 600, 0, 640, 10 },
        { "corners swapped", 10, 10, 5, 20 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A valid viewport at (5, 5) comes first. If it survives the refused call, the pixel drawn
        // at (0, 0) appears at the screen point (5, 5).
        setviewport(5, 5, 9, 9, 1);
        setviewport(c.left, c.top, c.right, c.bottom, 1);
        EXPECT_EQ(graphresult(), grError);
        // The case before left a cyan pixel at (5, 5), which would otherwise let this one pass
        // without drawing.
        cleardevice();
        putpixel(0, 0, CYAN);
        EXPECT_EQ(platform::raw_pixel(0, 5, 5), CYAN) << "the old viewport stays";
    }
}

TEST_F(ViewportTest, CleardeviceClearsTheWholeActivePage)
{
    setcolor(RED);
    // The rectangle runs along the outermost pixels, far from the viewport set next, so clearing
    // only the viewport would leave it standing.
    rectangle(0, 0, 639, 479);
    setviewport(100, 100, 200, 200, 1);
    cleardevice();
    EXPECT_EQ(pixels_of(0, 0).count, 640 * 480);
}

} // namespace
