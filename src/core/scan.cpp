/*
 * Moves the selection through the satellite table one step at a time, sounds the bell for a
 * satellite in range while the alarm is on, and keeps an indicator of the alarm below the
 * satellite list. The functions work together through the shared state: the selection, the alarm
 * flag and the list box that positions the indicator. Switching the scan also sets or clears the
 * alarm, while switching the alarm leaves the scan as it is.
 */
#include "core/scan.h"

#include "core/screen_layout.h"
#include "core/shared_state.h"
#include "map/data_panel.h"
#include "map/satellite_view.h"
#include "orbit/propagation.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

constexpr int BEEPS_PER_ALARM = 3;
constexpr unsigned BEEP_PAUSE_MS = 500;
constexpr const char* BEL = "\a";
constexpr const char* ALARM_ON_TEXT = "ALARM:  ON";
constexpr const char* ALARM_OFF_TEXT = "ALARM: OFF";
constexpr int INDICATOR_BOX_COLOR = 14;
constexpr int INDICATOR_TEXT_COLOR = 3;
constexpr int INDICATOR_TEXT_SIZE = 5;
constexpr int INDICATOR_TOP_DY = 50; // below the satellite list
constexpr int INDICATOR_BOTTOM_DY = 70;
constexpr int INDICATOR_TEXT_DX = 5;
constexpr int INDICATOR_TEXT_DY = 60;
constexpr int PANEL_SHOW_COLOR = 14;
constexpr int PANEL_ERASE_COLOR = 0;
constexpr MenuMode SCAN_LEGEND = 7;
constexpr MenuMode MAIN_LEGEND = 1;
constexpr std::int16_t LEGEND_KEY_COLOR = 12;
constexpr std::int16_t LEGEND_LABEL_COLOR = 11;

void draw_indicator_box(int color)
{
    const ListBox& box = state().list_box;
    setcolor(color);
    rectangle(box.left, box.bottom + INDICATOR_TOP_DY, box.right, box.bottom + INDICATOR_BOTTOM_DY);
}

void write_indicator_text(int color, const char* text)
{
    const ListBox& box = state().list_box;
    setcolor(color);
    outtextxy(box.left + INDICATOR_TEXT_DX, box.bottom + INDICATOR_TEXT_DY, text);
}

// With vertical centring, text at 60 below the list sits midway between the box edges at 50 and
// 70.
void set_indicator_style()
{
    settextstyle(SMALL_FONT, HORIZ_DIR, INDICATOR_TEXT_SIZE);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
}

void draw_legend(MenuMode legend)
{
    state().colors.key_color = LEGEND_KEY_COLOR;
    state().colors.label_color = LEGEND_LABEL_COLOR;
    draw_menu_bar(legend);
}

void restart_selected_track()
{
    SatelliteTable& satellites = state().satellites;
    satellites.view.at(static_cast<std::size_t>(satellites.selected)).track_started = 0;
}

} // namespace

void scan_step()
{
    SatelliteTable& satellites = state().satellites;
    // Both erasures come before the selection moves, while the shared state still describes the
    // satellite on screen.
    erase_position_ticks();
    draw_panel_values(PANEL_ERASE_COLOR);
    ++satellites.selected;
    // Wraps to slot 1, since slot 0 is never a satellite: with three loaded, the order is 1, 2, 3,
    // 1.
    if (satellites.selected > satellites.count)
        satellites.selected = 1;
    satellites.current = satellites.selected;
    load_current_elements(satellites.selected);
    plot_satellite(0);
    restart_selected_track();
    draw_panel_values(PANEL_SHOW_COLOR);
    draw_satellite_list();
    if (is_in_range(satellites.selected) && state().flags.alarm_on == 1) {
        // The pause follows the last beep too, so an alarm holds up the step for about 1.5
        // seconds.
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
        draw_legend(SCAN_LEGEND);
        s.flags.scan_on = true;
        // Must be set before the indicator is drawn, which reads this flag to choose its text.
        s.flags.alarm_on = 1;
        draw_alarm_indicator();
        clear_value_row();
        return;
    }
    s.flags.alarm_on = 0;
    clear_value_row();
    // Leaving the scan returns to satellite 1, whichever was reached; the track restart below
    // relies on this new selection.
    s.satellites.selected = 1;
    s.satellites.current = 1;
    restart_selected_track();
    draw_satellite_list();
    erase_alarm_indicator();
    s.flags.scan_on = false;
    draw_legend(MAIN_LEGEND);
}

void toggle_alarm()
{
    RunFlags& flags = state().flags;
    flags.alarm_on = flags.alarm_on == 1 ? 0 : 1;
    show_alarm_state(flags.alarm_on);
}

void draw_alarm_indicator()
{
    draw_indicator_box(INDICATOR_BOX_COLOR);
    show_alarm_state(state().flags.alarm_on);
}

void show_alarm_state(std::int16_t alarm_on)
{
    set_indicator_style();
    // Both texts start at the same point, so the opposite one is painted out in colour 0 first;
    // otherwise ON and OFF would overlap.
    write_indicator_text(0, alarm_on == 1 ? ALARM_OFF_TEXT : ALARM_ON_TEXT);
    write_indicator_text(INDICATOR_TEXT_COLOR, alarm_on == 1 ? ALARM_ON_TEXT : ALARM_OFF_TEXT);
}

void erase_alarm_indicator()
{
    draw_indicator_box(0);
    set_indicator_style();
    // Painting out both texts works whatever the alarm flag says; toggle_scan has already cleared
    // it by then.
    write_indicator_text(0, ALARM_ON_TEXT);
    write_indicator_text(0, ALARM_OFF_TEXT);
}
