#pragma once
// The clipping pixel layer under the drawing operations: every function takes screen
// coordinates, writes only inside the surface's clip rectangle and is exact for the pixels it
// keeps (clipping never moves a pixel). Not for use outside src/platform/.

#include <cstddef>
#include <cstdint>

namespace platform {

// Inclusive rectangle in screen coordinates.
struct ScreenRect {
    int left = 0, top = 0, right = -1, bottom = -1;
};

// Pixels to draw on: a page, its width, and the rectangle drawing may touch.
struct Surface {
    std::uint8_t* pixels;
    int width;
    ScreenRect clip;
};

inline bool inside(const ScreenRect& r, std::int64_t x, std::int64_t y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Inline: putpixel plots through it.
inline void plot(const Surface& s, std::int64_t x, std::int64_t y, std::uint8_t color)
{
    if (inside(s.clip, x, y))
        s.pixels[static_cast<std::ptrdiff_t>(y * s.width + x)] = color;
}

// The pixels x0..x1 of row y (x0 <= x1).
void fill_span(
    const Surface& s, std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint8_t color);

// A Bresenham line with both end points. Along the longer axis every step draws one pixel; the
// other coordinate is the nearest to the ideal line, halves rounded away from the first point.
void draw_line(const Surface& s, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
    std::uint8_t color);

// Palette index of a colour number (colours are taken modulo 16, as the adapter does).
inline std::uint8_t palette_index(int color)
{
    return static_cast<std::uint8_t>(color & 0x0F);
}

} // namespace platform
