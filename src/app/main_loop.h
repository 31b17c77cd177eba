#pragma once
// Start-up, the polling loop and its tracking cycle, and shutdown.

enum class GraphicsRestart { NO, YES };

// Starts graphics, opens the coastline files, loads the satellites and the station, draws the
// tracking screen and plots every satellite once. Returns when the tracking screen is up.
void start_up();
// Polls the keyboard until End: a waiting key byte is dispatched, otherwise one tracking cycle
// runs.
void run_main_loop();
// One cycle: clock, panel, every satellite moved, markers shown for one second.
void run_tracking_cycle();
// F6 on the tracking screen: clock and values shown, every satellite plotted, the screen dumped
// without markers, the saved marker blocks put back where they were saved, the clock erased.
void print_tracking_screen();
// Acts on one key byte.
void dispatch_key(int key);
// The common redraw after a full-screen command.
void rebuild_tracking_screen(GraphicsRestart restart);
// After the element file was loaded again: the selection back in 1..count and marker buffers
// for satellites that have none.
void after_element_reload();
// Leaves graphics and says goodbye; ends the program with status 0.
[[noreturn]] void shut_down();
