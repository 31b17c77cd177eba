#pragma once
// One page of the emulated printer's paper: an 8.5 x 11 inch sheet as a raster of 216 pixels per
// inch, one byte per pixel (PAPER or INK), row-major from the top-left corner.
//
// Places on the sheet are given in subpixels, tenths of a pixel (2160 to the inch), pixel (i, j)
// standing at (10 i, 10 j). A dot at (x, y) inks every pixel within DOT_RADIUS_SUBPIXELS of it:
// (10 i - x)^2 + (10 j - y)^2 <= radius^2. So a dot at a whole pixel is centred on that pixel,
// and every dot is round about its exact place, whatever its fraction of a pixel.

#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {

inline constexpr int PAPER_PIXELS_PER_INCH = 216;
inline constexpr int SUBPIXELS_PER_PIXEL = 10;
inline constexpr int PAPER_SUBPIXELS_PER_INCH = PAPER_PIXELS_PER_INCH * SUBPIXELS_PER_PIXEL;
inline constexpr int PAPER_WIDTH_PX = PAPER_PIXELS_PER_INCH * 17 / 2; // 8.5 inches
inline constexpr int PAPER_HEIGHT_PX = PAPER_PIXELS_PER_INCH * 11; // 11 inches
// A pin's dot, 1.6 pixels (1/135 inch) in radius, about as wide as the pin: the dots of
// neighbouring pins 1/72 inch apart touch, so a column of them prints as a line, and a pin left
// out between two printed ones leaves its place white at up to 90 dots per inch.
inline constexpr int DOT_RADIUS_SUBPIXELS = 16;

inline constexpr std::uint8_t PAPER = 0;
inline constexpr std::uint8_t INK = 1;

struct PaperPage {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(
        static_cast<std::size_t>(PAPER_WIDTH_PX) * PAPER_HEIGHT_PX, PAPER);
    // The rows that may hold ink (none while top > bottom), so that a blank sheet is cheap.
    int inked_top = PAPER_HEIGHT_PX;
    int inked_bottom = -1;

    std::uint8_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * PAPER_WIDTH_PX + static_cast<std::size_t>(x)];
    }
};

// Makes the sheet blank again.
void clear_paper(PaperPage& page);

// Puts one dot centred at (x, y) subpixels; the part of it off the sheet is lost.
void put_dot(PaperPage& page, int x_subpixels, int y_subpixels);

// Writes the sheet to out as a PNG, black ink on white paper, one bit per pixel. False when the
// file cannot be written.
bool write_paper_png(std::FILE* out, const PaperPage& page);

} // namespace platform
