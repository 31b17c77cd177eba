// Every text of the tracking, zoom and help screens stands inside the screen: the widest values
// each field can hold, the longest names, every legend, at 640x480 and 640x350.

#include "map/map_window.h"
#include "platform/graphics/graphics.h"
#include "screen/alarm_indicator.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "state/shared_state.h"
#include "support/tracking_screen_fixture.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The widest the panel's fields get: three-digit negative longitudes, five-digit ranges and
// altitudes, six-digit orbits, four-digit frequencies with two decimals.
void fill_widest_values()
{
    // The list is full and the last satellite selected, so the name, view and frequency shown for
    // the selection come from slot MAX_SATELLITES.
    SharedState& s = state();
    s.station.name = std::string(24, 'W');
    s.satellites.count = MAX_SATELLITES;
    s.satellites.selected = MAX_SATELLITES;
    // Slots count from 1, so the loop includes MAX_SATELLITES itself. Eleven W's are the widest
    // name a slot gets.
    for (int i = 1; i <= MAX_SATELLITES; ++i)
        s.satellites.elements[static_cast<std::size_t>(i)].name = std::string(11, 'W');
    SatelliteView& view = s.satellites.view[MAX_SATELLITES];
    view.lat = -89.99F;
    view.lon = -179.99F;
    view.placed = true;
    s.look_angles = { -89.99, -179.99, 359.99, -89.99, 99999.99, 99999.99, 999999.0 };
    s.satellites.elements[MAX_SATELLITES].frequency = 9999.99;
    // 23:59:59 GMT.
    s.time_base.now = 1'700'006'399;
}

// Counts the off-screen text points of one drawing. The platform's counter is a running total, so
// the difference of two readings leaves out whatever was drawn earlier.
long drawn_off_screen(const std::function<void()>& draw)
{
    const long before = platform::text_points_off_screen();
    draw();
    return platform::text_points_off_screen() - before;
}

// Runs each drawing in both modes, 14 runs in all, each on a freshly started screen.
TEST(TextFit, EveryTextOfTheScreensStandsInsideTheScreen)
{
    struct Screen {
        const char* why;
        std::function<void()> draw;
    };
    const std::array<Screen, 7> screens { {
        { "title, legend 1, frame and a full list", [] { draw_initial_screen(); } },
        { "every legend",
            [] {
                // All eight legends add to one count, so a failure names the mode but not the
                // legend.
                for (const MenuMode legend : { MenuMode::LEGEND_MAIN, MenuMode::LEGEND_ZOOM,
                         MenuMode::LEGEND_GLOBE, MenuMode::LEGEND_PREVIEW,
                         MenuMode::LEGEND_TIME_STEPPING, MenuMode::LEGEND_VIEWER,
                         MenuMode::LEGEND_SCAN, MenuMode::LEGEND_SECOND_MENU })
                    draw_legend(legend);
            } },
        { "panel labels, the widest values and the clock",
            [] {
                draw_panel_labels();
                draw_panel_values(YELLOW);
                draw_clock(YELLOW);
            } },
        { "the alarm indicator under a full list",
            [] {
                draw_satellite_list();
                draw_alarm_indicator();
            } },
        { "the world grid and its labels",
            [] {
                // The bounds come first, then the scale, then the grid that is drawn with them.
                set_world_bounds();
                compute_map_scale();
                draw_graticule(WORLD_GRATICULE.line_step, WORLD_GRATICULE.dot_step,
                    WORLD_GRATICULE.label_every);
            } },
        { "zoom grids, near the date line and the poles",
            [] {
                // The centres lie within a degree of the date line on either side, at high
                // latitudes both south and north, at the origin and at a fractional position.
                for (const auto& [lat, lon] :
                    std::array<std::pair<double, double>, 4> { { { -80.0, -179.0 }, { 85.0, 179.5 },
                        { 0.0, 0.0 }, { -45.5, -100.25 } } }) {
                    set_zoom_bounds(lat, lon);
                    draw_graticule(ZOOM_GRATICULE.line_step, ZOOM_GRATICULE.dot_step,
                        ZOOM_GRATICULE.label_every);
                }
            } },
        { "the help screen (shown at 640x480 only)",
            [] {
                // The last row is 479 in full mode and 349 in two-page mode, so at 640x350 nothing
                // is drawn and the count is 0.
                if (getmaxy() > 400)
                    draw_help_screen();
            } },
    } };
    for (const GraphicsMode mode : { GraphicsMode::FULL, GraphicsMode::TWO_PAGE }) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.why)
                + (mode == GraphicsMode::FULL ? " at 640x480" : " at 640x350"));
            // The start comes before the fill, so the widest values are in place for the drawing
            // whatever the start leaves in the shared state.
            start_tracking_screen(mode);
            fill_widest_values();
            EXPECT_EQ(drawn_off_screen(screen.draw), 0);
        }
    }
}

} // namespace
