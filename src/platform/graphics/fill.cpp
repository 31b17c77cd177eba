// Solid fills: polygons and flood fills in the fill colour.

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_state.h"
#include "platform/graphics/raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

using platform::screen_x;
using platform::screen_y;

namespace {

// Set on a pixel while a flood fill runs, to tell the pixels it has taken from those it has not:
// the fill colour may already be present inside the area. Pixels hold palette indexes 0..15.
constexpr std::uint8_t FLOOD_VISITED = 0x80;

struct Point {
    std::int64_t x, y;
};

// One pixel from which a run is to be taken; the run's two ends are found only when the entry is
// popped.
struct Span {
    std::int64_t x, y;
};

// Converts the (x, y) pairs to screen coordinates, widened to 64 bits. A zero or negative count
// gives an empty list.
std::vector<Point> screen_points(int point_count, const int* points)
{
    std::vector<Point> result;
    result.reserve(static_cast<std::size_t>(std::max(point_count, 0)));
    for (int i = 0; i < point_count; ++i)
        result.push_back({ screen_x(points[2 * i]), screen_y(points[2 * i + 1]) });
    return result;
}

// Fills the pixels whose centres lie inside the closed polygon (even-odd rule). An edge counts
// on a row when the row lies in [upper end, lower end), so shared vertices are counted once.
void fill_polygon_interior(
    const platform::Surface& s, const std::vector<Point>& polygon, std::uint8_t color)
{
    // Fewer than three points enclose nothing; fillpoly still draws their outline.
    if (polygon.size() < 3)
        return;
    std::int64_t top = polygon[0].y;
    std::int64_t bottom = polygon[0].y;
    for (const Point& p : polygon) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Only rows inside the clip are scanned. A polygon wholly above or below it leaves top greater
    // than bottom, so the loop does not run.
    top = std::max<std::int64_t>(top, s.clip.top);
    bottom = std::min<std::int64_t>(bottom, s.clip.bottom);

    std::vector<double> crossings;
    for (std::int64_t y = top; y <= bottom; ++y) {
        crossings.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point& a = polygon[i];
            const Point& b = polygon[(i + 1) % polygon.size()];
            const Point& upper = a.y < b.y ? a : b;
            const Point& lower = a.y < b.y ? b : a;
            // This also skips horizontal edges, whose two ends share a row, so the division below
            // never has a zero divisor.
            if (y < upper.y || y >= lower.y)
                continue;
            // For an edge from (10, 0) to (20, 4), row 1 gives t = 0.25 and a crossing at x =
            // 12.5.
            const double t
                = static_cast<double>(y - upper.y) / static_cast<double>(lower.y - upper.y);
            crossings.push_back(
                static_cast<double>(upper.x) + t * static_cast<double>(lower.x - upper.x));
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings pair up as entry and exit. Rounding inwards keeps to pixel centres:
        // 12.5 and 17.5 fill 13 to 17, while 12.2 and 12.8 give 13 and 12, an empty span.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const auto x0 = static_cast<std::int64_t>(std::ceil(crossings[i]));
            const auto x1 = static_cast<std::int64_t>(std::floor(crossings[i + 1]));
            if (x0 <= x1)
                platform::fill_span(s, y, x0, x1, color);
        }
    }
}

} // namespace

void fillpoly(int point_count, const int* points)
{
    const platform::Surface s = platform::active_surface();
    const platform::GraphicsState& g = platform::graphics_state();
    const std::vector<Point> polygon = screen_points(point_count, points);
    // The interior goes first so that the outline stays visible where the two overlap.
    fill_polygon_interior(s, polygon, platform::palette_index(g.fill_color));
    const std::uint8_t outline = platform::palette_index(g.color);
    // The modulo joins the last point back to the first, so the caller need not repeat it.
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        platform::draw_line(s, a.x, a.y, b.x, b.y, outline);
    }
    platform::mark_changed();
}

void floodfill(int x, int y, int border_color)
{
    const platform::Surface s = platform::active_surface();
    const platform::ScreenRect& clip = s.clip;
    const std::uint8_t border = platform::palette_index(border_color);
    const std::uint8_t fill = platform::palette_index(platform::graphics_state().fill_color);
    const auto pixel = [&s](std::int64_t px, std::int64_t py) -> std::uint8_t& {
        return s.pixels[static_cast<std::ptrdiff_t>(py * s.width + px)];
    };
    // Reads the pixel without a bounds check, so callers must test the clip rectangle first.
    const auto open = [&](std::int64_t px, std::int64_t py) {
        const std::uint8_t p = pixel(px, py);
        return p != border && (p & FLOOD_VISITED) == 0;
    };

    const Span seed { screen_x(x), screen_y(y) };
    if (!platform::inside(clip, seed.x, seed.y) || !open(seed.x, seed.y))
        return;

    // Span fill with an explicit stack: each entry is a pixel from which a run is taken.
    static std::vector<Span> pending;
    pending.clear();
    pending.push_back(seed);
    // Starts inside out, so the first run taken sets all four sides.
    platform::ScreenRect touched { clip.right, clip.bottom, clip.left, clip.top };
    while (!pending.empty()) {
        const Span at = pending.back();
        pending.pop_back();
        // The pixel may have been taken by another run after it was pushed.
        if (!open(at.x, at.y))
            continue;
        std::int64_t left = at.x;
        std::int64_t right = at.x;
        while (left > clip.left && open(left - 1, at.y))
            --left;
        while (right < clip.right && open(right + 1, at.y))
            ++right;
        // Marking the whole run before looking at its neighbours keeps it from being taken again,
        // which is what ends the loop.
        for (std::int64_t px = left; px <= right; ++px)
            pixel(px, at.y) |= FLOOD_VISITED;
        touched.left = std::min(touched.left, static_cast<int>(left));
        touched.right = std::max(touched.right, static_cast<int>(right));
        touched.top = std::min(touched.top, static_cast<int>(at.y));
        touched.bottom = std::max(touched.bottom, static_cast<int>(at.y));
        // Pushes one pixel for each open stretch next to the run: with 3, 4 and 6 open and 5
        // border, only 3 and 6 are pushed.
        for (const std::int64_t row : { at.y - 1, at.y + 1 }) {
            if (row < clip.top || row > clip.bottom)
                continue;
            bool in_run = false;
            for (std::int64_t px = left; px <= right; ++px) {
                const bool o = open(px, row);
                if (o && !in_run)
                    pending.push_back({ px, row });
                in_run = o;
            }
        }
    }

    // The box can also hold pixels the fill never reached, hence the test. Storing the fill colour
    // replaces the whole byte and so removes the mark, leaving a plain palette index.
    for (int py = touched.top; py <= touched.bottom; ++py)
        for (int px = touched.left; px <= touched.right; ++px)
            if ((pixel(px, py) & FLOOD_VISITED) != 0)
                pixel(px, py) = fill;
    platform::mark_changed();
}
