/*
 * Repaints the station devices' state lines on the panel's station row. Each call blackens the
 * whole area first and then draws what station_status_text reports, so a shorter or missing line
 * leaves nothing of the old one. The place comes from the map window in the shared state, which
 * must be set up before.
 */
#include "screen/station_status.h"

#include "platform/graphics/graphics.h"
#include "screen/data_panel.h"
#include "state/shared_state.h"
#include "station/station_control.h"

#include <array>
#include <optional>
#include <string>

namespace {

constexpr int PANEL_TEXT_SIZE = 5;
// Right of the longest station name (24 characters of 7.5 pixels after the label's 70).
constexpr int ROTATOR_X = 300;
constexpr int RIG_X = 430;
constexpr int STATUS_RIGHT_X = 590;
constexpr int STATUS_HEIGHT = 12; // above the label row, 15 pixels lower
constexpr int STATUS_COLOR = 14; // yellow, as the station's name
constexpr int FAILURE_COLOR = 12; // light red
constexpr int ERASE_COLOR = 0;

void draw_line(int x, int y, const std::optional<std::string>& text, bool failing)
{
    // A device without text keeps its part of the area black.
    if (!text)
        return;
    setcolor(failing ? FAILURE_COLOR : STATUS_COLOR);
    outtextxy(x, y, text->c_str());
}

} // namespace

void draw_station_status()
{
    if (!station_control_on())
        return;
    const SharedState& s = state();
    const int left = s.map.origin_x + ROTATOR_X;
    const int right = s.map.origin_x + STATUS_RIGHT_X;
    const int top = s.map.origin_y + s.map.height + PANEL_STATION_ROW_DY;
    const int bottom = top + STATUS_HEIGHT;
    const std::array<int, 10> area { left, top, right, top, right, bottom, left, bottom, left,
        top };
    setcolor(ERASE_COLOR);
    setfillstyle(SOLID_FILL, ERASE_COLOR);
    fillpoly(static_cast<int>(area.size() / 2), area.data());
    settextstyle(SMALL_FONT, HORIZ_DIR, PANEL_TEXT_SIZE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    const StationStatusText text = station_status_text();
    draw_line(left, top, text.rotator, text.rotator_failing);
    draw_line(s.map.origin_x + RIG_X, top, text.rig, text.rig_failing);
}
