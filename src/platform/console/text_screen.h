#pragma once
// The 80x25 text screen of text mode: one character byte and one attribute byte per cell
// (low nibble the foreground colour, high nibble the background), row by row.

#include "platform/graphics/colors.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform {

inline constexpr int TEXT_COLUMNS = 80;
inline constexpr int TEXT_ROWS = 25;
// What text mode starts with.
inline constexpr std::uint8_t DEFAULT_TEXT_ATTRIBUTE = LIGHTGRAY | (BLACK << 4);

struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = DEFAULT_TEXT_ATTRIBUTE;
};

struct TextScreen {
    std::array<TextCell, TEXT_COLUMNS * TEXT_ROWS> cells {};
    // Bumped by every change, so the window redraws only when something changed.
    std::uint64_t revision = 0;
};

TextScreen& text_screen();

// The cell at 0-based column and row; asserted in range.
TextCell& text_cell(int column, int row);

// Blank cells of the attribute everywhere.
void clear_text_screen(std::uint8_t attribute);

// The 25 rows as text, one line each ending in "\n", trailing blanks removed; bytes 0 and
// 255 written as blanks, everything else as stored.
std::string text_screen_as_text();
bool save_text_screen(const std::string& path);

} // namespace platform
