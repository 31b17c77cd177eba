#pragma once
// The screen dump (F6) to an Epson FX compatible printer: the active page in 8-pixel strips of
// bit-image lines, turned a quarter turn anticlockwise on the paper (the screen's right edge
// along the top). Colours 0 and 1 are paper; every other colour prints as a dot.

#include "print/job_report.h"

#include <cstdint>
#include <vector>

// The columns of the paper left blank before the picture.
inline constexpr int STRIP_MARGIN = 79;

// Prints the active page: line spacing 21/216 inch, ten line feeds, the strips from the right
// edge of the screen leftwards, line spacing 1/6 inch, a form feed; then the job ends. A key
// waiting before a strip stops the dump there (one byte of it is read and dropped); the
// spacing reset and the form feed still follow. A printer that stops taking bytes ends the
// dump at once. The job's end is then shown for a moment over the top of the screen
// (report_job_end): PRINTER_STOPPED_MESSAGE, also on standard error, with two beeps, or the
// emulated printer's page files; the picture is left as it was.
void dump_screen();

// The bytes of the strip line whose right edge is screen column x (columns x - 7 to x), for
// the active page: the mode's bit-image command, STRIP_MARGIN zeros, one byte per screen row
// (bit 7 the pixel at x, bit 0 the one at x - 7), one zero. dump_line_length bytes in all.
std::vector<std::uint8_t> strip_line(int x);
