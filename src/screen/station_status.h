#pragma once
// The station devices' state on the panel's station row, right of the station's name:
// "ROT 123.4 45.6" and "RIG 145.80312", or the device and its failure in light red.

// Paints the status area black and draws the devices' state lines; nothing at all when no
// device is in use. Small font size 5, left/top alignment left in force.
void draw_station_status();
