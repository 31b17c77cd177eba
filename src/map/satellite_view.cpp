#include "map/satellite_view.h"

#include "map/map_window.h"
#include "orbit/propagation.h"
#include "platform/graphics/graphics.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int SELECTED_FILL_COLOR = LIGHTCYAN;
constexpr int OTHER_FILL_COLOR = BLACK;
constexpr int SELECTED_NUMBER_COLOR = LIGHTBLUE;
constexpr int OTHER_NUMBER_COLOR = YELLOW;
constexpr int FILL_SEED_DX = 2; // the flood fill starts up and right of the centre
constexpr int FILL_SEED_DY = -2;
constexpr int TICK_SIZE = 4;
constexpr int TICK_ERASE_COLOR = BLUE; // the frame band's
constexpr int TICK_COLOR = WHITE;
constexpr int LEFT_TICK_DX = -6;
constexpr int BUFFER_ALLOCATION_COLOR = YELLOW;
constexpr const char* TICK_TEXT = "+";

// A screen rectangle, corners included.
struct ScreenRect {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
};

// The marker box around window offset (x, y), clipped to the screen. Save and restore both
// go through here, so a box partly off the screen is saved and put back as one and the same
// rectangle, and never holds more than the 17x17 block the buffer was sized for.
ScreenRect marker_box(int x, int y)
{
    const MapWindow& map = state().map;
    const int centre_x = map.origin_x + x;
    const int centre_y = map.origin_y + y;
    ScreenRect box;
    box.left = std::max(centre_x - MARKER_HALF_BOX_PX, 0);
    box.top = std::max(centre_y - MARKER_HALF_BOX_PX, 0);
    box.right = std::min(centre_x + MARKER_HALF_BOX_PX, getmaxx());
    box.bottom = std::min(centre_y + MARKER_HALF_BOX_PX, getmaxy());
    return box;
}

unsigned full_box_size()
{
    return imagesize(0, 0, 2 * MARKER_HALF_BOX_PX, 2 * MARKER_HALF_BOX_PX);
}

void save_box(std::vector<std::uint8_t>& buffer, int x, int y)
{
    if (buffer.empty())
        return;
    const ScreenRect box = marker_box(x, y);
    if (box.empty())
        return;
    assert(imagesize(box.left, box.top, box.right, box.bottom) <= buffer.size());
    getimage(box.left, box.top, box.right, box.bottom, buffer.data());
}

// Whether the block the buffer holds has the box's size.
bool buffer_fits(const std::vector<std::uint8_t>& buffer, const ScreenRect& box)
{
    const ImageSize saved = saved_image_size(buffer.data());
    return saved.width == box.right - box.left + 1 && saved.height == box.bottom - box.top + 1;
}

// Puts the buffer back only where it was taken from a box clipped the same way: a block saved
// at another clipping would land shifted.
void restore_box(const std::vector<std::uint8_t>& buffer, int x, int y)
{
    if (buffer.empty())
        return;
    const ScreenRect box = marker_box(x, y);
    if (box.empty() || !buffer_fits(buffer, box))
        return;
    putimage(box.left, box.top, buffer.data(), COPY_PUT);
}

void draw_tick(int color, int x, int y)
{
    setcolor(color);
    outtextxy(x, y, TICK_TEXT);
}

