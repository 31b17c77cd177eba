#pragma once
// The data panel under the map, the clock and the satellite list.

#include "state/records.h"

#include <cstdint>

// Rows of the panel, pixels below the bottom edge of the map window.
inline constexpr int PANEL_STATION_ROW_DY = 30;
inline constexpr int PANEL_LABEL_ROW_DY = 45;
inline constexpr int PANEL_VALUE_ROW_DY = 65;
inline constexpr int PANEL_VALUE_ROW_END_DY = 80;
// Where the frequency, the local time and the GMT start, pixels right of the map window origin.
inline constexpr int PANEL_FREQUENCY_X = 418;
inline constexpr int PANEL_LOCAL_TIME_X = 474;
inline constexpr int PANEL_GMT_X = 540;

// Small font size 5, left/top alignment left in force.
void draw_panel_labels();
// colour 14 shows the selected satellite's values, 0 erases them (exact only while unchanged).
// While the model refuses the satellite, its own last accepted values are shown, and blanks
// where it has none.
// Small font size 5, left/top alignment left in force.
void draw_panel_values(std::int16_t color);
// Local time and GMT of now; also sets now_utc from now. Small font size 5, left/top.
void draw_clock(std::int16_t color);
// Paints the value row black, values and clock together; leaves colour 0 and a black fill.
void clear_value_row();
// The rows of the satellite list on a screen whose last row is max_y: 10 pixels apart on a short
// screen (640x350), else 15.
int satellite_list_row_height(int max_y);
// The satellite list box of count satellites beside the map window on a screen whose last pixel
// is (max_x, max_y): a row above the first satellite and one per satellite. The hint box stands
// under it, from bottom + 2 to bottom + 30.
ListBox satellite_list_box(const MapWindow& map, int max_x, int max_y, int count);
// Draws the list box, the satellites and the hint box, and sets ListBox. Small font size 4,
// left/bottom alignment left in force.
void draw_satellite_list();
