/*
 * Moves the selection on by one satellite per step, refreshing the panel and the list, and
 * switches scanning and its alarm on and off. The functions share the selected and current
 * satellite and the run flags in the shared state. A step beeps only while the alarm flag is set,
 * and both toggles change that flag.
 */
#include "map/scan.h"

#include "map/satellite_view.h"
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "screen/alarm_indicator.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "state/current_satellite.h"
#include "state/satellite_selection.h"
#include "state/shared_state.h"

namespace {

constexpr int BEEPS_PER_ALARM = 3;
constexpr unsigned BEEP_PAUSE_MS = 500;
constexpr const char* BEL = "\a";
constexpr int PANEL_SHOW_COLOR = YELLOW;
constexpr int PANEL_ERASE_COLOR = BLACK;

} // namespace

void scan_step()
{
    SatelliteTable& satellites = state().satellites;
    // Must come before the selection moves, since the ticks are found through the selected
    // satellite's marker place.
    erase_position_ticks();
    draw_panel_values(PANEL_ERASE_COLOR);
    select_next_satellite();
    // plot_satellite works on current, not on selected.
    satellites.current = satellites.selected;
    load_current_elements(satellites.selected);
    plot_satellite(PlotDraw::NOTHING);
    restart_track(state().satellites.selected);
    draw_panel_values(PANEL_SHOW_COLOR);
    draw_satellite_list();
    if (is_in_range(satellites.selected) && state().flags.alarm_on) {
        // Holds the step up for 3 x 500 ms = 1.5 seconds, as a pause follows the last beep too.
        for (int beep = 0; beep < BEEPS_PER_ALARM; ++beep) {
            platform::console_write(BEL);
            delay(BEEP_PAUSE_MS);
        }
    }
}

void toggle_scan()
{
    SharedState& s = state();
    if (!s.flags.scan_on) {
        draw_legend(MenuMode::LEGEND_SCAN);
        s.flags.scan_on = true;
        s.flags.alarm_on = true;
        draw_alarm_indicator();
        clear_value_row();
        return;
    }
    s.flags.alarm_on = false;
    clear_value_row();
    s.satellites.selected = 1;
    s.satellites.current = 1;
    restart_track(state().satellites.selected);
    draw_satellite_list();
    erase_alarm_indicator();
    s.flags.scan_on = false;
    draw_legend(MenuMode::LEGEND_MAIN);
}

void toggle_alarm()
{
    RunFlags& flags = state().flags;
    flags.alarm_on = !flags.alarm_on;
    show_alarm_state(flags.alarm_on);
}
