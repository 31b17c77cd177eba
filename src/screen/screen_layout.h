#pragma once
// Graphics start and the fixed furniture of the screen: title, menu bar, map frame, help.

#include "state/records.h"

enum class GraphicsMode { FULL, TWO_PAGE };

// The legends the menu bar shows are MenuMode (state/records.h).

// The map window's size on a screen whose last pixel is (max_x, max_y): the satellite list and
// the margins beside the map take 175 columns; the title, menu bar and data panel 150 rows.
struct MapWindowSize {
    int width_px, height_px;
};
MapWindowSize map_window_size(int max_x, int max_y);

// Starts graphics, fills ScreenSetup and the map window size; ends the program when there is
// no graphics hardware.
void init_graphics(GraphicsMode mode);
void draw_title();
// The menu bar with the legend in the colours of the colour scheme as they are.
void draw_menu_bar(MenuMode legend);
// The legend colours back to LEGEND_KEY_COLOR and LEGEND_LABEL_COLOR, then the menu bar.
void draw_legend(MenuMode legend);
void draw_map_frame();
void draw_initial_screen();
void draw_help_screen();
// Drawing colour, small font size 6, horizontal, justification left/top.
void set_text_color(int color);
