#pragma once
// The data panel under the map, the clock and the satellite list.

#include <cstdint>

void draw_panel_labels();
void draw_panel_values(std::int16_t color);
void draw_clock(std::int16_t color);
void clear_value_row();
void draw_satellite_list();
