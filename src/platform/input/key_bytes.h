#pragma once
// The PC's key bytes by name. A function or cursor key is a zero byte followed by its scan code
// (F1..F10 59..68, Shift-F1..F10 84..93, Ctrl-F1..F10 94..103, Home 71, Up 72, PgUp 73, Left 75,
// Right 77, End 79, Down 80, PgDn 81); Esc 27, Enter 13, Backspace 8, Tab 9, printable
// characters as their ASCII bytes.

#include <string>

namespace platform {

// The key bytes by name.
inline constexpr int EXTENDED_KEY = 0; // the first byte of a function or cursor key
inline constexpr int SCAN_F1 = 59;
inline constexpr int SCAN_F5 = SCAN_F1 + 4; // also the byte of "?"
inline constexpr int SCAN_F6 = SCAN_F1 + 5; // every view's print key; also the byte of "@"
inline constexpr int SCAN_SHIFT_F1 = 84;
inline constexpr int SCAN_CTRL_F1 = 94;
inline constexpr int FUNCTION_KEY_COUNT = 10;
inline constexpr int SCAN_HOME = 71;
inline constexpr int SCAN_UP = 72;
inline constexpr int SCAN_PAGE_UP = 73;
inline constexpr int SCAN_LEFT = 75;
inline constexpr int SCAN_RIGHT = 77;
inline constexpr int SCAN_END = 79;
inline constexpr int SCAN_DOWN = 80;
inline constexpr int SCAN_PAGE_DOWN = 81;
inline constexpr int SCAN_INSERT = 82;
inline constexpr int SCAN_DELETE = 83;
inline constexpr int KEY_BACKSPACE = 8;
inline constexpr int KEY_TAB = 9;
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_ESC = 27;
inline constexpr int KEY_SPACE = 32;

// The two bytes of a function or cursor key.
inline std::string extended_key_bytes(int scan_code)
{
    return std::string { static_cast<char>(EXTENDED_KEY), static_cast<char>(scan_code) };
}

} // namespace platform
