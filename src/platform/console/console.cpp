/*
 * Interprets output bytes in two ways over one shared cursor. console_write sends text to standard
 * output and treats the whole screen as a teletype, while cprintf stays inside the conio window
 * and uses the current text attribute. Both get the cursor through console_state, which may first
 * reset it after a display change. The cells themselves are drawn and scrolled by the
 * console_screen functions, so the same code serves text and graphics mode.
 */
#include "platform/console/console.h"

#include "platform/base/formatted_text.h"
#include "platform/base/terminal_text.h"
#include "platform/console/console_screen.h"

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr char BEL = 7;
constexpr char BACKSPACE = 8;
constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';
constexpr std::uint8_t COLOR_MASK = 0x0F;
constexpr std::uint8_t BLINK_BIT = 0x80;
constexpr std::uint8_t BACKGROUND_BITS = 0x70;
constexpr int BACKGROUND_SHIFT = 4;
constexpr int BACKGROUND_COLORS = 8;

long beeps = 0;
// While this is null, a BEL is counted but makes no sound.
void (*beep_sound)() = nullptr;

void beep()
{
    ++beeps;
    if (beep_sound)
        beep_sound();
}

CellRect full_screen()
{
    return CellRect { 0, 0, console_columns() - 1, console_rows() - 1 };
}

// A line feed inside the rectangle: the cursor moves down, or the rectangle scrolls up when
// the cursor is on its bottom row.
void line_feed(ConsoleState& console, const CellRect& rect, std::uint8_t fill_attribute)
{
    // The fill attribute matters only when the rectangle scrolls; moving down leaves the cells
    // alone.
    if (console.row < rect.bottom)
        ++console.row;
    else
        scroll_cells_up(rect, fill_attribute);
}

// What the BIOS teletype does with a byte: the whole screen is its window, a line end is
// CR LF (the C library's text mode), and in text mode a new row takes the attribute under
// the cursor.
void teletype_byte(char byte)
{
    ConsoleState& console = console_state();
    const CellRect screen = full_screen();
    switch (byte) {
    case BEL:
        beep();
        return;
    case BACKSPACE:
        if (console.column > 0)
            --console.column;
        return;
    case CARRIAGE_RETURN:
        console.column = 0;
        return;
    case LINE_FEED:
        console.column = 0;
        // The column is already 0 here, so a row scrolled in takes the attribute of the first cell
        // of the cursor's row, not of the cell where the text ended.
        line_feed(console, screen, cell_attribute(console.column, console.row));
        return;
    default:
        break;
    }
    write_cell(console.column, console.row, static_cast<std::uint8_t>(byte), 0, AttributeUse::KEEP);
    // Wraps right after the last column is written, because write_cell asserts that the cursor
    // lies on the screen.
    if (++console.column > screen.right) {
        console.column = 0;
        line_feed(console, screen, cell_attribute(console.column, console.row));
    }
}

// What conio does with a byte: it stays inside the window, writes in the text attribute, and
// a line feed only moves down.
void conio_byte(char byte)
{
    ConsoleState& console = console_state();
    // A reference into the shared state, taken after console_state has brought the window in line
    // with the display.
    const CellRect& window = console.window;
    switch (byte) {
    case BEL:
        beep();
        return;
    case BACKSPACE:
        if (console.column > window.left)
            --console.column;
        return;
    case CARRIAGE_RETURN:
        console.column = window.left;
        return;
    case LINE_FEED:
        // The column is kept, so text for cprintf needs "\r\n" to begin a new line at the window's
        // left edge.
        line_feed(console, window, console.attribute);
        return;
    default:
        break;
    }
    write_cell(console.column, console.row, static_cast<std::uint8_t>(byte), console.attribute,
        AttributeUse::SET);
    if (++console.column > window.right) {
        console.column = window.left;
        line_feed(console, window, console.attribute);
    }
}

} // namespace

