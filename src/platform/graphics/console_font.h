#pragma once
// Code page 437 glyphs of the PC's text modes, compiled in from Debian's console-data fonts
// (GPL 2, see docs/licenses/console-data.txt). Each glyph is one byte per row, top row first,
// bit 7 the leftmost of its 8 pixels.

#include <array>
#include <cassert>
#include <cstdint>

namespace platform {

inline constexpr int GLYPH_WIDTH = 8;
inline constexpr int TALL_CELL_HEIGHT = 16; // VGA 640x480 and the text screen
inline constexpr int SHORT_CELL_HEIGHT = 14; // EGA 640x350

extern const std::array<std::uint8_t, 256 * TALL_CELL_HEIGHT> CP437_GLYPHS_8X16;
extern const std::array<std::uint8_t, 256 * SHORT_CELL_HEIGHT> CP437_GLYPHS_8X14;

// The rows of a character's glyph in cells of the given height (14 or 16).
inline const std::uint8_t* cp437_glyph(std::uint8_t character, int cell_height)
{
    assert(cell_height == TALL_CELL_HEIGHT || cell_height == SHORT_CELL_HEIGHT);
    const auto at = static_cast<std::size_t>(character) * static_cast<std::size_t>(cell_height);
    return cell_height == TALL_CELL_HEIGHT ? &CP437_GLYPHS_8X16[at] : &CP437_GLYPHS_8X14[at];
}

} // namespace platform
