// Pixels, lines, rectangles, circles and polylines in the drawing colour.

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_state.h"
#include "platform/graphics/raster.h"

#include <cstddef>

using platform::screen_x;
using platform::screen_y;

namespace {

// Circles are limited to 16-bit radii, as on the PC; larger ones draw nothing.
constexpr int MAX_CIRCLE_RADIUS = 32767;

std::uint8_t drawing_color()
{
    return platform::palette_index(platform::graphics_state().color);
}

// Four points mirrored about the centre; on an axis the mirrored pixels coincide.
void plot_quadrants(const platform::Surface& s, std::int64_t cx, std::int64_t cy, std::int64_t dx,
    std::int64_t dy, std::uint8_t color)
{
    platform::plot(s, cx + dx, cy + dy, color);
    platform::plot(s, cx - dx, cy + dy, color);
    platform::plot(s, cx + dx, cy - dy, color);
    platform::plot(s, cx - dx, cy - dy, color);
}

// Ellipse with semi-axes a (x) and b (y) pixels. Each step moves one pixel in x, in y or in both,
// whichever keeps the implicit error b^2 x^2 + a^2 y^2 - a^2 b^2 smallest, so the outline is
// 8-connected; thin ellipses are finished along the axis.
void draw_ellipse(const platform::Surface& s, std::int64_t cx, std::int64_t cy, std::int64_t a,
    std::int64_t b, std::uint8_t color)
{
    const std::int64_t a2 = a * a;
    const std::int64_t b2 = b * b;
    std::int64_t x = -a;
    std::int64_t y = 0;
    std::int64_t error = x * (2 * b2 + x) + b2;
    do {
        plot_quadrants(s, cx, cy, x, y, color);
        const std::int64_t doubled = 2 * error;
        if (doubled >= (2 * x + 1) * b2) {
            ++x;
            error += (2 * x + 1) * b2;
        }
        if (doubled <= (2 * y + 1) * a2) {
            ++y;
            error += (2 * y + 1) * a2;
        }
    } while (x <= 0);
    while (y++ < b)
        plot_quadrants(s, cx, cy, 0, y, color);
}

} // namespace

void putpixel(int x, int y, int color)
{
    platform::plot(
        platform::active_surface(), screen_x(x), screen_y(y), platform::palette_index(color));
    platform::mark_changed();
}

int getpixel(int x, int y)
{
    const platform::Surface s = platform::active_surface();
    const std::int64_t sx = screen_x(x);
    const std::int64_t sy = screen_y(y);
    if (!platform::inside(s.clip, sx, sy))
        return 0;
    return s.pixels[static_cast<std::ptrdiff_t>(sy * s.width + sx)];
}

void line(int x1, int y1, int x2, int y2)
{
    platform::draw_line(platform::active_surface(), screen_x(x1), screen_y(y1), screen_x(x2),
        screen_y(y2), drawing_color());
    platform::mark_changed();
}

void rectangle(int left, int top, int right, int bottom)
{
    const platform::Surface s = platform::active_surface();
    const std::uint8_t color = drawing_color();
    const std::int64_t x0 = screen_x(left);
    const std::int64_t y0 = screen_y(top);
    const std::int64_t x1 = screen_x(right);
    const std::int64_t y1 = screen_y(bottom);
    platform::draw_line(s, x0, y0, x1, y0, color);
    platform::draw_line(s, x0, y1, x1, y1, color);
    platform::draw_line(s, x0, y0, x0, y1, color);
    platform::draw_line(s, x1, y0, x1, y1, color);
    platform::mark_changed();
}

void circle(int x, int y, int radius)
{
    if (radius < 0 || radius > MAX_CIRCLE_RADIUS)
        return;
    int x_aspect = 0;
    int y_aspect = 0;
    getaspectratio(&x_aspect, &y_aspect);
    const std::int64_t height
        = (std::int64_t { radius } * x_aspect * 2 + y_aspect) / (2 * y_aspect);
    draw_ellipse(
        platform::active_surface(), screen_x(x), screen_y(y), radius, height, drawing_color());
    platform::mark_changed();
}

void drawpoly(int point_count, const int* points)
{
    const platform::Surface s = platform::active_surface();
    const std::uint8_t color = drawing_color();
    for (int i = 0; i + 1 < point_count; ++i) {
        const int* p = points + 2 * i;
        platform::draw_line(
            s, screen_x(p[0]), screen_y(p[1]), screen_x(p[2]), screen_y(p[3]), color);
    }
    if (point_count == 1)
        platform::plot(s, screen_x(points[0]), screen_y(points[1]), color);
    platform::mark_changed();
}
