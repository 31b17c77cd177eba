/*
 * Draws the panel under the map, the clock in its value row and the satellite list beside the map,
 * placing them by the map window in the shared state, whose origin and size must be set before.
 * Values and clock are erased by drawing the same text again in black, which works while nothing
 * has changed; clear_value_row blackens the whole row whatever it holds. Two functions also write
 * shared state: draw_clock stores the UTC time and draw_satellite_list the list box, by which the
 * alarm indicator is placed.
 */
#include "screen/data_panel.h"

#include "platform/graphics/graphics.h"
#include "platform/input/clock.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr int PANEL_TEXT_SIZE = 5;
constexpr int LIST_TEXT_SIZE = 4;
constexpr int LABEL_COLOR = LIGHTGREEN;
constexpr int STATION_NAME_COLOR = YELLOW;
constexpr int STATION_NAME_X = 70;
constexpr const char* STATION_LABEL = "Station:";

struct PanelLabel {
    const char* text;
    int x;
};
constexpr std::array<PanelLabel, 10> PANEL_LABELS { {
    // label, x offset from the map origin
    { "Lat", 0 },
    { "Lon", 54 },
    { "Az", 114 },
    { "Elev", 168 },
    { "Range(km)", 222 },
    { "Alt(km)", 300 },
    { "Orbit", 358 },
    { "Freq", PANEL_FREQUENCY_X },
    { "Time", PANEL_LOCAL_TIME_X },
    { "GMT", PANEL_GMT_X },
} };

// Value columns, x offsets from the map origin; the altitude starts 12 pixels left of its label.
constexpr int LAT_X = 0;
constexpr int LON_X = 54;
constexpr int AZIMUTH_X = 114;
constexpr int ELEVATION_X = 168;
constexpr int RANGE_X = 222;
constexpr int ALTITUDE_X = 288;
constexpr int ORBIT_X = 358;

// The time of day inside the standard library's ctime text.
constexpr std::size_t CTIME_TIME_OF_DAY_POS = 11;
// ctime's text has the fixed form "Www Mmm dd hh:mm:ss yyyy", so characters 11 to 18, counted from
// 0, are hh:mm:ss.
constexpr std::size_t CTIME_TIME_OF_DAY_LEN = 8;
// Leaves 60 pixels from the start of the GMT column at 540 for its eight characters.
constexpr int CLEAR_ROW_WIDTH = 600;

constexpr int LIST_BOX_COLOR = LIGHTBLUE;
constexpr int LIST_RIGHT_MARGIN = 7;
constexpr int LIST_LEFT_GAP = 40; // between the map window and the list
constexpr int SHORT_SCREEN_MAX_Y = 400; // below it the rows are 10 pixels high, else 15
constexpr int SHORT_ROW_HEIGHT = 10;
constexpr int TALL_ROW_HEIGHT = 15;
constexpr int LIST_NUMBER_DX = 5;
constexpr int LIST_NAME_DX = 25;
constexpr int SELECTED_ROW_COLOR = LIGHTRED;
constexpr int IN_RANGE_ROW_COLOR = LIGHTGREEN;
constexpr int OTHER_ROW_COLOR = LIGHTCYAN;
constexpr int HINT_BOX_TOP_DY = 2;
constexpr int HINT_BOX_BOTTOM_DY = 30;
constexpr int HINT_COLOR = LIGHTRED;
constexpr const char* HINT_FIRST_LINE = "Use Arrow Keys";
constexpr int HINT_FIRST_DX = 2;
constexpr int HINT_FIRST_DY = 8;
constexpr const char* HINT_SECOND_LINE = "To Select";
constexpr int HINT_SECOND_DX = 5;
constexpr int HINT_SECOND_DY = 18;

int panel_row_y(int dy)
{
    return state().map.origin_y + state().map.height + dy;
}