void console_write(std::string_view bytes)
{
    // Only standard output gets the converted text. The screen loop below takes the original
    // bytes, one cell per printable byte, which multi-byte UTF-8 would upset.
    const std::string for_terminal = terminal_text(bytes);
    std::fwrite(for_terminal.data(), 1, for_terminal.size(), stdout);
    if (bytes.find(LINE_FEED) != std::string_view::npos)
        std::fflush(stdout);
    for (const char byte : bytes)
        teletype_byte(byte);
}

void console_printf(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const std::string text = formatted_text_of(format, args);
    va_end(args);
    console_write(text);
}

void set_beep_sound(void (*sound)())
{
    beep_sound = sound;
}

long beep_count()
{
    return beeps;
}

void reset_teletype()
{
    // console_state may do this reset itself; repeating it covers a call made when the display has
    // not changed. The text attribute is kept.
    ConsoleState& console = console_state();
    console.column = 0;
    console.row = 0;
    console.window = full_screen();
}

} // namespace platform

using platform::console_state;

void clrscr()
{
    auto& console = console_state();
    platform::clear_cells(console.window, console.attribute);
    console.column = console.window.left;
    console.row = console.window.top;
}

// Replaces the foreground and blink bits and keeps the background: colour 14 turns 0x17 into 0x1E,
// and 14 + 128 turns it into 0x9E. A colour without the blink bit switches blinking off.
void textcolor(int color)
{
    auto& console = console_state();
    const auto bits
        = static_cast<std::uint8_t>(color) & (platform::COLOR_MASK | platform::BLINK_BIT);
    console.attribute
        = static_cast<std::uint8_t>((console.attribute & platform::BACKGROUND_BITS) | bits);
}

void textbackground(int color)
{
    auto& console = console_state();
    // The second remainder brings negative colours into 0 to 7: -1 becomes 7, and 9 becomes 1.
    // With colour 4 the attribute 0x1E then becomes 0x4E, its foreground and blink bits unchanged.
    const int background = (color % platform::BACKGROUND_COLORS + platform::BACKGROUND_COLORS)
        % platform::BACKGROUND_COLORS;
    console.attribute = static_cast<std::uint8_t>((console.attribute & ~platform::BACKGROUND_BITS)
        | (background << platform::BACKGROUND_SHIFT));
}

void window(int left, int top, int right, int bottom)
{
    auto& console = console_state();
    // conio ignores a window that does not fit the screen.
    if (left < 1 || top < 1 || right > platform::console_columns()
        || bottom > platform::console_rows() || left > right || top > bottom)
        return;
    // Turns 1-based inclusive edges into 0-based inclusive ones: window(1, 1, 80, 25) gives 0, 0,
    // 79, 24. A refused window leaves the cursor where it was too.
    console.window = platform::CellRect { left - 1, top - 1, right - 1, bottom - 1 };
    console.column = console.window.left;
    console.row = console.window.top;
}

void gotoxy(int x, int y)
{
    auto& console = console_state();
    const auto& w = console.window;
    // conio ignores a position outside the window.
    if (x < 1 || y < 1 || x > w.right - w.left + 1 || y > w.bottom - w.top + 1)
        return;
    // Coordinates count from the window's corner: with a left edge at cell 10, x = 1 is screen
    // column 10.
    console.column = w.left + x - 1;
    console.row = w.top + y - 1;
}

// The inverse of gotoxy. Teletype output shares the cursor and ignores the window, so after it the
// result can fall outside the window's width.
int wherex()
{
    const auto& console = console_state();
    return console.column - console.window.left + 1;
}

int wherey()
{
    const auto& console = console_state();
    return console.row - console.window.top + 1;
}

int cprintf(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const std::string text = platform::formatted_text_of(format, args);
    va_end(args);
    for (const char byte : text)
        platform::conio_byte(byte);
    return static_cast<int>(text.size());
}

void insline()
{
    auto& console = console_state();
    // The rectangle runs from the cursor row to the window's bottom, so rows above stay put and
    // the bottom row is lost. The cursor does not move.
    platform::CellRect below = console.window;
    below.top = console.row;
    platform::scroll_cells_down(below, console.attribute);
}
