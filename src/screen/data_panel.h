#pragma once
// The data panel under the map, the clock and the satellite list.

#include <cstdint>

// Rows of the panel, pixels below the bottom edge of the map window.
inline constexpr int PANEL_STATION_ROW_DY = 30;
inline constexpr int PANEL_LABEL_ROW_DY = 45;
inline constexpr int PANEL_VALUE_ROW_DY = 65;
inline constexpr int PANEL_VALUE_ROW_END_DY = 80;
// Where the local time and the GMT start, pixels right of the map window origin.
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
// Draws the list box, the satellites and the hint box, and sets ListBox. Small font size 4,
// left/bottom alignment left in force.
void draw_satellite_list();
