#pragma once
// The listing viewer: the latest run's PassFile in its text window over the top of the
// tracking screen, scrolled with the arrow and page keys, printed with F6, left with Esc.

#include "predict/pass_file_window.h"

// Runs the viewer on the latest run's PassFile until Esc, then puts back what its band covered
// and draws the satellite list, the title and legend 1 again. When the run's listing failed, or
// the file cannot be read, the window says it cannot be opened and a key brings the screen back.
void view_pass_file();
