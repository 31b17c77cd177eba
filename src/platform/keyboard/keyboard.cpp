/*
 * Gives the program its byte-wise key calls over the key feed, and builds read_line on getch,
 * which does not echo, so that read_line itself decides what appears.
 */
#include "platform/keyboard/keyboard.h"

#include "platform/console/console.h"
#include "platform/keyboard/key_feed.h"

#include <string>

int kbhit()
{
    return platform::key_waiting() ? 1 : 0;
}

int getch()
{
    return platform::next_key_byte();
}

int getche()
{
    const int byte = getch();
    platform::console_write(std::string(1, static_cast<char>(byte)));
    return byte;
}

void delay(unsigned milliseconds)
{
    platform::wait_ms(milliseconds);
}

namespace platform {

namespace {

constexpr int FIRST_PRINTABLE = ' ';

} // namespace

std::string read_line(std::size_t max_chars)
{
    std::string line;
    while (true) {
        const int key = getch();
        // The second byte must be read too, or it would pass for typing: Up's 72 would enter an H.
        if (key == EXTENDED_KEY) {
            getch();
            continue;
        }
        if (key == KEY_ENTER) {
            console_write("\n");
            return line;
        }
        if (key == KEY_BACKSPACE) {
            if (!line.empty()) {
                line.pop_back();
                // Back, a space over the character, back again; skipped on an empty line, so a
                // prompt is not eaten.
                console_write("\b \b");
            }
            continue;
        }
        if (key >= FIRST_PRINTABLE && line.size() < max_chars) {
            line += static_cast<char>(key);
            console_write(std::string(1, static_cast<char>(key)));
        }
    }
}

} // namespace platform
