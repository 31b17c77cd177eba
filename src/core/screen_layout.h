#pragma once
// Graphics start and the fixed furniture of the screen: title, menu bar, map frame, help.

#include <cstdint>

enum class GraphicsMode { FULL, TWO_PAGE };

// MenuMode: the legend number the menu bar shows (1..7 and 10; other values draw it empty).
using MenuMode = std::int16_t;

// Starts graphics, fills ScreenSetup and the map window size; ends the program when there is
// no graphics hardware.
void init_graphics(GraphicsMode mode);
void draw_title();
void draw_menu_bar(MenuMode legend);
void draw_map_frame();
void draw_initial_screen();
void draw_help_screen();
// Drawing colour, small font size 6, horizontal, justification left/top.
void set_text_color(int color);
