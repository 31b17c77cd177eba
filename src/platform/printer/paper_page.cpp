#include "platform/printer/paper_page.h"

#include "platform/base/floor_div.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/png_file.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace platform {

namespace {

// A dot touches the pixels within this many of the pixel its centre is in, either way: its
// radius and up to 9 tenths of the centre's fraction, in whole pixels.
constexpr int DOT_REACH_PX = (DOT_RADIUS_SUBPIXELS + SUBPIXELS_PER_PIXEL - 1) / SUBPIXELS_PER_PIXEL;
constexpr int DOT_SPAN_PX = 2 * DOT_REACH_PX + 1;

// The pixels one dot inks, for each fraction of a pixel its centre can have: per row of the
// span, a bit per column (bit 0 the leftmost).
using DotMask = std::array<std::uint8_t, DOT_SPAN_PX>;
using DotMasks = std::array<std::array<DotMask, SUBPIXELS_PER_PIXEL>, SUBPIXELS_PER_PIXEL>;

constexpr DotMasks make_dot_masks()
{
    DotMasks masks {};
    for (int fraction_y = 0; fraction_y < SUBPIXELS_PER_PIXEL; ++fraction_y)
        for (int fraction_x = 0; fraction_x < SUBPIXELS_PER_PIXEL; ++fraction_x)
            for (int row = 0; row < DOT_SPAN_PX; ++row) {
                int bits = 0;
                for (int column = 0; column < DOT_SPAN_PX; ++column) {
                    const int dx = (column - DOT_REACH_PX) * SUBPIXELS_PER_PIXEL - fraction_x;
                    const int dy = (row - DOT_REACH_PX) * SUBPIXELS_PER_PIXEL - fraction_y;
                    if (dx * dx + dy * dy <= DOT_RADIUS_SUBPIXELS * DOT_RADIUS_SUBPIXELS)
                        bits |= 1 << column;
                }
                masks[static_cast<std::size_t>(fraction_y)][static_cast<std::size_t>(fraction_x)]
                     [static_cast<std::size_t>(row)]
                    = static_cast<std::uint8_t>(bits);
            }
    return masks;
}

constexpr DotMasks DOT_MASKS = make_dot_masks();
static_assert(DOT_SPAN_PX <= 8, "a dot's row must fit the mask byte");

//                                          paper                    ink
constexpr std::array<Rgb, 2> PAPER_COLOURS = { { { 0xFF, 0xFF, 0xFF }, { 0x00, 0x00, 0x00 } } };

} // namespace

void clear_paper(PaperPage& page)
{
    if (page.inked_top <= page.inked_bottom) {
        const auto first
            = page.pixels.begin() + static_cast<std::ptrdiff_t>(page.inked_top) * PAPER_WIDTH_PX;
        const auto last = page.pixels.begin()
            + static_cast<std::ptrdiff_t>(page.inked_bottom + 1) * PAPER_WIDTH_PX;
        std::fill(first, last, PAPER);
    }
    page.inked_top = PAPER_HEIGHT_PX;
    page.inked_bottom = -1;
}

void put_dot(PaperPage& page, int x_subpixels, int y_subpixels)
{
    // Rounded down, for places left of or above the sheet.
    const int centre_x = static_cast<int>(floor_div(x_subpixels, SUBPIXELS_PER_PIXEL));
    const int centre_y = static_cast<int>(floor_div(y_subpixels, SUBPIXELS_PER_PIXEL));
    const DotMask& mask
        = DOT_MASKS[static_cast<std::size_t>(y_subpixels - centre_y * SUBPIXELS_PER_PIXEL)]
                   [static_cast<std::size_t>(x_subpixels - centre_x * SUBPIXELS_PER_PIXEL)];
    const int left = centre_x - DOT_REACH_PX;
    const int top = centre_y - DOT_REACH_PX;
    const int first_row = std::max(top, 0);
    const int last_row = std::min(top + DOT_SPAN_PX, PAPER_HEIGHT_PX) - 1;
    const int first_column = std::max(left, 0);
    const int last_column = std::min(left + DOT_SPAN_PX, PAPER_WIDTH_PX) - 1;
    if (first_row > last_row || first_column > last_column)
        return;
    for (int y = first_row; y <= last_row; ++y) {
        const unsigned bits = mask[static_cast<std::size_t>(y - top)];
        if (bits == 0)
            continue;
        std::uint8_t* row = &page.pixels[static_cast<std::size_t>(y) * PAPER_WIDTH_PX];
        for (int x = first_column; x <= last_column; ++x)
            if ((bits >> (x - left)) & 1U)
                row[x] = INK;
        page.inked_top = std::min(page.inked_top, y);
        page.inked_bottom = std::max(page.inked_bottom, y);
    }
}

bool write_paper_png(std::FILE* out, const PaperPage& page)
{
    assert(page.pixels.size() == static_cast<std::size_t>(PAPER_WIDTH_PX) * PAPER_HEIGHT_PX);
    // Pages are written again after every job that goes on on them: speed before size.
    return write_palette_png(out,
        { PAPER_WIDTH_PX, PAPER_HEIGHT_PX, page.pixels.data(), PAPER_COLOURS,
            PngCompression::FAST });
}

} // namespace platform
