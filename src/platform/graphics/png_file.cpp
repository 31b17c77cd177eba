/*
 * Writes a palette picture through libpng's simplified API: the palette is flattened into red,
 * green, blue byte triples, and a png_image describes the size, format and compression.
 */
#include "platform/graphics/png_file.h"

#include <png.h>
#include <vector>

namespace platform {

bool write_palette_png(std::FILE* out, const PalettePicture& picture)
{
    std::vector<png_byte> colormap;
    colormap.reserve(3 * picture.palette.size());
    for (const Rgb& c : picture.palette)
        colormap.insert(colormap.end(), { c.r, c.g, c.b });

    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(picture.palette.size());
    if (picture.compression == PngCompression::FAST)
        image.flags = PNG_IMAGE_FLAG_FAST;
    // Passing the width as the row stride means that rows lie back to back without padding, top
    // row first.
    const bool written
        = png_image_write_to_stdio(&image, out, 0, picture.indexes, picture.width, colormap.data())
        != 0;
    png_image_free(&image);
    return written;
}

} // namespace platform
