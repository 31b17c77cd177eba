#include "predict/pass_file_window.h"

#include "platform/base/text_mode.h"
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "predict/pass_listing.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr unsigned SCROLL_BACK_PAUSE_MS = 10;
// Reads take at most these many characters: forwards room for any line, backwards one of ours.
constexpr std::size_t FORWARD_READ_CHARS = 131;
constexpr std::size_t BACK_READ_CHARS = PASS_LINE_STRIDE;

void write_window_text(std::string_view text)
{
    cprintf("%.*s", static_cast<int>(text.size()), text.data());
}

// The line read without its line end, cut to the listing's line length.
std::string_view line_characters(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    return line.substr(0, PASS_LINE_CHARS);
}

std::optional<std::string> read_line_at(std::size_t line_number, std::size_t max_chars)
{
    std::FILE* file = pass_file_view().file;
    if (std::fseek(file, static_cast<long>(PASS_LINE_STRIDE * line_number), SEEK_SET) != 0)
        return std::nullopt;
    return platform::read_text_line(file, max_chars);
}

} // namespace

PassFileView& pass_file_view()
{
    static PassFileView the_view;
    return the_view;
}

bool scroll_forward()
{
    PassFileView& view = pass_file_view();
    const auto line = read_line_at(static_cast<std::size_t>(view.next_line), FORWARD_READ_CHARS);
    if (!line) {
        platform::console_write(platform::BEEP);
        return false;
    }
    ++view.next_line;
    if (view.next_line < VIEWER_ROWS) {
        // The first two lines: the line end moves the cursor down one row.
        write_window_text("\r");
        write_window_text(line_characters(*line));
        if (line->back() == '\n')
            write_window_text("\n");
        return true;
    }
    // From the fourth line on, a line end on the bottom row first scrolls the window up.
    if (view.next_line > VIEWER_ROWS)
        write_window_text("\r\n");
    write_window_text("\r");
    write_window_text(line_characters(*line));
    return true;
}

void scroll_back()
{
    PassFileView& view = pass_file_view();
    if (view.next_line <= VIEWER_ROWS)
        return;
    const int row = wherey();
    --view.next_line;
    const auto line
        = read_line_at(static_cast<std::size_t>(view.next_line - VIEWER_ROWS), BACK_READ_CHARS);
    gotoxy(1, 1);
    insline();
    if (line) {
        write_window_text(line_characters(*line));
        if (line->back() == '\n')
            write_window_text("\n");
    }
    delay(SCROLL_BACK_PAUSE_MS);
    gotoxy(1, row);
}
