#pragma once
// The listing viewer: the latest run's PassFile in its text window over the top of the
// tracking screen, scrolled with the arrow and page keys, printed with F6, left with Esc.

#include "predict/pass_file_window.h"

// Runs the viewer on the latest run's PassFile until Esc, then puts back what its band covered
// and draws the satellite list, the title and legend 1 again.
void view_pass_file();
