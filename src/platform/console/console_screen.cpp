/*
 * Maps character cells onto whichever display is on: entries of the text screen, or blocks of
 * pixels on the framebuffer's active page. Callers fetch the cursor, window and attribute from
 * console_state, which compares the display with what it saw last and resets cursor and window if
 * a mode set came between. Writing, scrolling and clearing are built from row and cell helpers
 * that choose the mode themselves, and end by marking the display changed so that it is redrawn.
 */
#include "platform/console/console_screen.h"

#include "platform/console/text_screen.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/console_font.h"
#include "platform/graphics/framebuffer.h"

#include <cassert>
#include <optional>

namespace platform {

namespace {

constexpr int EGA_HEIGHT = 350;
constexpr std::uint8_t GRAPHICS_TELETYPE_COLOR = WHITE;
constexpr std::uint8_t COLOR_MASK = 0x0F;
constexpr int BACKGROUND_SHIFT = 4;
constexpr std::uint8_t BACKGROUND_MASK = 0x07;
constexpr std::uint8_t BLANK = ' ';

struct DisplayShape {
    bool graphics = false;
    int width = 0;
    int height = 0;
    bool operator==(const DisplayShape&) const = default;
};

DisplayShape current_shape()
{
    const Framebuffer& fb = framebuffer();
    // Text mode gives the all-zero shape whatever the framebuffer's size, so a size change while
    // graphics is off does not count as a new shape.
    return fb.graphics_on ? DisplayShape { true, fb.width, fb.height } : DisplayShape {};
}

ConsoleState state;
// Nothing before the first call, so that the first call sets the state up.
std::optional<DisplayShape> shape_seen;
// The display's mode sets at the last call: initgraph again in the same geometry, or closegraph
// in text mode, still sets the cursor and window back as a BIOS mode set does.
std::uint64_t mode_sets_seen = 0;

bool graphics()
{
    return framebuffer().graphics_on;
}

int cell_height()
{
    // Heights other than 350 get the tall cell.
    return framebuffer().height == EGA_HEIGHT ? SHORT_CELL_HEIGHT : TALL_CELL_HEIGHT;
}

void paint_graphics_cell(int column, int row, std::uint8_t character, std::uint8_t color)
{
    Framebuffer& fb = framebuffer();
    const int height = cell_height();
    const std::uint8_t* glyph = cp437_glyph(character, height);
    const int x0 = column * GLYPH_WIDTH;
    const int y0 = row * height;
    // Cells that reach past the right or bottom edge are clipped.
    for (int y = 0; y < height && y0 + y < fb.height; ++y)
        for (int x = 0; x < GLYPH_WIDTH && x0 + x < fb.width; ++x) {
            // The high bit is the leftmost pixel: a glyph byte of 0xC0 inks x = 0 and x = 1.
            const bool ink = (glyph[y] & (0x80 >> x)) != 0;
            set_raw_pixel(fb.active_page, x0 + x, y0 + y, ink ? color : 0);
        }
}

// Copies pixels, so colours survive whatever drew them. Columns 0 to 79 cover x from 0 to 639.
// Both rows must lie on the screen, since x alone is clipped.
void copy_graphics_row(int from_row, int to_row, const CellRect& rect)
{
    Framebuffer& fb = framebuffer();
    const int height = cell_height();
    for (int y = 0; y < height; ++y)
        for (int x = rect.left * GLYPH_WIDTH; x < (rect.right + 1) * GLYPH_WIDTH && x < fb.width;
             ++x)
            set_raw_pixel(fb.active_page, x, to_row * height + y,
                raw_pixel(fb.active_page, x, from_row * height + y));
}

void blank_row(int row, const CellRect& rect, std::uint8_t attribute)
{
    if (!graphics()) {
        for (int column = rect.left; column <= rect.right; ++column)
            text_cell(column, row) = TextCell { BLANK, attribute };
        return;
    }
    Framebuffer& fb = framebuffer();
    // In graphics the blank is filled with the attribute's background, bits 4 to 6: 0x1E fills
    // with colour 1.
    const auto fill = static_cast<std::uint8_t>((attribute >> BACKGROUND_SHIFT) & BACKGROUND_MASK);
    const int height = cell_height();
    for (int y = row * height; y < (row + 1) * height && y < fb.height; ++y)
        for (int x = rect.left * GLYPH_WIDTH; x < (rect.right + 1) * GLYPH_WIDTH && x < fb.width;
             ++x)
            set_raw_pixel(fb.active_page, x, y, fill);
}

void copy_row(int from_row, int to_row, const CellRect& rect)
{
    if (graphics()) {
        copy_graphics_row(from_row, to_row, rect);
        return;
    }
    for (int column = rect.left; column <= rect.right; ++column)
        text_cell(column, to_row) = text_cell(column, from_row);
}

void mark_cells_changed()
{
    if (graphics())
        mark_changed();
    else
        ++text_screen().revision;
}

} // namespace

int console_columns()
{
    return TEXT_COLUMNS;
}

int console_rows()
{
    return graphics() ? framebuffer().height / cell_height() : TEXT_ROWS;
}

ConsoleState& console_state()
{
    const DisplayShape shape = current_shape();
    const std::uint64_t mode_sets = framebuffer().mode_sets;
    // On the first call shape_seen is empty and so differs from any shape, which forces the
    // initial setup. The mode set count catches a mode set that leaves the shape the same.
    if (shape != shape_seen || mode_sets != mode_sets_seen) {
        // Must be worked out before shape_seen is overwritten.
        const bool shape_changed = shape != shape_seen;
        shape_seen = shape;
        mode_sets_seen = mode_sets;
        state.column = 0;
        state.row = 0;
        state.window = CellRect { 0, 0, console_columns() - 1, console_rows() - 1 };
        // Clears on entering text mode, including a first call made in it. A repeated mode set
        // within text mode moves the cursor home but leaves the text. The conio attribute survives
        // in all these cases.
        if (shape_changed && !shape.graphics)
            clear_text_screen(DEFAULT_TEXT_ATTRIBUTE);
    }
    return state;
}

void write_cell(
    int column, int row, std::uint8_t character, std::uint8_t attribute, AttributeUse use)
{
    assert(column >= 0 && column < console_columns() && row >= 0 && row < console_rows());
    if (graphics()) {
        const auto color = use == AttributeUse::SET
            ? static_cast<std::uint8_t>(attribute & COLOR_MASK)
            : GRAPHICS_TELETYPE_COLOR;
        paint_graphics_cell(column, row, character, color);
    } else {
        TextCell& cell = text_cell(column, row);
        cell.character = character;
        if (use == AttributeUse::SET)
            cell.attribute = attribute;
    }
    mark_cells_changed();
}

void scroll_cells_up(const CellRect& rect, std::uint8_t attribute)
{
    // Top row first, so that no row is overwritten before it has been copied: for rows 5 to 7, 6
    // goes to 5, 7 goes to 6, and 7 is blanked. A rectangle of one row is simply blanked.
    for (int row = rect.top; row < rect.bottom; ++row)
        copy_row(row + 1, row, rect);
    blank_row(rect.bottom, rect, attribute);
    mark_cells_changed();
}

void scroll_cells_down(const CellRect& rect, std::uint8_t attribute)
{
    // Bottom row first, for the same reason in the other direction: for rows 5 to 7, 6 goes to 7,
    // 5 goes to 6, and 5 is blanked.
    for (int row = rect.bottom; row > rect.top; --row)
        copy_row(row - 1, row, rect);
    blank_row(rect.top, rect, attribute);
    mark_cells_changed();
}

void clear_cells(const CellRect& rect, std::uint8_t attribute)
{
    for (int row = rect.top; row <= rect.bottom; ++row)
        blank_row(row, rect, attribute);
    mark_cells_changed();
}

std::uint8_t cell_attribute(int column, int row)
{
    // Graphics cells store no attribute. The default has a black background, so a teletype scroll
    // there brings in a row of colour 0.
    return graphics() ? DEFAULT_TEXT_ATTRIBUTE : text_cell(column, row).attribute;
}

} // namespace platform