void set_panel_style()
{
    settextstyle(SMALL_FONT, HORIZ_DIR, PANEL_TEXT_SIZE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

void draw_value(int x, const char* format, double value)
{
    char text[64];
    // A text longer than 63 characters is cut and still ends with a zero.
    std::snprintf(text, sizeof text, format, value);
    outtextxy(state().map.origin_x + x, panel_row_y(PANEL_VALUE_ROW_DY), text);
}

} // namespace

void draw_panel_labels()
{
    const SharedState& s = state();
    set_panel_style();
    const int station_y = panel_row_y(PANEL_STATION_ROW_DY);
    setcolor(LABEL_COLOR);
    outtextxy(s.map.origin_x, station_y, STATION_LABEL);
    setcolor(STATION_NAME_COLOR);
    outtextxy(s.map.origin_x + STATION_NAME_X, station_y, s.station.name.c_str());
    setcolor(LABEL_COLOR);
    for (const PanelLabel& label : PANEL_LABELS)
        outtextxy(s.map.origin_x + label.x, panel_row_y(PANEL_LABEL_ROW_DY), label.text);
}

void draw_panel_values(std::int16_t color)
{
    const SharedState& s = state();
    const auto selected = static_cast<std::size_t>(s.satellites.selected);
    const SatelliteView& view = s.satellites.view.at(selected);
    const SatelliteFix& fix = s.satellites.fix.at(selected);
    // A satellite the model refuses shows what was last accepted for it alone, and nothing
    // where nothing was: the shared look angles may belong to another satellite.
    const bool show_position = !fix.refused || view.placed;
    // Position and look angles are judged apart: a refused satellite that was placed once but has
    // no look angles shows latitude and longitude and leaves the five columns after them blank.
    const bool show_look = !fix.refused || fix.has_look;
    // The shared look angles carry no satellite number, so for an accepted satellite they must
    // have been computed for the selected one before this call.
    const LookAngles& look = fix.refused ? fix.look : s.look_angles;
    setcolor(color);
    set_panel_style();
    if (show_position) {
        draw_value(LAT_X, "%6.2f", static_cast<double>(view.lat));
        draw_value(LON_X, "%7.2f", static_cast<double>(view.lon));
    }
    if (show_look) {
        draw_value(AZIMUTH_X, "%6.2f", look.azimuth);
        draw_value(ELEVATION_X, "%6.2f", look.elevation);
        draw_value(RANGE_X, "%8.2f", look.range);
        draw_value(ALTITUDE_X, "%8.2f", look.altitude);
        draw_value(ORBIT_X, "%6.0f", look.orbit_number);
    }
    // The frequency comes from the element list and not from the model, so it is drawn for a
    // refused satellite too.
    draw_value(PANEL_FREQUENCY_X, "%5.2f", s.satellites.elements.at(selected).frequency);
}

void draw_clock(std::int16_t color)
{
    SharedState& s = state();
    setcolor(color);
    set_panel_style();
    const int y = panel_row_y(PANEL_VALUE_ROW_DY);
    const std::string local
        = platform::ctime(s.time_base.now).substr(CTIME_TIME_OF_DAY_POS, CTIME_TIME_OF_DAY_LEN);
    outtextxy(s.map.origin_x + PANEL_LOCAL_TIME_X, y, local.c_str());
    // Stored as well as shown: now_utc follows now at each drawing of the clock, an erasing one in
    // black included.
    s.time_base.now_utc = platform::gmtime(s.time_base.now);
    char gmt[32];
    std::snprintf(gmt, sizeof gmt, "%02d:%02d:%02d", s.time_base.now_utc.tm_hour,
        s.time_base.now_utc.tm_min, s.time_base.now_utc.tm_sec);
    outtextxy(s.map.origin_x + PANEL_GMT_X, y, gmt);
}

void clear_value_row()
{
    const int left = state().map.origin_x;
    const int right = left + CLEAR_ROW_WIDTH;
    const int top = panel_row_y(PANEL_VALUE_ROW_DY);
    const int bottom = panel_row_y(PANEL_VALUE_ROW_END_DY);
    // Five corners as x, y pairs, the first repeated at the end to close the shape; hence half the
    // array's size is the number of points.
    const std::array<int, 10> row { left, top, right, top, right, bottom, left, bottom, left, top };
    // fillpoly draws the outline in the drawing colour and the inside in the fill colour, so both
    // have to be black.
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, BLACK);
    fillpoly(static_cast<int>(row.size() / 2), row.data());
}

// A last row of 349 gives 10 pixels, one of 479 gives 15.
int satellite_list_row_height(int max_y)
{
    return max_y < SHORT_SCREEN_MAX_Y ? SHORT_ROW_HEIGHT : TALL_ROW_HEIGHT;
}

// The height follows the number of satellites: 16 of them at 15 pixels a row put the bottom 17 *
// 15 = 255 pixels below the top, at 10 pixels a row 170.
ListBox satellite_list_box(const MapWindow& map, int max_x, int max_y, int count)
{
    ListBox box;
    box.left = static_cast<std::int16_t>(map.origin_x + map.width + LIST_LEFT_GAP);
    box.top = map.origin_y;
    box.right = static_cast<std::int16_t>(max_x - LIST_RIGHT_MARGIN);
    box.bottom
        = static_cast<std::int16_t>(box.top + (count + 1) * satellite_list_row_height(max_y));
    return box;
}

void draw_satellite_list()
{
    SharedState& s = state();
    const int row_height = satellite_list_row_height(s.screen.max_y);
    ListBox& box = s.list_box;
    box = satellite_list_box(s.map, s.screen.max_x, s.screen.max_y, s.satellites.count);

    setcolor(LIST_BOX_COLOR);
    rectangle(box.left, box.top, box.right, box.bottom);
    rectangle(box.left, box.bottom + HINT_BOX_TOP_DY, box.right, box.bottom + HINT_BOX_BOTTOM_DY);
    settextstyle(SMALL_FONT, HORIZ_DIR, LIST_TEXT_SIZE);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    // Satellites count from 1, in the list as in the arrays, so element 0 is not drawn. The
    // selected row's colour wins over the in-range colour when both apply.
    for (int k = 1; k <= s.satellites.count; ++k) {
        int color = OTHER_ROW_COLOR;
        if (k == s.satellites.selected)
            color = SELECTED_ROW_COLOR;
        else if (is_in_range(k))
            color = IN_RANGE_ROW_COLOR;
        setcolor(color);
        char number[8];
        std::snprintf(number, sizeof number, "%2d", k);
        // With centred text y is the middle of the row: the first name stands one row height below
        // the top edge and the last one row height above the bottom edge.
        const int y = box.top + k * row_height;
        outtextxy(box.left + LIST_NUMBER_DX, y, number);
        outtextxy(box.left + LIST_NAME_DX, y,
            s.satellites.elements[static_cast<std::size_t>(k)].name.c_str());
    }
    setcolor(HINT_COLOR);
    outtextxy(box.left + HINT_FIRST_DX, box.bottom + HINT_FIRST_DY, HINT_FIRST_LINE);
    outtextxy(box.left + HINT_SECOND_DX, box.bottom + HINT_SECOND_DY, HINT_SECOND_LINE);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
}
