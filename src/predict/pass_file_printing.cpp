#include "predict/pass_file_printing.h"

#include "platform/base/text_mode.h"
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "platform/printer/printer_port.h"
#include "predict/pass_file.h"
#include "predict/pass_file_window.h"
#include "print/job_report.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* TWO_BEEPS = "\a\a";
constexpr int PRINTING_NOTE_COLUMN = 25;
// Each read of the copy takes at most this many characters, or up to a line end.
constexpr std::size_t COPY_CHUNK_CHARS = 79;

// Tries to open the printer up to PRINT_RETRIES + 1 times; false when every attempt failed.
bool open_printer()
{
    for (int attempt = 0;; ++attempt) {
        if (platform::prn_open())
            return true;
        textcolor(VIEWER_MESSAGE_COLOR);
        cprintf(PRINTER_UNREACHABLE, attempt);
        platform::console_write(TWO_BEEPS);
        if (attempt >= PRINT_RETRIES)
            return false;
        delay(PRINT_RETRY_PAUSE_MS);
    }
}

// The file as a DOS text-mode read gives it, chunk by chunk, each written as read: prn turns
// every line end back into CR LF. The copy stops at the first chunk the printer refuses.
void copy_file_to_printer(std::FILE* file)
{
    std::rewind(file);
    while (const auto chunk = platform::read_text_line(file, COPY_CHUNK_CHARS))
        if (!platform::prn_write(*chunk))
            break;
    std::rewind(file);
}

} // namespace

void print_pass_file()
{
    PassFileView& view = pass_file_view();
    if (!open_printer())
        return;
    clrscr();
    textcolor(VIEWER_MESSAGE_COLOR);
    gotoxy(PRINTING_NOTE_COLUMN, 1);
    cprintf("%s", PRINTING_NOTE);
    char header[64];
    std::snprintf(header, sizeof header, PRINTOUT_HEADER, pass_file().pass_file_name.c_str());
    if (platform::prn_write(header))
        copy_file_to_printer(view.file);
    const platform::PrintJobEnd end = platform::prn_close();

    view.next_line = 0;
    textcolor(VIEWER_TEXT_COLOR);
    clrscr();
    gotoxy(1, 1);
    for (int i = 0; i < VIEWER_ROWS; ++i)
        scroll_forward();
    report_job_end(end);
}
