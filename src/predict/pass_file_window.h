#pragma once
// The listing viewer's text window: 78 x 3 console cells over the top of the tracking screen,
// showing three lines of the file being viewed and scrolled a line at a time. Lines are found
// by number: line n starts at byte PASS_LINE_STRIDE * n.

#include "platform/graphics/colors.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr int VIEWER_ROWS = 3;
// The screen rows the viewer clears on entry and on leaving.
inline constexpr int VIEWER_BAND_TOP = 1;
inline constexpr int VIEWER_BAND_BOTTOM = 85;
// The text window: columns and rows of the 80-column console grid, counted from 1.
inline constexpr int VIEWER_WINDOW_LEFT = 2;
inline constexpr int VIEWER_WINDOW_TOP = 3;
inline constexpr int VIEWER_WINDOW_RIGHT = 79;
inline constexpr int VIEWER_WINDOW_BOTTOM = VIEWER_WINDOW_TOP + VIEWER_ROWS - 1;
inline constexpr int VIEWER_TEXT_COLOR = LIGHTCYAN;
inline constexpr int VIEWER_MESSAGE_COLOR = RED;

// Shown in the window when the listing cannot be read (printf format, the file name); a key
// is then waited for and the tracking screen comes back.
inline constexpr const char* PASS_FILE_READ_FAILED = "** Could not open %s **";

// The file being viewed and how far it has been read.
struct PassFileView {
    std::FILE* file = nullptr; // open while the viewer runs
    // The line after the bottom one shown, also the count of lines read forwards: the window
    // shows lines next_line - 3 to next_line - 1 once three are shown. 32 bits, so that a run
    // left going for days, with more than 32,767 lines, can be scrolled to its end.
    std::int32_t next_line = 0;
};

PassFileView& pass_file_view();

// Shows line next_line at the bottom of the window (the top line leaving it once three are
// shown); false, with a beep and nothing moved, at the end of the file.
bool scroll_forward();

// Shows the line above the top one, if the top one is not the file's first.
void scroll_back();
