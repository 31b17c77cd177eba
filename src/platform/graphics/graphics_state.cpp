// Graphics start and end, drawing colours, pages and the viewport.

#include "platform/graphics/graphics_state.h"

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

constexpr int SCREEN_WIDTH_PX = 640;
constexpr int VGA_HEIGHT_PX = 480;
constexpr int EGA_HEIGHT_PX = 350;
constexpr int MAX_COLOR = 15;
constexpr int SQUARE_ASPECT = 10000;
// On the 640x350 screen a 4:3 monitor shows pixels 1.37 times taller than wide
// ((4 / 640) / (3 / 350) = 0.7292), so circles are drawn 0.7292 times as high as wide.
constexpr int EGA_X_ASPECT = 7292;

struct ModeGeometry {
    int height_px;
    int page_count;
};

// Geometry of a driver's mode; height 0 when the pair is not supported.
ModeGeometry mode_geometry(int driver, int mode)
{
    if (driver == VGA && mode == VGAHI)
        return { VGA_HEIGHT_PX, 1 };
    if ((driver == VGA || driver == EGA) && mode == VGAMED)
        return { EGA_HEIGHT_PX, 2 };
    // EGA with VGAHI ends up here as well. initgraph checks for the zero height before it resets
    // anything, so a refused mode leaves the old screen in place.
    return { 0, 0 };
}

// True when the mode has the page; else records grError.
bool page_exists(int page)
{
    // In the one-page 640x480 mode only page 0 passes, so setvisualpage(1) there records grError
    // and page 0 stays shown.
    if (page >= 0 && page < framebuffer().page_count)
        return true;
    graphics_state().result = grError;
    return false;
}

} // namespace

// Takes the viewport from the framebuffer's current size, so reset_framebuffer has to run first:
// after a switch to 640x350 the viewport becomes (0, 0) to (639, 349).
void reset_graphics_state(int driver, int mode)
{
    GraphicsState& g = graphics_state();
    const Framebuffer& fb = framebuffer();
    // Starting from a fresh state also drops the text style, the current position and any error
    // code not yet read.
    g = GraphicsState {};
    g.driver = driver;
    g.mode = mode;
    g.color = MAX_COLOR;
    g.fill_color = MAX_COLOR;
    g.viewport = ScreenRect { 0, 0, fb.width - 1, fb.height - 1 };
    g.clip = true;
}

} // namespace platform

using platform::graphics_state;

int registerbgidriver(BgiDriver)
{
    return 0;
}
int registerfarbgifont(BgiFont font)
{
    // The tag's own number, from 0 for GOTHIC to 3 for SMALL, so the result is not negative.
    return static_cast<int>(font);
}

void detectgraph(int* driver, int* mode)
{
    if (platform::display_available()) {
        *driver = VGA;
        *mode = VGAHI;
    } else {
        *driver = grNotDetected;
        *mode = 0;
    }
    graphics_state().result = *driver < 0 ? grNotDetected : grOk;
}

void initgraph(int* driver, int* mode, const char*)
{
    // DETECT overrides the caller's *mode with the detected one. If detection fails, detectgraph
    // has already set *driver and the result code, so returning is enough.
    if (*driver == DETECT) {
        int detected_mode = 0;
        detectgraph(driver, &detected_mode);
        if (*driver < 0)
            return;
        *mode = detected_mode;
    }
    // A driver named explicitly skips detection, so the display is checked here for that case too.
    if (*driver < 0 || !platform::display_available()) {
        *driver = grNotDetected;
        graphics_state().result = grNotDetected;
        return;
    }
    const platform::ModeGeometry geometry = platform::mode_geometry(*driver, *mode);
    if (geometry.height_px == 0) {
        *driver = grInvalidMode;
        graphics_state().result = grInvalidMode;
        return;
    }
    // The framebuffer comes first because reset_graphics_state derives the full-screen viewport
    // from its width and height.
    platform::reset_framebuffer(platform::SCREEN_WIDTH_PX, geometry.height_px, geometry.page_count);
    platform::reset_graphics_state(*driver, *mode);
    framebuffer().graphics_on = true;
    // Console output starts again at the top left of the new screen.
    ++framebuffer().mode_sets;
    platform::mark_changed();
}

