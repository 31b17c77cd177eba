#include "map/coastline_file.h"
#include "map/map_window.h"
#include "platform/graphics/graphics.h"
#include "platform/pcx/pcx.h"
#include "screen/screen_layout.h"
#include "state/messages.h"
#include "state/shared_state.h"

#include <cstdio>

namespace {

constexpr const char* SET_DISPLAY_ERROR = "pcxSetDisplay error: %d\n";
constexpr const char* SET_MODE_ERROR = "pcxSetMode error: %d\n";
constexpr const char* FILE_DISPLAY_ERROR = "pcxFileDisplay error: %d\n";

constexpr int IMAGE_PAGE = 0;

// An image stored at 640x350 is shown as it is at 640x480, and the reverse: its map area is
// this many rows shorter or longer than the screen's own.
constexpr int OTHER_MODE_ROWS = 480 - 350;

MapImageArea map_area()
{
    return map_image_area(state().map);
}

const char* image_file(std::int16_t action)
{
    return action == SHOW_WORLD || action == CAPTURE_WORLD ? WORLD_IMAGE_FILE : FRAME_IMAGE_FILE;
}

void report(const char* format, std::int16_t status)
{
    char text[64];
    std::snprintf(text, sizeof text, format, status);
    write_message(text);
}

} // namespace

MapImageArea map_image_area(const MapWindow& map)
{
    // The latitude labels at the left screen edge, the frame above and right of the window,
    // the longitude labels below it.
    constexpr int AREA_LEFT_X = 1;
    constexpr int AREA_ABOVE_PX = 15;
    constexpr int AREA_RIGHT_PX = 15;
    constexpr int AREA_BELOW_PX = 30;
    return { AREA_LEFT_X, map.origin_y - AREA_ABOVE_PX, map.origin_x + map.width + AREA_RIGHT_PX,
        map.origin_y + map.height + AREA_BELOW_PX };
}

bool use_map_image(std::int16_t action)
{
    if (const std::int16_t status = pcxSetDisplay(state().screen.pcx_display); status != PCX_OK) {
        report(SET_DISPLAY_ERROR, status);
        return false;
    }
    if (const std::int16_t status = pcxSetMode(PCX_MODE_GRAPHICS); status != PCX_OK) {
        report(SET_MODE_ERROR, status);
        return false;
    }
    const MapImageArea area = map_area();
    switch (action) {
    case CAPTURE_WORLD:
    case CAPTURE_FRAME:
        // A failed capture is not reported: the next start finds the image missing or damaged.
        return pcxFileCapture(
                   image_file(action), area.left, area.top, area.right, area.bottom, IMAGE_PAGE)
            == PCX_OK;
    case SHOW_WORLD:
    case SHOW_FRAME:
        if (const std::int16_t status
            = pcxFileDisplay(image_file(action), area.left, area.top, IMAGE_PAGE);
            status != PCX_OK) {
            report(FILE_DISPLAY_ERROR, status);
            return false;
        }
        return true;
    default:
        return false;
    }
}

bool map_image_fits(std::int16_t action)
{
    const PcxSize size = pcxFileSize(image_file(action));
    if (size.status != PCX_OK)
        return false;
    const MapImageArea area = map_area();
    const int rows = area.bottom - area.top + 1;
    return size.width == area.right - area.left + 1
        && (size.height == rows || size.height == rows - OTHER_MODE_ROWS
            || size.height == rows + OTHER_MODE_ROWS);
}

void clear_map_area()
{
    const MapImageArea area = map_area();
    setcolor(BLACK);
    for (int y = area.top; y <= area.bottom; ++y)
        line(area.left, y, area.right, y);
}

void show_map_image(std::int16_t action)
{
    if (use_map_image(action))
        return;
    // The picture the image would have shown, drawn anew: a folder that cannot be written
    // never got its images, and a picture left from the other view must not stay under this one.
    clear_map_area();
    draw_map_frame();
    if (action != SHOW_WORLD)
        return;
    draw_coastlines();
    draw_graticule(
        WORLD_GRATICULE.line_step, WORLD_GRATICULE.dot_step, WORLD_GRATICULE.label_every);
}
