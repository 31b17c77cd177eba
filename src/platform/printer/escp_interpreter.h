#pragma once
// The emulated printer's mechanism: interprets the byte stream a PC sends to an Epson FX-class
// 9-pin printer (the ESC/P command set) and puts the dots that printer prints on its paper
// (paper_page.h).
//
// The head has 9 pins 1/72 inch apart; a graphics column byte drives the top 8, bit 7 the top
// pin. The head moves across in 1/720 inch from the left margin, a quarter inch in from the
// paper's left edge, over a line of 8 inches; the paper moves in 1/216 inch, the head's top pin
// measured from the top edge of the page. The paper is continuous, in 11-inch pages: a page ends
// at a form feed or where a paper feed takes the head past its bottom edge, and the next page
// begins at the command after it, the head where the feed left it.
//
// What acts:
//   CR            head to the left margin
//   LF, VT        head to the left margin, paper on by the line spacing
//   FF            head to the left margin and the top of the next page
//   BS, HT        head back one character; on to the next tab stop (every 8 characters)
//   ESC 0 1 2     line spacing 1/8, 7/72, 1/6 inch (1/6 is the spacing at power-on)
//   ESC 3 n       line spacing n/216 inch        ESC A n   line spacing n/72 inch
//   ESC J n       paper on n/216 inch            ESC j n   paper back n/216 inch (not past the
//                                                          top of the page)
//   ESC * m nL nH d...   bit image of nL + 256 nH columns in density m (dots per inch: 0 60,
//                        1 120, 2 120, 3 240, 4 80, 5 72, 6 90, 7 144); ESC K, L, Y, Z are
//                        densities 0 to 3, ESC ^ m nL nH prints 9-pin columns of two bytes
//   ESC $ nL nH   head to n/60 inch              ESC \ nL nH   head on by signed n/120 inch
//   ESC @         reset: 1/6 inch spacing, head to the left margin (the paper stays)
//   32-126, 128-255   a character at 10 per inch, the code page 437 glyph in dots, its top row
//                     at the head; a character that does not fit the line goes to the next one
// Every other ESC/P escape sequence is skipped by its length, without effect; an ESC before a
// byte that begins no sequence is dropped and the byte taken on its own. Other control codes
// (and DEL) do nothing. Dots past the end of the line or off the page are lost.

#include "platform/printer/paper_page.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

inline constexpr int HEAD_UNITS_PER_INCH = 720;
inline constexpr int FEED_UNITS_PER_INCH = 216;
inline constexpr int DEFAULT_LINE_SPACING_216THS = 36; // 1/6 inch
inline constexpr int PAGE_LENGTH_216THS = 11 * FEED_UNITS_PER_INCH;
inline constexpr int PRINT_LINE_WIDTH_720THS = 8 * HEAD_UNITS_PER_INCH;
inline constexpr int LEFT_MARGIN_SUBPIXELS = PAPER_SUBPIXELS_PER_INCH / 4;
inline constexpr int PIN_PITCH_216THS = FEED_UNITS_PER_INCH / 72;

// Where the head and the paper stand between two commands.
struct HeadState {
    int x_720ths = 0; // across, from the left margin
    int y_216ths = 0; // the top pin, down from the top edge of the page
    int line_spacing_216ths = DEFAULT_LINE_SPACING_216THS;

    bool operator==(const HeadState&) const = default;
};

// Where a page begins: the offset of its first byte in the stream, and the head there.
struct PageStart {
    std::size_t offset = 0;
    HeadState head;

    bool operator==(const PageStart&) const = default;
};

struct PageRun {
    // Where interpretation stopped: the end of the page, or where the stream ends (or where the
    // command ends that the stream cuts short, which waits for the rest of its bytes).
    std::size_t end_offset = 0;
    // The next page, when this one ended: at a form feed or a feed past its bottom edge.
    std::optional<PageStart> next_page;
};

// Interprets stream from start until the page ends or the stream does, putting the page's dots on
// paper (which is not cleared first) when it is given; without it only finds where the page ends.
PageRun print_page(std::string_view stream, const PageStart& start, PaperPage* paper);

// Where a head place is on the sheet, in subpixels.
inline constexpr int paper_x_subpixels(int x_720ths)
{
    return LEFT_MARGIN_SUBPIXELS + x_720ths * (PAPER_SUBPIXELS_PER_INCH / HEAD_UNITS_PER_INCH);
}
inline constexpr int paper_y_subpixels(int y_216ths)
{
    return y_216ths * (PAPER_SUBPIXELS_PER_INCH / FEED_UNITS_PER_INCH);
}

} // namespace platform
