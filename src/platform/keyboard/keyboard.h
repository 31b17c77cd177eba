#pragma once
// The PC keyboard as the program reads it: one byte at a time (key_bytes.h names them).

#include "platform/input/key_bytes.h"

#include <cstddef>
#include <string>

// True when a key byte is waiting. In headless mode each call advances the virtual clock 1 ms.
int kbhit();
// Waits for and returns one key byte, without echo.
int getch();
// Waits for and returns one key byte, echoed to the console.
int getche();
// Waits the given milliseconds; the window stays responsive.
void delay(unsigned milliseconds);

namespace platform {

// Reads one line from the keyboard with echo and Backspace, ended by Enter; at most max_chars
// characters are kept (further typing is ignored). The line end is echoed, not returned.
std::string read_line(std::size_t max_chars);

} // namespace platform
