/*
 * Sends program output to standard output and mirrors it byte by byte on the text screen, and
 * reads typed lines with echo. One file-level cursor carries the position from write to write;
 * control bytes move it and other bytes fill the cell under it. Line input echoes through
 * console_write, so typed text moves the same cursor.
 */
#include "platform/console.h"

#include "platform/keyboard.h"
#include "platform/text_screen.h"

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr char BEL = 7;
constexpr char BACKSPACE = 8;
constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';
constexpr int ENTER_KEY = 13;
constexpr int BACKSPACE_KEY = 8;
constexpr int EXTENDED_KEY_PREFIX = 0;
constexpr char FIRST_PRINTABLE = ' ';

long beeps = 0;

struct Cursor {
    int column = 0;
    int row = 0;
};

Cursor cursor;

void teletype_scroll()
{
    // Read before the bottom row, where the cursor is at this point, is blanked: the new row
    // inherits this attribute.
    const std::uint8_t fill = text_cell(cursor.column, cursor.row).attribute;
    // Goes from the top down, so a row is copied up before the one below it replaces it.
    for (int row = 1; row < TEXT_ROWS; ++row)
        for (int column = 0; column < TEXT_COLUMNS; ++column)
            text_cell(column, row - 1) = text_cell(column, row);
    for (int column = 0; column < TEXT_COLUMNS; ++column)
        text_cell(column, TEXT_ROWS - 1) = TextCell { ' ', fill };
}

void teletype_line_feed()
{
    if (cursor.row + 1 < TEXT_ROWS)
        ++cursor.row;
    else
        teletype_scroll();
}

void teletype_byte(char byte)
{
    switch (byte) {
    case BEL:
        ++beeps;
        return;
    case BACKSPACE:
        if (cursor.column > 0)
            --cursor.column;
        return;
    case CARRIAGE_RETURN:
        cursor.column = 0;
        return;
    case LINE_FEED:
        cursor.column = 0;
        teletype_line_feed();
        return;
    default:
        break;
    }
    // The attribute stays as it was; a teletype changes the character alone.
    text_cell(cursor.column, cursor.row).character = static_cast<std::uint8_t>(byte);
    // Wraps as soon as column 79 is filled, so the cursor stays on a valid cell for the next byte.
    // Filling the bottom right cell therefore scrolls at once.
    if (++cursor.column == TEXT_COLUMNS) {
        cursor.column = 0;
        teletype_line_feed();
    }
}

} // namespace

void console_write(std::string_view bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    for (const char byte : bytes)
        teletype_byte(byte);
    if (bytes.find(LINE_FEED) != std::string_view::npos)
        std::fflush(stdout);
    // The cells are changed directly, so the revision is raised here, once for the whole text.
    ++text_screen().revision;
}

void console_printf(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses a copy because a va_list cannot be read again after
    // vsnprintf has consumed it. The length leaves out the terminating NUL, hence the extra byte
    // in the buffer.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        console_write(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
    }
    va_end(args);
}

std::string read_line(std::size_t max_chars)
{
    std::string line;
    while (true) {
        const int key = getch();
        // An extended key arrives as 0 followed by a second code, which is fetched and dropped so
        // that it isn't taken for a typed character.
        if (key == EXTENDED_KEY_PREFIX) {
            getch();
            continue;
        }
        if (key == ENTER_KEY) {
            console_write("\n");
            return line;
        }
        if (key == BACKSPACE_KEY) {
            if (!line.empty()) {
                line.pop_back();
                // Steps back, overwrites the character with a blank and steps back again.
                console_write("\b \b");
            }
            continue;
        }
        // Once the line is full, further characters are dropped without echo, while Enter and
        // Backspace still work.
        if (key >= FIRST_PRINTABLE && line.size() < max_chars) {
            line += static_cast<char>(key);
            console_write(std::string(1, static_cast<char>(key)));
        }
    }
}

long beep_count() { return beeps; }

} // namespace platform

void clrscr() { }
void textcolor(int) { }
void textbackground(int) { }
void window(int, int, int, int) { }
void gotoxy(int, int) { }
int wherex() { return 1; }
int wherey() { return 1; }
int cprintf(const char*, ...) { return 0; }
void insline() { }
