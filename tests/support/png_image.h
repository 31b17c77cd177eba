#pragma once
// PNG pictures read back for tests: size and the palette index of every pixel.

#include <optional>
#include <string>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    // Row by row; the EGA palette index whose colour the pixel has, or -1 for any other colour.
    std::vector<int> indexes;

    int at(int x, int y) const
    {
        return indexes[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
            + static_cast<std::size_t>(x)];
    }
};

// Nothing when the file cannot be read as a PNG.
std::optional<PngImage> load_png(const std::string& path);

// How many pixels of a rectangle (corners included) have the colour.
int count_color(const PngImage& image, int left, int top, int right, int bottom, int color);
