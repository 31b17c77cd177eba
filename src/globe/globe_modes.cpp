#include "globe/globe_modes.h"

#include "globe/globe_drawing.h"
#include "globe/globe_projection.h"
#include "map/map_window.h"
#include "map/satellite_view.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/pacing.h"
#include "print/screen_dump.h"
#include "screen/alarm_indicator.h"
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

constexpr std::int16_t VALUES_COLOR = YELLOW;
constexpr int NO_PENDING_KEY = -1; // no key byte is a negative number

enum class Frame { GO_ON, LEAVE };

// After a propagation of satellite current: the sub-satellite point the globe centres on. A
// refused satellite keeps its own last position (the middle of the map before it has one),
// never the point another satellite left behind.
void keep_own_position_if_refused()
{
    SharedState& s = state();
    const auto i = static_cast<std::size_t>(s.satellites.current);
    if (!s.satellites.fix[i].refused)
        return;
    s.last_sub_lat = s.satellites.view[i].lat;
    s.last_sub_lon = s.satellites.view[i].lon;
}

// The clock read and satellite current propagated for it, its point kept for the next frame.
void propagate_for_next_frame()
{
    SharedState& s = state();
    read_clock();
    if (propagate_current() == PROPAGATION_DONE) {
        s.last_sub_lat = static_cast<float>(s.look_angles.latitude);
        s.last_sub_lon = static_cast<float>(s.look_angles.longitude);
    }
    keep_own_position_if_refused();
}

void leave_globe_view()
{
    SharedState& s = state();
    init_graphics(GraphicsMode::FULL);
    draw_title();
    draw_legend(MenuMode::LEGEND_MAIN);
    draw_satellite_list();
    reset_world_view();
    if (s.flags.scan_on) {
        clear_value_row();
        draw_alarm_indicator();
        s.satellites.current = 1;
        s.satellites.selected = 1;
        draw_satellite_list();
    }
}

class GlobeViewLoop {
public:
    GlobeViewLoop()
    {
        SharedState& s = state();
        init_graphics(GraphicsMode::TWO_PAGE);
        s.coastlines.active_coastline = s.coastlines.world_coastline;
        globe_view().view_height = GLOBE_ALTITUDE;
        s.display_mode = DisplayMode::MODE_GLOBE;
        s.satellites.current = s.satellites.selected;
        read_clock();
        load_current_elements(s.satellites.current);
    }

    Frame run_frame()
    {
        SharedState& s = state();
        const std::int64_t started_ms = platform::pacing_now_ms();
        ++frame_;
        if (kbhit() != 0) {
            pending_ = getch();
            if (pending_ == platform::KEY_ESC)
                return Frame::LEAVE;
        }
        setactivepage(page_);
        clearviewport();
        draw_title();
        draw_legend(MenuMode::LEGEND_GLOBE);
        draw_panel_labels();
        plot_satellite(PlotDraw::NOTHING);
        keep_own_position_if_refused();
        draw_clock(VALUES_COLOR);
        draw_panel_values(VALUES_COLOR);
        steer_station_devices();
        draw_station_status();
        setup_globe();
        if (act_on(draw_globe_grid()) == Frame::LEAVE)
            return Frame::LEAVE;
        if (act_on(draw_globe_coastlines()) == Frame::LEAVE)
            return Frame::LEAVE;
        if (preview_is_of_current())
            draw_globe_preview();
        draw_globe_marker();
        setvisualpage(page_);
        page_ = 1 - page_;
        if (s.flags.scan_on) {
            select_next_satellite();
            s.satellites.current = s.satellites.selected;
            draw_alarm_indicator();
        }
        load_current_elements(s.satellites.selected);
        propagate_for_next_frame();
        // Read at the top of the frame: the page just shown is the active one still.
        if (pending_ == platform::SCAN_F6) {
            dump_screen();
            pending_ = NO_PENDING_KEY;
        }
        platform::wait_until_ms(started_ms + GLOBE_FRAME_MS);
        return Frame::GO_ON;
    }

private:
    Frame act_on(GlobeKey key)
    {
        if (key == GLOBE_KEY_EXIT)
            return Frame::LEAVE;
        if (key == GLOBE_KEY_PRINT)
            print_page_on_display();
        return Frame::GO_ON;
    }

    // The first frame is drawn on the page on display; later ones on the hidden page, so the
    // last complete frame is printed.
    void print_page_on_display() const
    {
        if (frame_ == 1) {
            dump_screen();
            return;
        }
        setactivepage(1 - page_);
        dump_screen();
        setactivepage(page_);
    }

    int page_ = 0;
    long frame_ = 0;
    int pending_ = NO_PENDING_KEY;
};

} // namespace

void run_globe_view()
{
    GlobeViewLoop loop;
    while (loop.run_frame() == Frame::GO_ON) { }
    leave_globe_view();
}

void run_globe_animation()
{
    SharedState& s = state();
    s.coastlines.active_coastline = s.coastlines.world_coastline;
    globe_view().view_height = GLOBE_ALTITUDE;
    s.display_mode = DisplayMode::MODE_GLOBE;
    // The one-page mode has no page 1: the animation draws on its only page.
    const bool two_pages = s.screen.graphics_mode == VGAMED;
    int page = two_pages ? 1 : 0;
    while (kbhit() == 0) {
        const std::int64_t started_ms = platform::pacing_now_ms();
        setactivepage(page);
        clearviewport();
        setup_globe();
        // A key read inside the pass only cuts this frame's grid short.
        draw_globe_grid();
        setvisualpage(page);
        if (two_pages)
            page = 1 - page;
        propagate_for_next_frame();
        platform::wait_until_ms(started_ms + GLOBE_FRAME_MS);
    }
    // The tracking cycles that follow would draw their markers over the disk, and a later
    // Shift-F2 would redraw the map inside the animation's viewport: the tracking screen comes
    // back first, as after F3, and the waiting key then acts on it.
    leave_globe_view();
}
