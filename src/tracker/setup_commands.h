#pragma once
// The two set-up commands of the tracking screen, run on the text screen between two graphics
// screens: the station dialogue (F8) and the element update (F9).

// F8: graphics closed, the station dialogue, the station loaded again with its time zone, and
// the tracking screen rebuilt on restarted graphics. The station in force is what the file
// holds afterwards.
void run_station_set_up();

// F9: graphics closed, the element update, the element file loaded again (the selection and the
// marker buffers brought in line with the new count), and the tracking screen rebuilt on
// restarted graphics.
void run_element_update_and_reload();