void set_tick_style()
{
    settextstyle(SMALL_FONT, HORIZ_DIR, TICK_SIZE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

// The drawing colour and track_color of satellite current's track: while previews are drawn
// every track takes the selected satellite's colour.
void use_track_color()
{
    SharedState& s = state();
    const int i = s.satellites.current;
    const std::int16_t color
        = track_color_for(s.display_mode == DisplayMode::MODE_PREVIEW ? s.satellites.selected : i);
    setcolor(color);
    s.track_color = color;
}

} // namespace

std::int16_t track_color_for(int satellite)
{
    const int color = state().screen.max_color - satellite;
    // Satellite 16 would get -1: it takes white, the one palette colour no other track uses.
    return static_cast<std::int16_t>(color < 0 ? state().screen.max_color : color);
}

void plot_satellite(PlotDraw draw)
{
    if (propagate_current() == PROPAGATION_DONE) {
        plot_satellite_at(state().look_angles.latitude, state().look_angles.longitude, draw);
        return;
    }
    // Refused: the satellite keeps its own last position and track; only the colour is set,
    // as a plot leaves it.
    use_track_color();
}

void plot_satellite_at(double lat_deg, double lon_deg, PlotDraw draw)
{
    SharedState& s = state();
    const int i = s.satellites.current;
    SatelliteView& view = view_of(i);
    use_track_color();

    s.last_sub_lat = static_cast<float>(lat_deg);
    s.last_sub_lon = static_cast<float>(lon_deg);
    view.lat = s.last_sub_lat;
    view.lon = s.last_sub_lon;
    view.northbound = view.lat >= view.prev_lat;
    view.prev_lat = view.lat;

    const MapPoint point
        = project_to_map(static_cast<double>(view.lat), static_cast<double>(view.lon));
    view.px = point.x;
    view.py = point.y;
    view.placed = true;
    if (draw == PlotDraw::NOTHING)
        return;

    if (i == s.satellites.selected)
        draw_position_ticks();
    if (!view.track_started) {
        view.track_px = view.px;
        view.track_py = view.py;
        view.track_started = true;
    }
    const int x = s.map.origin_x + view.px;
    const int y = s.map.origin_y + view.py;
    putpixel(x, y, s.track_color);
    // The differences are taken in 16 bits, as the positions are stored.
    const auto dx = static_cast<std::int16_t>(view.px - view.track_px);
    const auto dy = static_cast<std::int16_t>(view.py - view.track_py);
    if (std::abs(dx) < TRACK_NO_LINE_JUMP_PX && std::abs(dy) < TRACK_NO_LINE_JUMP_PX)
        line(s.map.origin_x + view.track_px, s.map.origin_y + view.track_py, x, y);
    view.marker_px = view.px;
    view.marker_py = view.py;
    view.track_px = view.px;
    view.track_py = view.py;
}

void draw_position_ticks()
{
    const SharedState& s = state();
    const SatelliteView& view = view_of(s.satellites.current);
    const MapWindow& map = s.map;
    set_tick_style();
    const int bottom_y = map.origin_y + map.height;
    const int left_x = map.origin_x + LEFT_TICK_DX;
    draw_tick(TICK_ERASE_COLOR, map.origin_x + view.marker_px, bottom_y);
    draw_tick(TICK_COLOR, map.origin_x + view.px, bottom_y);
    draw_tick(TICK_ERASE_COLOR, left_x, map.origin_y + view.marker_py);
    draw_tick(TICK_COLOR, left_x, map.origin_y + view.py);
    settextstyle(SMALL_FONT, HORIZ_DIR, TICK_SIZE);
    setcolor(s.track_color);
}

void erase_position_ticks()
{
    const SharedState& s = state();
    const SatelliteView& view = view_of(s.satellites.selected);
    const MapWindow& map = s.map;
    if (!view.placed)
        return;
    set_tick_style();
    draw_tick(TICK_ERASE_COLOR, map.origin_x + view.marker_px, map.origin_y + map.height);
    draw_tick(TICK_ERASE_COLOR, map.origin_x + LEFT_TICK_DX, map.origin_y + view.marker_py);
}

void save_marker_background()
{
    SatelliteView& view = view_of(state().satellites.current);
    if (view.placed)
        save_box(view.background, view.px, view.py);
}

void restore_marker_background()
{
    const SatelliteView& view = view_of(state().satellites.current);
    restore_marker_background_at(view.marker_px, view.marker_py);
}

void restore_marker_background_at(std::int16_t x, std::int16_t y)
{
    const SatelliteView& view = view_of(state().satellites.current);
    if (view.placed)
        restore_box(view.background, x, y);
}

void draw_marker_in(const MarkerStyle& style)
{
    const SharedState& s = state();
    const int i = s.satellites.current;
    const SatelliteView& view = view_of(i);
    if (!view.placed)
        return;
    const int rim = view.northbound ? NORTHBOUND_RIM_COLOR : SOUTHBOUND_RIM_COLOR;
    const int x = s.map.origin_x + view.px;
    const int y = s.map.origin_y + view.py;

    setcolor(rim);
    circle(x, y, MARKER_RADIUS_PX);
    setfillstyle(SOLID_FILL, style.fill_color);
    floodfill(x + style.seed_dx, y + style.seed_dy, rim);

    char number[8];
    std::snprintf(number, sizeof number, "%2d", i);
    settextstyle(SMALL_FONT, HORIZ_DIR, MARKER_NUMBER_SIZE);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(style.number_color);
    outtextxy(x, y, number);
}

void draw_marker()
{
    const SharedState& s = state();
    if (!view_of(s.satellites.current).placed)
        return;
    const bool selected = s.satellites.current == s.satellites.selected;
    draw_marker_in({ selected ? SELECTED_FILL_COLOR : OTHER_FILL_COLOR,
        selected ? SELECTED_NUMBER_COLOR : OTHER_NUMBER_COLOR, FILL_SEED_DX, FILL_SEED_DY });
    set_tick_style();
}

void allocate_marker_buffers()
{
    SatelliteTable& satellites = state().satellites;
    for (int i = 1; i <= satellites.count; ++i) {
        SatelliteView& view = view_of(i);
        if (view.background.empty())
            view.background.resize(full_box_size());
    }
    setcolor(BUFFER_ALLOCATION_COLOR);
}

void save_preview_background(std::int16_t satellite)
{
    SharedState& s = state();
    const SatelliteView& view = view_of(satellite);
    s.preview_px = view.px;
    s.preview_py = view.py;
    if (s.preview_background.empty())
        s.preview_background.resize(full_box_size());
    save_box(s.preview_background, s.preview_px, s.preview_py);
}

void restore_preview_background()
{
    const SharedState& s = state();
    restore_box(s.preview_background, s.preview_px, s.preview_py);
}
