#pragma once
// Where the tracking screen's map window and satellite list stand, taken from the program's own
// layout functions: tests that look at a screenshot ask here instead of retyping the figures.
// The figures themselves are checked by the screen tests (tests/screen/).

#include "map/map_window.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "state/records.h"

// The last row of the tracking screen (640x480) and of the globe view's screen (640x350).
inline constexpr int FULL_SCREEN_MAX_X = 639;
inline constexpr int FULL_SCREEN_MAX_Y = 479;
inline constexpr int TWO_PAGE_SCREEN_MAX_Y = 349;

// The map window on a 640-pixel-wide screen whose last row is max_y.
inline MapWindow tracking_map_window(int max_y = FULL_SCREEN_MAX_Y)
{
    MapWindow map;
    const MapWindowSize size = map_window_size(FULL_SCREEN_MAX_X, max_y);
    map.width = static_cast<std::int16_t>(size.width_px);
    map.height = static_cast<std::int16_t>(size.height_px);
    return map;
}

// The area the stored map images cover on the tracking screen, corners included.
inline MapImageArea tracking_map_image_area()
{
    return map_image_area(tracking_map_window());
}

// The satellite list box of the given number of satellites beside that map window.
inline ListBox tracking_list_box(int satellites, int max_y = FULL_SCREEN_MAX_Y)
{
    return satellite_list_box(tracking_map_window(max_y), FULL_SCREEN_MAX_X, max_y, satellites);
}

// The distance of the list's rows (the centre of row k lies k rows below the box's top).
inline int tracking_list_row_height(int max_y = FULL_SCREEN_MAX_Y)
{
    return satellite_list_row_height(max_y);
}

// The columns inside the list box's border, which is one pixel wide.
struct ListColumns {
    int left, right;
};
inline ListColumns list_inside_columns(const ListBox& box)
{
    return { box.left + 1, box.right - 1 };
}

// The top row of the data panel's value row under the map window.
inline int panel_value_row_top(const MapWindow& map)
{
    return map.origin_y + map.height + PANEL_VALUE_ROW_DY;
}
