#pragma once
// The text console and the BIOS teletype.
//
// Everything the program writes to standard output goes through console_write: it reaches the
// process's real standard output in UTF-8 (terminal_text: the code page 437 bytes of boxes and
// accents as their characters) and, like BIOS output on the PC, the screen as the bytes are:
// while graphics is on it is drawn at the text cursor in 8x14 (640x350) or 8x16 (640x480) cells
// in colour 15; in text mode it lands on the 80x25 text screen. A BEL byte (7) beeps.

#include "platform/graphics/colors.h"

#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

// The BEL byte as text: writing it beeps.
inline constexpr std::string_view BEEP = "\a";

// Writes bytes to standard output and the screen.
void console_write(std::string_view bytes);
// printf-style console_write.
[[gnu::format(printf, 1, 2)]] void console_printf(const char* format, ...);
// What a BEL does besides being counted: the window's tone (nothing headless, or before the
// machine starts).
void set_beep_sound(void (*sound)());

// Number of beeps since the program started.
long beep_count();

// Puts the cursor at the top left and the conio window back to the whole screen, as a BIOS
// mode set does; initgraph and closegraph call it. (The console also notices by itself when
// graphics goes on or off between two of its calls.)
void reset_teletype();

} // namespace platform

// conio-style text mode operations (1-based cells, 80x25).
void clrscr();
void textcolor(int color);
void textbackground(int color);
void window(int left, int top, int right, int bottom);
void gotoxy(int x, int y);
int wherex();
int wherey();
// Formatted text written in the text colours at the cursor, inside the window, without
// going to the real standard output (conio writes straight to the screen).
[[gnu::format(printf, 1, 2)]] int cprintf(const char* format, ...);
// Inserts an empty line at the cursor row of the window; the lines below move down.
void insline();
