/*
 * Plots all satellites, prints the screen, rebuilds it after a full-screen command and repairs the
 * selection after a reload. The work goes through the shared satellite table and the current
 * satellite, which the plotting loop changes as it runs.
 */
#include "tracker/tracking_screen.h"

#include "map/map_window.h"
#include "map/satellite_view.h"
#include "platform/graphics/graphics.h"
#include "print/screen_dump.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "state/current_satellite.h"
#include "state/satellite_selection.h"
#include "state/shared_state.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::int16_t PANEL_SHOW_COLOR = YELLOW;
constexpr std::int16_t PANEL_ERASE_COLOR = BLACK;

} // namespace

void plot_every_satellite(PlotDraw draw, bool restart_tracks)
{
    for_each_satellite([&](std::int16_t i) {
        if (restart_tracks)
            restart_track(i);
        // plot_satellite takes no index and works on the current satellite, so its elements have
        // to be loaded first.
        load_current_elements(i);
        plot_satellite(draw);
    });
}

void print_tracking_screen()
{
    SatelliteTable& table = state().satellites;
    // Where each marker's block was saved: the plot below moves the markers' places on.
    std::array<MapPoint, MAX_SATELLITES + 1> saved_at {};
    for_each_satellite([&](std::int16_t i) {
        const SatelliteView& view = table.view[static_cast<std::size_t>(i)];
        saved_at[static_cast<std::size_t>(i)] = { view.marker_px, view.marker_py };
    });
    draw_clock(PANEL_SHOW_COLOR);
    draw_panel_values(PANEL_SHOW_COLOR);
    plot_every_satellite(PlotDraw::TRACK, false);
    dump_screen();
    for_each_satellite([&](std::int16_t i) {
        const MapPoint at = saved_at[static_cast<std::size_t>(i)];
        // The satellite's present marker place would be wrong here, since the plot above has moved
        // it on from where the block was taken.
        restore_marker_background_at(at.x, at.y);
    });
    draw_clock(PANEL_ERASE_COLOR);
}

void rebuild_tracking_screen(GraphicsRestart restart)
{
    // Only needed when the command closed graphics; the help screen, for one, leaves it open and
    // passes NO.
    if (restart == GraphicsRestart::YES)
        init_graphics(GraphicsMode::FULL);
    cleardevice();
    draw_title();
    reset_world_view();
    draw_panel_labels();
    draw_satellite_list();
    draw_legend(MenuMode::LEGEND_MAIN);
}

void after_element_reload()
{
    // With satellite 12 selected, a reload of 5 sets selects 5, and a reload of none selects 1.
    SatelliteTable& table = state().satellites;
    // A reload with fewer satellites must not leave the selection on an unloaded slot: it moves
    // to the last one loaded (1 when none is).
    if (table.selected > table.count)
        table.selected = table.count > 0 ? table.count : std::int16_t { 1 };
    if (table.selected < 1)
        table.selected = 1;
    allocate_marker_buffers();
}
