#pragma once
// The drawing state that the BGI-style operations share (graphics.h), and the surface they draw
// on. Not for use outside src/platform/.

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/raster.h"

#include <cstddef>
#include <cstdint>

namespace platform {

struct TextStyle {
    int font = DEFAULT_FONT;
    int direction = HORIZ_DIR;
    int char_size = 1;
    int horizontal = LEFT_TEXT;
    int vertical = TOP_TEXT;
};

struct GraphicsState {
    int driver = 0;
    int mode = 0;
    int result = grOk;
    int color = WHITE;
    int fill_pattern = SOLID_FILL;
    int fill_color = WHITE;
    TextStyle text;
    // Current position, relative to the viewport.
    int x = 0, y = 0;
    ScreenRect viewport;
    bool clip = true;
};

// Inline: every drawing operation asks for it.
inline GraphicsState& graphics_state()
{
    static GraphicsState state;
    return state;
}

// Puts the state initgraph leaves: colour and fill colour getmaxcolor(), solid fill, default
// font size 1 left/top, full-screen clipping viewport, position (0, 0), pages 0 and 0.
void reset_graphics_state(int driver, int mode);

// The active page with the rectangle drawing may touch: the viewport when clipping is on, else
// the whole screen. Coordinates given to the raster functions are screen coordinates.
// Inline: putpixel asks for it at every pixel.
inline Surface active_surface()
{
    Framebuffer& fb = framebuffer();
    const GraphicsState& g = graphics_state();
    const ScreenRect screen { 0, 0, fb.width - 1, fb.height - 1 };
    return { fb.pages[static_cast<std::size_t>(fb.active_page)].data(), fb.width,
        g.clip ? g.viewport : screen };
}

// Screen coordinate of a viewport-relative one; 64-bit so that no caller's value overflows.
inline std::int64_t screen_x(int x)
{
    return std::int64_t { graphics_state().viewport.left } + x;
}
inline std::int64_t screen_y(int y)
{
    return std::int64_t { graphics_state().viewport.top } + y;
}

} // namespace platform
