#pragma once
// The PC keyboard as the program reads it: one byte at a time. A function or cursor key is a
// zero byte followed by its scan code (F1..F10 59..68, Shift-F1..F10 84..93, Ctrl-F1..F10
// 94..103, Home 71, Up 72, PgUp 73, Left 75, Right 77, End 79, Down 80, PgDn 81); Esc 27,
// Enter 13, Backspace 8, Tab 9, printable characters as their ASCII bytes.

// True when a key byte is waiting. In headless mode each call advances the virtual clock 1 ms.
int kbhit();
// Waits for and returns one key byte, without echo.
int getch();
// Waits for and returns one key byte, echoed to the console.
int getche();
// Waits the given milliseconds; the window stays responsive.
void delay(unsigned milliseconds);
