/*
 * Recognises console text in a screenshot by comparing a cell's pixels with the font's glyphs, one
 * code after another until one fits exactly. The image's height alone decides the cell height, and
 * with it both the glyph set and where each row starts.
 */
#include "support/screen_cells.h"

#include "platform/graphics/colors.h"
#include "platform/graphics/console_font.h"

#include <cstdint>

namespace {

constexpr int EGA_HEIGHT = 350;
constexpr int FIRST_PRINTABLE = 32;
constexpr int LAST_PRINTABLE = 126;
constexpr int GLYPH_COUNT = 256;

// The leftmost pixel is the glyph byte's top bit: 0xC0 means ink in columns 0 and 1 only. A stray
// pixel rejects the glyph just as a missing one does.
bool glyph_matches(const PngImage& image, int column, int row, int character)
{
    const int height = cell_height_of(image);
    const std::uint8_t* glyph = platform::cp437_glyph(static_cast<std::uint8_t>(character), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < platform::GLYPH_WIDTH; ++x) {
            const bool ink = (glyph[y] & (0x80 >> x)) != 0;
            const int pixel = image.at(column * platform::GLYPH_WIDTH + x, row * height + y);
            if (ink != (pixel != BLACK))
                return false;
        }
    return true;
}

} // namespace

int cell_height_of(const PngImage& image)
{
    return image.height == EGA_HEIGHT ? platform::SHORT_CELL_HEIGHT : platform::TALL_CELL_HEIGHT;
}

char cell_character(const PngImage& image, int column, int row)
{
    // Printable characters first, so that a blank cell reads as a space.
    for (int c = FIRST_PRINTABLE; c <= LAST_PRINTABLE; ++c)
        if (glyph_matches(image, column, row, c))
            return static_cast<char>(c);
    // Codes from 128 up come back as negative values where char is signed.
    for (int c = 0; c < GLYPH_COUNT; ++c)
        if (glyph_matches(image, column, row, c))
            return static_cast<char>(c);
    return '?';
}

int cell_ink_color(const PngImage& image, int column, int row)
{
    const int height = cell_height_of(image);
    // -1 also marks that no ink has been seen yet, so a blank cell falls through to it.
    int color = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < platform::GLYPH_WIDTH; ++x) {
            const int pixel = image.at(column * platform::GLYPH_WIDTH + x, row * height + y);
            if (pixel == BLACK)
                continue;
            if (color >= 0 && pixel != color)
                return -1;
            color = pixel;
        }
    return color;
}

// Blank cells stay in the text as spaces; a last column before the first gives an empty string.
std::string cell_row_text(const PngImage& image, int row, int first_column, int last_column)
{
    std::string text;
    for (int column = first_column; column <= last_column; ++column)
        text += cell_character(image, column, row);
    return text;
}
