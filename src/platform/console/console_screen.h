#pragma once
// The character cells the console writes into, whatever the display mode: the 80x25 text
// screen in text mode, and in graphics mode 80 columns of 8-pixel cells on the active page,
// 14 pixels high at 640x350 (25 rows) and 16 at 640x480 (30 rows), as the BIOS lays them out.
// Also the console's shared state: one cursor for BIOS output and conio, the conio window
// and the text attribute. Not for use outside src/platform/.

#include "platform/console/text_screen.h"

#include <cstdint>

namespace platform {

// Inclusive 0-based cell rectangle.
struct CellRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct ConsoleState {
    int column = 0; // cursor, 0-based screen cell
    int row = 0;
    CellRect window; // the conio window
    std::uint8_t attribute = DEFAULT_TEXT_ATTRIBUTE; // conio's: colour | background << 4
};

// The state, first brought in line with the display: when graphics has been switched on or
// off, or its geometry changed, since the last call, the cursor goes to the top left and the
// window to the full screen, as a BIOS mode set leaves them (entering text mode also clears
// the text screen).
ConsoleState& console_state();

int console_columns();
int console_rows();

enum class AttributeUse {
    SET, // the cell takes the attribute (conio); in graphics its colour draws the glyph
    KEEP, // text mode keeps the cell's attribute (BIOS teletype); graphics draws in colour 15
};

// Writes a character into a cell. In graphics mode the whole cell is painted: glyph pixels in
// the colour, the others in colour 0, as the BIOS draws characters on EGA/VGA screens.
void write_cell(
    int column, int row, std::uint8_t character, std::uint8_t attribute, AttributeUse use);

// Moves the rows of the rectangle up (scroll_up) or down by one; the row that comes free is
// blank in the attribute's background (text) or colour 0 (graphics).
void scroll_cells_up(const CellRect& rect, std::uint8_t attribute);
void scroll_cells_down(const CellRect& rect, std::uint8_t attribute);
// Blanks the rectangle the same way.
void clear_cells(const CellRect& rect, std::uint8_t attribute);

// The attribute of a text screen cell (text mode), 0x07 in graphics mode.
std::uint8_t cell_attribute(int column, int row);

} // namespace platform
