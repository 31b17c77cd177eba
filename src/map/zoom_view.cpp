#include "map/zoom_view.h"

#include "map/coastline_file.h"
#include "map/map_window.h"
#include "map/satellite_view.h"
#include "platform/graphics/colors.h"
#include "platform/keyboard/keyboard.h"
#include "print/screen_dump.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "screen/station_status.h"
#include "state/current_satellite.h"
#include "state/satellite_selection.h"
#include "state/shared_state.h"
#include "state/time_base.h"
#include "station/station_control.h"

#include <cstdint>

namespace {

constexpr std::int16_t SHOW_COLOR = YELLOW;
constexpr std::int16_t ERASE_COLOR = BLACK;
constexpr int RECENTRED_TEXT_COLOR = RED;
constexpr unsigned MARKER_SHOWN_MS = 250;
constexpr unsigned VALUES_SHOWN_MS = 1000;

enum class Pass { GO_ON, LEAVE };

SatelliteView& selected_view()
{
    SatelliteTable& table = state().satellites;
    return table.view[static_cast<std::size_t>(table.selected)];
}

bool selected_refused()
{
    const SatelliteTable& table = state().satellites;
    return table.fix[static_cast<std::size_t>(table.selected)].refused;
}

// The selected satellite computed (and plotted as draw says) at the clock.
void compute_selected(PlotDraw draw)
{
    SatelliteTable& table = state().satellites;
    table.current = table.selected;
    load_current_elements(table.selected);
    plot_satellite(draw);
}

void enter()
{
    SharedState& s = state();
    s.display_mode = DisplayMode::MODE_ZOOM;
    draw_clock(ERASE_COLOR);
    restart_every_track();
    s.coastlines.active_coastline = s.coastlines.zoom_coastline;
    s.satellites.current = s.satellites.selected;
    read_clock();
    compute_selected(PlotDraw::NOTHING);
    // A satellite the model refuses is centred on its own last position (the middle of the
    // world before it has one), not on the point another satellite left in the look angles.
    const SatelliteView& view = selected_view();
    if (!selected_refused())
        set_zoom_bounds(s.look_angles.latitude, s.look_angles.longitude);
    else if (view.placed)
        set_zoom_bounds(static_cast<double>(view.lat), static_cast<double>(view.lon));
    else
        set_zoom_bounds(0.0, 0.0);
    show_map_image(SHOW_FRAME);
    draw_legend(MenuMode::LEGEND_ZOOM);
    s.satellites.current = s.satellites.selected;
    restart_track(state().satellites.selected);
    draw_coastlines();
    draw_graticule(ZOOM_GRATICULE.line_step, ZOOM_GRATICULE.dot_step, ZOOM_GRATICULE.label_every);
    draw_panel_labels();
    draw_clock(SHOW_COLOR);
    set_text_color(SHOW_COLOR);
}

void leave()
{
    draw_clock(ERASE_COLOR);
    clear_value_row();
    set_text_color(ERASE_COLOR);
    draw_panel_values(ERASE_COLOR);
    reset_world_view();
    draw_legend(MenuMode::LEGEND_MAIN);
}

// After a re-centre: the selected satellite's marker place under the new bounds, and the block
// under it saved from the new picture, so that a print draws the marker where the satellite now
// is and puts back what the screen shows.
void place_marker_in_new_view()
{
    SatelliteView& view = selected_view();
    const MapPoint at
        = project_to_map(static_cast<double>(view.lat), static_cast<double>(view.lon));
    view.px = at.x;
    view.py = at.y;
    view.marker_px = at.x;
    view.marker_py = at.y;
    state().satellites.current = state().satellites.selected;
    save_marker_background();
}

// The printout shows the marker; the screen loses it again.
void print_with_marker()
{
    state().satellites.current = state().satellites.selected;
    draw_marker();
    dump_screen();
    restore_marker_background();
}

void follow_the_satellite()
{
    draw_panel_values(ERASE_COLOR);
    draw_clock(ERASE_COLOR);
    // Every pass plots an isolated point: the path is a trail of single pixels.
    restart_track(state().satellites.selected);
    read_clock();
    compute_selected(PlotDraw::TRACK);
    save_marker_background();
    draw_marker();
    delay(MARKER_SHOWN_MS);
    // A refused pass leaves the satellite where it was, so there is nothing to follow.
    const bool recentre = !selected_refused() && satellite_outside_view();
    if (recentre) {
        recentre_zoom_view();
        place_marker_in_new_view();
        draw_legend(MenuMode::LEGEND_ZOOM);
        set_text_color(RECENTRED_TEXT_COLOR);
    }
    draw_clock(SHOW_COLOR);
    draw_panel_values(SHOW_COLOR);
    steer_station_devices();
    draw_station_status();
    delay(VALUES_SHOWN_MS);
    // After a re-centre the redraw took the marker away already.
    if (!recentre)
        restore_marker_background();
}

Pass run_pass()
{
    if (kbhit() == 0) {
        follow_the_satellite();
        return Pass::GO_ON;
    }
    // One byte a pass: an extended key's zero byte is consumed here, its scan code next time.
    const int key = getch();
    if (key == platform::KEY_ESC) {
        leave();
        return Pass::LEAVE;
    }
    if (key == platform::SCAN_F6)
        print_with_marker();
    return Pass::GO_ON;
}

} // namespace

void run_zoom_view()
{
    enter();
    while (run_pass() == Pass::GO_ON) { }
}
