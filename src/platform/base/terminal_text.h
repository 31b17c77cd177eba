#pragma once
// Text for a Linux terminal. The PC's text is code page 437: its box-drawing and accented
// characters are bytes from 0x80 up, which a terminal reading UTF-8 shows as garbage, and a
// control byte read from a file (an ESC in a satellite's name) would drive the terminal. What the
// program writes to standard output and standard error goes through these; the screen's cells and
// the files the program writes keep their bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The program's own text as the terminal gets it: each byte from 0x80 up as its code page 437
// character in UTF-8; the control bytes the BIOS teletype acts on (BEL, backspace, line feed,
// carriage return) as they are; every other control byte, and DEL, as "?".
std::string terminal_text(std::string_view bytes);

// A name read from a file (a satellite's, a station's), for a line on standard output or
// standard error: every control byte (below 32, and 127) as "?", each byte from 0x80 up as its
// code page 437 character in UTF-8. It is terminal_text of without_controls.
std::string terminal_name(std::string_view name);

// The bytes with every control byte (below 32, and 127) as "?", the others kept: a name to put
// in a line that is formatted by the byte and then goes through terminal_text whole.
std::string without_controls(std::string_view name);

// The characters of UTF-8 text, as a terminal lines them up: its bytes that begin a character.
std::size_t terminal_width(std::string_view utf8);

// True when standard error is a terminal (not a file or a pipe).
bool standard_error_is_terminal();

} // namespace platform
