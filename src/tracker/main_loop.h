#pragma once
// Start-up, the polling loop and its tracking cycle, and shutdown.

// Starts graphics, opens the coastline files, loads the satellites and the station, draws the
// tracking screen and plots every satellite once. Returns when the tracking screen is up.
void start_up();
// Polls the keyboard until End: a waiting key byte is dispatched, otherwise one tracking cycle
// runs.
void run_main_loop();
// One cycle: clock, panel, every satellite moved, markers shown for one second.
void run_tracking_cycle();
// Leaves graphics and says goodbye; ends the program with status 0.
[[noreturn]] void shut_down();
