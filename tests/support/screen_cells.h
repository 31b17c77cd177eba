#pragma once
// Reading the console's character cells back from a screenshot of the graphics screen, where
// the BIOS draws each character as its code page 437 glyph over a black cell: 8 pixels wide,
// 16 high at 640x480 and 14 at 640x350.

#include "support/png_image.h"

#include <string>

// The cell height of a screenshot's console grid.
int cell_height_of(const PngImage& image);

// The character whose glyph the cell at 0-based column and row shows (any non-black pixel is
// ink); ' ' for a blank cell, '?' when no glyph matches.
char cell_character(const PngImage& image, int column, int row);

// The colour of the cell's ink, or -1 for a blank cell or one of mixed colours.
int cell_ink_color(const PngImage& image, int column, int row);

// The characters of a row from first_column to last_column (0-based, inclusive).
std::string cell_row_text(const PngImage& image, int row, int first_column, int last_column);
