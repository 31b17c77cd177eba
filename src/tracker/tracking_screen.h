#pragma once
// The tracking screen as the commands leave it and come back to it: every satellite plotted,
// the screen rebuilt after a full-screen command, the element table reloaded, F6's print.

#include "map/satellite_view.h"

#include <cstdint>

enum class GraphicsRestart { NO, YES };

// Every satellite made current in turn, its elements loaded and plotted as draw says; with
// restart_tracks each track starts afresh first.
void plot_every_satellite(PlotDraw draw, bool restart_tracks);
// F6 on the tracking screen: clock and values shown, every satellite plotted, the screen dumped
// without markers, the saved marker blocks put back where they were saved, the clock erased.
void print_tracking_screen();
// The common redraw after a full-screen command.
void rebuild_tracking_screen(GraphicsRestart restart);
// After the element file was loaded again: the selection back in 1..count and marker buffers
// for satellites that have none.
void after_element_reload();
