/*
 * Draws the latitude and longitude grid over the map window as rows of single pixels, with degree
 * labels along the bottom and left. draw_graticule walks the meridians, then the parallels, in
 * whole degrees; both passes place their dots through grid_x and grid_y, so they follow the shared
 * map state at the call.
 */
#include "map/map_projection.h"
#include "map/map_window.h"
#include "platform/graphics/graphics.h"
#include "state/shared_state.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace {

constexpr int GRID_DOT_COLOR = LIGHTGRAY;
constexpr int GRID_LABEL_COLOR = YELLOW;
constexpr int GRID_LABEL_SIZE = 4;
constexpr const char* GRID_LABEL_FORMAT = "%4d";
// Meridian labels stand with their bottom this far below the window's bottom edge.
constexpr int MERIDIAN_LABEL_DY = 20;
// Parallel labels stand at this x, at the left edge of the screen.
constexpr int PARALLEL_LABEL_X = 5;

// Offsets of a whole degree from the window origin, truncated toward zero.
int grid_x(std::int16_t lon)
{
    return static_cast<int>(std::trunc(map_projection(state().map).x(static_cast<float>(lon))));
}

int grid_y(std::int16_t lat)
{
    return static_cast<int>(std::trunc(map_projection(state().map).y(static_cast<float>(lat))));
}

void draw_label(int x, int y, std::int16_t degrees)
{
    char text[16];
    std::snprintf(text, sizeof text, GRID_LABEL_FORMAT, degrees);
    setcolor(GRID_LABEL_COLOR);
    settextstyle(SMALL_FONT, HORIZ_DIR, GRID_LABEL_SIZE);
    settextjustify(CENTER_TEXT, BOTTOM_TEXT);
    outtextxy(x, y, text);
}

// Rounds toward zero: -10.5 gives -10 and 10.5 gives 10.
std::int16_t truncated(float degrees)
{
    return static_cast<std::int16_t>(std::trunc(degrees));
}

std::int16_t step(std::int16_t value, std::int16_t by)
{
    return static_cast<std::int16_t>(value + by);
}

} // namespace

// dot_step separates neighbouring lines, while line_step separates the dots along one line.
void draw_graticule(std::int16_t line_step, std::int16_t dot_step, std::int16_t label_every)
{
    // A step of zero would never advance the loops, and a label_every of zero would divide by
    // zero.
    assert(line_step > 0 && dot_step > 0 && label_every > 0);
    const MapWindow& map = state().map;
    int n = 0;
    for (std::int16_t lon = truncated(map.west); lon <= map.east; lon = step(lon, dot_step)) {
        const int x = grid_x(lon);
        // Counts lines, not degrees: with label_every 3 the first, fourth and seventh are
        // labelled.
        if (n % label_every == 0)
            draw_label(map.origin_x + x, map.origin_y + map.height + MERIDIAN_LABEL_DY, lon);
        ++n;
        for (std::int16_t lat = truncated(map.south); lat < map.north; lat = step(lat, line_step))
            putpixel(map.origin_x + x, map.origin_y + grid_y(lat), GRID_DOT_COLOR);
    }
    // The count restarts so that the first parallel is labelled whatever the number of meridians.
    n = 0;
    for (std::int16_t lat = truncated(map.south); lat <= map.north; lat = step(lat, dot_step)) {
        const int y = grid_y(lat);
        if (n % label_every == 0)
            draw_label(PARALLEL_LABEL_X, map.origin_y + y, lat);
        ++n;
        for (std::int16_t lon = truncated(map.west); lon < map.east; lon = step(lon, line_step))
            putpixel(map.origin_x + grid_x(lon), map.origin_y + y, GRID_DOT_COLOR);
    }
}
