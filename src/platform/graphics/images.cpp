// Screen blocks: saving a rectangle into a buffer and putting it back by copy or XOR.

#include "platform/base/byte_order.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_state.h"
#include "platform/graphics/raster.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdlib>

namespace {

constexpr unsigned IMAGE_HEADER_BYTES = 4;
[[maybe_unused]] constexpr int MAX_IMAGE_SIDE_PX = 65536; // the header stores side - 1 in 16 bits

struct Block {
    int left, top, width, height;
};

// Accepts the corners in either order and counts both: left 10 and right 3 give left 3 and width
// 8. Width and height are thus at least 1.
Block block_of(int left, int top, int right, int bottom)
{
    const int width = std::abs(right - left) + 1;
    const int height = std::abs(bottom - top) + 1;
    assert(width <= MAX_IMAGE_SIDE_PX && height <= MAX_IMAGE_SIDE_PX);
    return { std::min(left, right), std::min(top, bottom), width, height };
}

} // namespace

unsigned imagesize(int left, int top, int right, int bottom)
{
    const Block b = block_of(left, top, right, bottom);
    // Corners (0, 0) and (9, 4) make a 10 x 5 block, so 4 + 50 = 54 bytes.
    return IMAGE_HEADER_BYTES + static_cast<unsigned>(b.width) * static_cast<unsigned>(b.height);
}

// The buffer must have room for imagesize of the same corners. Pixels come from the active page,
// which need not be the one on show.
void getimage(int left, int top, int right, int bottom, void* buffer)
{
    const Block b = block_of(left, top, right, bottom);
    auto* out = static_cast<unsigned char*>(buffer);
    // Storing the side less one lets the largest side, 65536, fit 16 bits as 65535.
    platform::write_le16(out, b.width - 1);
    platform::write_le16(out + 2, b.height - 1);
    out += IMAGE_HEADER_BYTES;

    const Framebuffer& fb = framebuffer();
    const platform::ScreenRect screen { 0, 0, fb.width - 1, fb.height - 1 };
    const std::uint8_t* page = fb.pages[static_cast<std::size_t>(fb.active_page)].data();
    const std::int64_t x0 = platform::screen_x(b.left);
    const std::int64_t y0 = platform::screen_y(b.top);
    // A byte is written for off-screen pixels too, so each row keeps its full width and the layout
    // matches the header.
    for (int row = 0; row < b.height; ++row) {
        for (int column = 0; column < b.width; ++column) {
            const std::int64_t x = x0 + column;
            const std::int64_t y = y0 + row;
            *out++ = platform::inside(screen, x, y)
                ? page[static_cast<std::ptrdiff_t>(y * fb.width + x)]
                : std::uint8_t { 0 };
        }
    }
}

ImageSize saved_image_size(const void* buffer)
{
    const auto* header = static_cast<const unsigned char*>(buffer);
    return { platform::read_le16(header) + 1, platform::read_le16(header + 2) + 1 };
}

void putimage(int left, int top, const void* buffer, int op)
{
    // The size comes from the buffer alone, so it must begin with a header like the one getimage
    // writes, followed by width * height bytes.
    const auto [width, height] = saved_image_size(buffer);
    const auto* in = static_cast<const unsigned char*>(buffer) + IMAGE_HEADER_BYTES;

    const platform::Surface s = platform::active_surface();
    const std::int64_t x0 = platform::screen_x(left);
    const std::int64_t y0 = platform::screen_y(top);
    for (int row = 0; row < height; ++row) {
        const std::int64_t y = y0 + row;
        // The source pointer advances in the loop header so that a clipped pixel still uses up its
        // byte; otherwise the rest of the block would shift.
        for (int column = 0; column < width; ++column, ++in) {
            const std::int64_t x = x0 + column;
            if (!platform::inside(s.clip, x, y))
                continue;
            std::uint8_t& pixel = s.pixels[static_cast<std::ptrdiff_t>(y * s.width + x)];
            const std::uint8_t color = platform::palette_index(*in);
            // XOR undoes itself: 5 put over 3 gives 6, and 5 put over 6 gives 3 again.
            pixel = op == XOR_PUT ? static_cast<std::uint8_t>(pixel ^ color) : color;
        }
    }
    // Once for the whole block, even if clipping left nothing to write.
    platform::mark_changed();
}
