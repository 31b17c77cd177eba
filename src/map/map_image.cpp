#include "map/map_window.h"
#include "platform/pcx.h"
#include "state/messages.h"
#include "state/shared_state.h"

#include <cstdio>

namespace {

constexpr const char* SET_DISPLAY_ERROR = "pcxSetDisplay error: %d\n";
constexpr const char* SET_MODE_ERROR = "pcxSetMode error: %d\n";
constexpr const char* FILE_DISPLAY_ERROR = "pcxFileDisplay error: %d\n";

constexpr int IMAGE_PAGE = 0;

// The stored map area reaches this far beyond the map window: the latitude labels at the left
// screen edge (x = 1), the frame above and right of it, the longitude labels below it.
constexpr int AREA_LEFT_X = 1;
constexpr int AREA_ABOVE_PX = 15;
constexpr int AREA_RIGHT_PX = 15;
constexpr int AREA_BELOW_PX = 30;

void report(const char* format, std::int16_t status)
{
    char text[64];
    std::snprintf(text, sizeof text, format, status);
    write_message(text);
}

} // namespace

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
    const MapWindow& map = state().map;
    const int top = map.origin_y - AREA_ABOVE_PX;
    const int right = map.origin_x + map.width + AREA_RIGHT_PX;
    const int bottom = map.origin_y + map.height + AREA_BELOW_PX;
    switch (action) {
    case CAPTURE_WORLD:
    case CAPTURE_FRAME:
        // A failed capture is not reported: the next start finds the image missing or damaged.
        return pcxFileCapture(action == CAPTURE_WORLD ? WORLD_IMAGE_FILE : FRAME_IMAGE_FILE,
                   AREA_LEFT_X, top, right, bottom, IMAGE_PAGE)
            == PCX_OK;
    case SHOW_WORLD:
    case SHOW_FRAME:
        if (const std::int16_t status
            = pcxFileDisplay(action == SHOW_WORLD ? WORLD_IMAGE_FILE : FRAME_IMAGE_FILE,
                AREA_LEFT_X, top, IMAGE_PAGE);
            status != PCX_OK) {
            report(FILE_DISPLAY_ERROR, status);
            return false;
        }
        return true;
    default:
        return false;
    }
}
