#include "platform/graphics/raster.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

std::uint8_t* pixel_at(const Surface& s, std::int64_t x, std::int64_t y)
{
    assert(inside(s.clip, x, y));
    return s.pixels + static_cast<std::ptrdiff_t>(y * s.width + x);
}

// Steps of the line's major axis whose pixels can fall inside [low, high] on that axis.
struct StepRange {
    std::int64_t first, last;
};

StepRange steps_inside(std::int64_t start, std::int64_t direction, std::int64_t length,
    std::int64_t low, std::int64_t high)
{
    if (direction > 0)
        return { std::max<std::int64_t>(0, low - start), std::min(length, high - start) };
    return { std::max<std::int64_t>(0, start - high), std::min(length, start - low) };
}

// Line coordinates span up to 2^33, so the product of two of them needs more than 64 bits.
__extension__ typedef __int128 Wide;

// floor((2 t db + da) / (2 da)) and its remainder, for t, da, db >= 0 and da > 0.
struct Division {
    std::int64_t quotient, remainder;
};

Division minor_offset(std::int64_t t, std::int64_t da, std::int64_t db)
{
    // Screen-sized lines fit 64 bits, which divide much faster than 128.
    constexpr std::int64_t NARROW_LIMIT = std::int64_t { 1 } << 30;
    if (t < NARROW_LIMIT && da < NARROW_LIMIT && db < NARROW_LIMIT) {
        const std::int64_t numerator = 2 * t * db + da;
        return { numerator / (2 * da), numerator % (2 * da) };
    }
    const Wide numerator = Wide { 2 } * t * db + da;
    const Wide denominator = Wide { 2 } * da;
    return { static_cast<std::int64_t>(numerator / denominator),
        static_cast<std::int64_t>(numerator % denominator) };
}

} // namespace

void fill_span(
    const Surface& s, std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint8_t color)
{
    if (y < s.clip.top || y > s.clip.bottom)
        return;
    x0 = std::max<std::int64_t>(x0, s.clip.left);
    x1 = std::min<std::int64_t>(x1, s.clip.right);
    if (x0 <= x1)
        std::memset(pixel_at(s, x0, y), color, static_cast<std::size_t>(x1 - x0 + 1));
}

void draw_line(const Surface& s, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
    std::uint8_t color)
{
    const std::int64_t dx = x2 >= x1 ? x2 - x1 : x1 - x2;
    const std::int64_t dy = y2 >= y1 ? y2 - y1 : y1 - y2;
    const bool x_major = dx >= dy;
    // Major axis (a) and minor axis (b) of the line.
    const std::int64_t a1 = x_major ? x1 : y1;
    const std::int64_t b1 = x_major ? y1 : x1;
    const std::int64_t da = x_major ? dx : dy;
    const std::int64_t db = x_major ? dy : dx;
    const std::int64_t sa = (x_major ? x2 - x1 : y2 - y1) >= 0 ? 1 : -1;
    const std::int64_t sb = (x_major ? y2 - y1 : x2 - x1) >= 0 ? 1 : -1;
    const ScreenRect& c = s.clip;
    const StepRange range = x_major ? steps_inside(a1, sa, da, c.left, c.right)
                                    : steps_inside(a1, sa, da, c.top, c.bottom);
    if (range.first > range.last)
        return;

    // The minor offset at step t is t db / da rounded to nearest: computed at the first visible
    // step, then advanced incrementally.
    const std::int64_t safe_da = std::max<std::int64_t>(da, 1);
    const std::int64_t denominator = 2 * safe_da;
    const Division start = minor_offset(range.first, safe_da, db);
    std::int64_t offset = start.quotient;
    std::int64_t remainder = start.remainder;
    std::int64_t a = a1 + sa * range.first;
    const std::int64_t b_first = b1 + sb * offset;
    const std::int64_t b_last = b1 + sb * minor_offset(range.last, safe_da, db).quotient;
    const std::int64_t b_low = x_major ? c.top : c.left;
    const std::int64_t b_high = x_major ? c.bottom : c.right;
    const bool minor_inside
        = std::min(b_first, b_last) >= b_low && std::max(b_first, b_last) <= b_high;

    for (std::int64_t t = range.first; t <= range.last; ++t) {
        const std::int64_t b = b1 + sb * offset;
        const std::int64_t x = x_major ? a : b;
        const std::int64_t y = x_major ? b : a;
        if (minor_inside || inside(c, x, y))
            *pixel_at(s, x, y) = color;
        a += sa;
        remainder += 2 * db;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++offset;
        }
    }
}

} // namespace platform
