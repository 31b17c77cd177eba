#pragma once
// PNG files of palette pictures: the screenshots of the display and the printer's pages.

#include "platform/graphics/palette.h"

#include <cstdint>
#include <cstdio>
#include <span>

namespace platform {

// SMALL compresses as well as libpng can; FAST takes half the time for a somewhat larger file.
enum class PngCompression { SMALL, FAST };

// A picture of one byte per pixel, row-major, each byte an index into palette.
struct PalettePicture {
    int width = 0;
    int height = 0;
    const std::uint8_t* indexes = nullptr;
    std::span<const Rgb> palette;
    PngCompression compression = PngCompression::SMALL;
};

// Writes the picture as a colour-mapped PNG to out, which stays open; the file keeps only as
// many bits per pixel as the palette needs (1 for two colours, 4 for sixteen). False when
// libpng or the file fails.
bool write_palette_png(std::FILE* out, const PalettePicture& picture);

} // namespace platform
