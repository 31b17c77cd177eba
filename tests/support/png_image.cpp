/*
 * Decodes a PNG to RGB through libpng's simplified API and maps each pixel to its EGA palette
 * index, so that tests compare colours by number.
 */
#include "support/png_image.h"

#include "platform/graphics/palette.h"

#include <cstddef>
#include <png.h>

namespace {

int palette_index_of(const png_byte* rgb)
{
    // The match is exact, and the first entry wins if two share a colour.
    for (std::size_t i = 0; i < EGA_PALETTE.size(); ++i) {
        const Rgb& c = EGA_PALETTE[i];
        if (c.r == rgb[0] && c.g == rgb[1] && c.b == rgb[2])
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

std::optional<PngImage> load_png(const std::string& path)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return std::nullopt;
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer from it: three bytes
    // per pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    PngImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.indexes.reserve(rgb.size() / 3);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        result.indexes.push_back(palette_index_of(&rgb[i]));
    return result;
}

int count_color(const PngImage& image, int left, int top, int right, int bottom, int color)
{
    int count = 0;
    // Both ends are included, so left 2 and right 4 cover three columns; the rectangle must lie
    // inside the image.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            count += image.at(x, y) == color ? 1 : 0;
    return count;
}
