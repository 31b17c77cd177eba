/*
 * Holds the one text screen of the process and turns it into plain text for saving. Cells are
 * reached through text_cell, which hands out a writable reference and does not raise the revision,
 * so whoever writes through it must do so.
 */
#include "platform/console/text_screen.h"

#include "platform/files/files.h"

#include <cassert>
#include <cstddef>

namespace platform {

namespace {

constexpr std::uint8_t NUL_BYTE = 0;
constexpr std::uint8_t BLANK_255 = 255;

} // namespace

TextScreen& text_screen()
{
    // Built on the first call, so it can be used while other statics are still being initialised.
    static TextScreen the_screen;
    return the_screen;
}

TextCell& text_cell(int column, int row)
{
    assert(column >= 0 && column < TEXT_COLUMNS && row >= 0 && row < TEXT_ROWS);
    return text_screen().cells[static_cast<std::size_t>(row * TEXT_COLUMNS + column)];
}

void clear_text_screen(std::uint8_t attribute)
{
    for (TextCell& cell : text_screen().cells)
        cell = TextCell { ' ', attribute };
    ++text_screen().revision;
}

std::string text_screen_as_text()
{
    std::string text;
    for (int row = 0; row < TEXT_ROWS; ++row) {
        std::string line;
        for (int column = 0; column < TEXT_COLUMNS; ++column) {
            const std::uint8_t c = text_cell(column, row).character;
            line += static_cast<char>(c == NUL_BYTE || c == BLANK_255 ? ' ' : c);
        }
        // For a blank row the search returns npos, and adding 1 wraps to 0, so the whole line is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    return text;
}

bool save_text_screen(const std::string& path)
{
    return replace_file(path, text_screen_as_text());
}

} // namespace platform
