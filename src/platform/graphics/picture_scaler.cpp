/*
 * Scales a picture of palette indexes into 32-bit window pixels, redrawing only the rows that
 * changed. fit_rect computes a centred destination; draw_scaled_changes compares the picture with
 * last_drawn, gathers changed source rows into runs, converts each run to destination rows and has
 * draw_rows paint them. The caller keeps last_drawn between calls. Only indexes are compared, so a
 * new destination, colour table or pixel buffer goes unnoticed unless the caller empties
 * last_drawn to force a full redraw.
 */
#include "platform/graphics/picture_scaler.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint8_t COLOR_MASK = 0x0F;

// The first destination row whose source row is at least source_row.
int first_dest_row(int source_row, int source_height, int dest_height)
{
    // Rounds up, as the inverse of the rounding down in draw_rows. From 480 rows to 720, source
    // row 1 starts at (720 + 479) / 480 = 2: destination row 1 still reads source row 0, and row 2
    // reads row 1.
    return static_cast<int>(
        (static_cast<std::int64_t>(source_row) * dest_height + source_height - 1) / source_height);
}

void draw_rows(const ScaledPicture& picture, std::uint32_t* pixels, int pitch_pixels,
    const PixelRect& dest, const std::array<std::uint32_t, 16>& colors,
    const std::vector<int>& source_columns, int dest_top, int dest_end)
{
    for (int y = dest_top; y < dest_end; ++y) {
        const auto source_row
            = static_cast<std::size_t>(static_cast<std::int64_t>(y) * picture.height / dest.height);
        const std::uint8_t* source
            = picture.indexes + source_row * static_cast<std::size_t>(picture.width);
        std::uint32_t* out
            = pixels + static_cast<std::ptrdiff_t>(dest.y + y) * pitch_pixels + dest.x;
        for (int x = 0; x < dest.width; ++x)
            out[x] = colors[source[source_columns[static_cast<std::size_t>(x)]] & COLOR_MASK];
    }
}

} // namespace

PixelRect fit_rect(int area_width, int area_height, int width_ratio, int height_ratio)
{
    int width = area_width;
    int height
        = static_cast<int>(static_cast<std::int64_t>(area_width) * height_ratio / width_ratio);
    // Full width is tried first. For 4:3 in an 800 x 500 area that needs height 600, so height
    // becomes 500, width 666 and x 67.
    if (height > area_height) {
        height = area_height;
        width
            = static_cast<int>(static_cast<std::int64_t>(area_height) * width_ratio / height_ratio);
    }
    return PixelRect { (area_width - width) / 2, (area_height - height) / 2, width, height };
}

std::vector<PixelRect> draw_scaled_changes(const ScaledPicture& picture,
    std::vector<std::uint8_t>& last_drawn, std::uint32_t* pixels, int pitch_pixels,
    const PixelRect& dest, const std::array<std::uint32_t, 16>& colors)
{
    assert(picture.width > 0 && picture.height > 0);
    std::vector<PixelRect> bands;
    // Returns before last_drawn is updated, so changes made meanwhile are still drawn once there
    // is an area.
    if (dest.width <= 0 || dest.height <= 0)
        return bands;
    const auto row_bytes = static_cast<std::size_t>(picture.width);
    const std::size_t size = row_bytes * static_cast<std::size_t>(picture.height);
    const bool all = last_drawn.size() != size;
    // The column mapping is the same for every row, so its divisions are done once here.
    std::vector<int> source_columns(static_cast<std::size_t>(dest.width));
    for (int x = 0; x < dest.width; ++x)
        source_columns[static_cast<std::size_t>(x)]
            = static_cast<int>(static_cast<std::int64_t>(x) * picture.width / dest.width);

    const auto row_changed = [&](int row) {
        const std::size_t at = static_cast<std::size_t>(row) * row_bytes;
        // Testing all first keeps memcmp from reading a last_drawn of another size.
        return all || std::memcmp(picture.indexes + at, last_drawn.data() + at, row_bytes) != 0;
    };
    for (int row = 0; row < picture.height;) {
        if (!row_changed(row)) {
            ++row;
            continue;
        }
        int end = row + 1;
        while (end < picture.height && row_changed(end))
            ++end;
        const int dest_top = first_dest_row(row, picture.height, dest.height);
        const int dest_end = first_dest_row(end, picture.height, dest.height);
        // When shrinking, a run may own no destination row: from 480 rows to 240, source row 1
        // alone maps to 1 up to 1.
        if (dest_end > dest_top) {
            draw_rows(
                picture, pixels, pitch_pixels, dest, colors, source_columns, dest_top, dest_end);
            bands.push_back(
                PixelRect { dest.x, dest.y + dest_top, dest.width, dest_end - dest_top });
        }
        row = end;
    }
    // Must follow the loop, which still compares against the old copy.
    last_drawn.assign(picture.indexes, picture.indexes + size);
    return bands;
}

} // namespace platform