void closegraph()
{
    // Pages, geometry and drawing state stay as they were; the flag and the two counters are what
    // tell readers that the text screen is back.
    framebuffer().graphics_on = false;
    ++framebuffer().mode_sets;
    platform::mark_changed();
}

int graphresult()
{
    // Reading clears the code: after a failed setviewport the first call returns grError and the
    // second grOk. The value must therefore be copied before the reset.
    const int result = graphics_state().result;
    graphics_state().result = grOk;
    return result;
}

int getmaxx()
{
    return framebuffer().width - 1;
}
int getmaxy()
{
    return framebuffer().height - 1;
}
int getmaxcolor()
{
    return platform::MAX_COLOR;
}

void getaspectratio(int* x_aspect, int* y_aspect)
{
    // The screen height alone identifies the mode with tall pixels.
    const bool tall_pixels = framebuffer().height == platform::EGA_HEIGHT_PX;
    *x_aspect = tall_pixels ? platform::EGA_X_ASPECT : platform::SQUARE_ASPECT;
    *y_aspect = platform::SQUARE_ASPECT;
}

void setcolor(int color)
{
    // Stored without reduction, so getcolor returns exactly what was set: 17 comes back as 17.
    graphics_state().color = color;
}
int getcolor()
{
    return graphics_state().color;
}

void setfillstyle(int pattern, int color)
{
    graphics_state().fill_pattern = pattern;
    graphics_state().fill_color = color;
}

void setactivepage(int page)
{
    // No mark_changed here: choosing where to draw alters neither a pixel nor the page on show.
    if (platform::page_exists(page))
        framebuffer().active_page = page;
}

void setvisualpage(int page)
{
    if (!platform::page_exists(page))
        return;
    framebuffer().visual_page = page;
    // Flipping pages changes the picture without any drawing, and the window presents only when
    // the revision has moved.
    platform::mark_changed();
}

void setviewport(int left, int top, int right, int bottom, int clip)
{
    const Framebuffer& fb = framebuffer();
    // The corners are absolute screen coordinates, not relative to the old viewport. They are
    // inclusive, so right may be at most 639 on a 640-wide screen, and left == right is a valid
    // one-pixel column. Testing before any assignment keeps the old viewport on failure.
    if (left < 0 || top < 0 || right >= fb.width || bottom >= fb.height || left > right
        || top > bottom) {
        graphics_state().result = grError;
        return;
    }
    platform::GraphicsState& g = graphics_state();
    g.viewport = platform::ScreenRect { left, top, right, bottom };
    g.clip = clip != 0;
    g.x = 0;
    g.y = 0;
}

void getviewsettings(viewporttype* viewport)
{
    const platform::GraphicsState& g = graphics_state();
    *viewport
        = { g.viewport.left, g.viewport.top, g.viewport.right, g.viewport.bottom, g.clip ? 1 : 0 };
}

void clearviewport()
{
    platform::GraphicsState& g = graphics_state();
    platform::Surface surface = platform::active_surface();
    // With clipping off, active_surface allows the whole screen; this bounds the clearing to the
    // viewport in either case.
    surface.clip = g.viewport;
    for (int y = g.viewport.top; y <= g.viewport.bottom; ++y)
        platform::fill_span(surface, y, g.viewport.left, g.viewport.right, 0);
    g.x = 0;
    g.y = 0;
    platform::mark_changed();
}

void cleardevice()
{
    Framebuffer& fb = framebuffer();
    auto& page = fb.pages[static_cast<std::size_t>(fb.active_page)];
    // Fills the whole active page, whatever the viewport; the viewport itself stays in force and
    // the other page is untouched.
    std::fill(page.begin(), page.end(), std::uint8_t { 0 });
    graphics_state().x = 0;
    graphics_state().y = 0;
    platform::mark_changed();
}
