#include "platform/screenshot.h"

#include "platform/framebuffer.h"
#include "platform/palette.h"

#include <png.h>

#include <cstddef>
#include <vector>

namespace platform {

bool save_png(const std::string& path)
{
    const Framebuffer& fb = framebuffer();
    std::vector<png_byte> colormap;
    colormap.reserve(3 * EGA_PALETTE.size());
    for (const Rgb& c : EGA_PALETTE)
        colormap.insert(colormap.end(), { c.r, c.g, c.b });

    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(fb.width);
    image.height = static_cast<png_uint_32>(fb.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(EGA_PALETTE.size());
    const bool written = png_image_write_to_file(&image, path.c_str(), 0,
                             fb.pages[static_cast<std::size_t>(fb.visual_page)].data(), fb.width,
                             colormap.data())
        != 0;
    png_image_free(&image);
    return written;
}

} // namespace platform
