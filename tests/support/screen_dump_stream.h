#pragma once
// The byte stream of the program's screen dump, built here from a screen's pixels for the
// printer's tests, benchmarks and fuzz seeds: ESC "3" 21, ten LF, one bit-image strip line per 8
// screen columns from the right edge leftwards (each CR LF ended), ESC "2", FF. A strip's column
// byte y holds screen row y, bit 7 the strip's rightmost pixel; colours 0 and 1 are paper.

#include "platform/graphics/colors.h"

#include <cstdint>
#include <string>

namespace screen_dump {

struct Layout {
    int screen_height; // one data byte per screen row
    std::uint8_t density; // ESC "*" mode
    int columns; // margin + data + trailing zero
};

inline constexpr int SCREEN_WIDTH = 640;
inline constexpr int STRIP_PIXELS = 8;
inline constexpr int STRIP_MARGIN = 79; // blank columns before the data
inline constexpr int LEAD_LINE_FEEDS = 10;
inline constexpr int STRIP_SPACING_216THS = 21;

//                                    rows density columns
inline constexpr Layout VGA_640X480 { 480, 4, 560 }; // 80 dots per inch
inline constexpr Layout EGA_640X350 { 350, 0, 430 }; // 60 dots per inch

inline bool is_paper(int colour)
{
    return colour == BLACK || colour == BLUE;
}

// colour_at(x, y) gives the palette index of a screen pixel.
template <typename ColourAt> std::string stream(const Layout& layout, ColourAt colour_at)
{
    std::string bytes { '\x1B', '3', static_cast<char>(STRIP_SPACING_216THS) };
    bytes.append(LEAD_LINE_FEEDS, '\n');
    for (int right = SCREEN_WIDTH - 1; right >= STRIP_PIXELS - 1; right -= STRIP_PIXELS) {
        bytes += { '\x1B', '*', static_cast<char>(layout.density),
            static_cast<char>(layout.columns & 0xFF), static_cast<char>(layout.columns >> 8) };
        bytes.append(STRIP_MARGIN, '\0');
        for (int y = 0; y < layout.screen_height; ++y) {
            int column = 0;
            for (int k = 0; k < STRIP_PIXELS; ++k)
                column = (column << 1) | (is_paper(colour_at(right - k, y)) ? 0 : 1);
            bytes += static_cast<char>(column);
        }
        bytes += { '\0', '\r', '\n' };
    }
    bytes += { '\x1B', '2', '\x0C' };
    return bytes;
}

} // namespace screen_dump
