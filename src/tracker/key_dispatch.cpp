#include "tracker/key_dispatch.h"

#include "globe/globe_modes.h"
#include "map/map_window.h"
#include "map/satellite_view.h"
#include "map/scan.h"
#include "map/zoom_view.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "predict/prediction_commands.h"
#include "predict/time_stepping.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "state/satellite_selection.h"
#include "state/shared_state.h"
#include "station/station_control.h"
#include "tracker/setup_commands.h"
#include "tracker/tracking_screen.h"

#include <cstdint>

namespace {

// Dispatch looks at the byte alone: a function or cursor key's scan code arrives after its zero
// byte and is dispatched on its own, so the printable character with the same code acts the
// same (for example "P" is Down and "O" is End).
constexpr int KEY_F1 = platform::SCAN_F1; // byte 59, ";"
constexpr int KEY_F2 = platform::SCAN_F1 + 1; // byte 60, "<"
constexpr int KEY_F3 = platform::SCAN_F1 + 2; // byte 61, "="
constexpr int KEY_F4 = platform::SCAN_F1 + 3; // byte 62, ">"
constexpr int KEY_F5 = platform::SCAN_F5; // byte 63, "?"
constexpr int KEY_F6 = platform::SCAN_F6; // byte 64, "@"
constexpr int KEY_F8 = platform::SCAN_F1 + 7; // byte 66, "B"
constexpr int KEY_F9 = platform::SCAN_F1 + 8; // byte 67, "C"
constexpr int KEY_F10 = platform::SCAN_F1 + 9; // byte 68, "D"
constexpr int KEY_UP = platform::SCAN_UP; // byte 72, "H"
constexpr int KEY_END = platform::SCAN_END; // byte 79, "O"
constexpr int KEY_DOWN = platform::SCAN_DOWN; // byte 80, "P"
constexpr int KEY_SHIFT_F2 = platform::SCAN_SHIFT_F1 + 1; // byte 85, "U"
constexpr int KEY_SHIFT_F3 = platform::SCAN_SHIFT_F1 + 2; // byte 86, "V"
constexpr int KEY_SHIFT_F4 = platform::SCAN_SHIFT_F1 + 3; // byte 87, "W"
constexpr int KEY_SHIFT_F5 = platform::SCAN_SHIFT_F1 + 4; // byte 88, "X"
constexpr int KEY_CTRL_F4 = platform::SCAN_CTRL_F1 + 3; // byte 97, "a"

void show_help()
{
    state().display_mode = DisplayMode::MODE_TRACKING;
    cleardevice();
    draw_help_screen();
    getch();
    rebuild_tracking_screen(GraphicsRestart::NO);
}

void switch_menu_page()
{
    RunFlags& flags = state().flags;
    if (flags.menu_page == MenuMode::LEGEND_MAIN) {
        draw_menu_bar(MenuMode::LEGEND_SECOND_MENU);
        flags.menu_page = MenuMode::LEGEND_SECOND_MENU;
    } else {
        draw_menu_bar(MenuMode::LEGEND_MAIN);
        flags.menu_page = MenuMode::LEGEND_MAIN;
    }
}

enum class Step { PREVIOUS, NEXT };

void move_selection(Step step)
{
    SatelliteTable& table = state().satellites;
    erase_position_ticks();
    if (step == Step::PREVIOUS) {
        --table.selected;
        if (table.selected < 1)
            table.selected = table.count;
    } else {
        select_next_satellite();
    }
    restart_track(table.selected);
    draw_satellite_list();
}

// The keys that act on a satellite; with none loaded they do nothing.
bool acts_on_a_satellite(int key)
{
    switch (key) {
    case KEY_F2:
    case KEY_F3:
    case KEY_F4:
    case KEY_F5:
    case KEY_UP:
    case KEY_DOWN:
    case KEY_SHIFT_F3:
    case KEY_SHIFT_F4:
        return true;
    default:
        return false;
    }
}

// The keys whose screens follow no satellite: predictions, time stepping, the set-up dialogues.
bool leaves_the_satellite(int key)
{
    switch (key) {
    case KEY_F4:
    case KEY_SHIFT_F4:
    case KEY_CTRL_F4:
    case KEY_F8:
    case KEY_F9:
        return true;
    default:
        return false;
    }
}

} // namespace

void dispatch_key(int key)
{
    if (state().satellites.count == 0 && acts_on_a_satellite(key))
        return;
    if (leaves_the_satellite(key))
        park_station_devices();
    switch (key) {
    case KEY_F1:
        show_help();
        break;
    case KEY_F5:
        toggle_scan();
        break;
    case KEY_F8:
        run_station_set_up();
        break;
    case KEY_F9:
        run_element_update_and_reload();
        break;
    case KEY_F10:
        switch_menu_page();
        break;
    case KEY_UP:
        move_selection(Step::PREVIOUS);
        break;
    case KEY_DOWN:
        move_selection(Step::NEXT);
        break;
    case KEY_END:
        state().display_mode = DisplayMode::MODE_EXIT;
        break;
    case KEY_SHIFT_F2:
        reset_world_view();
        break;
    case KEY_SHIFT_F5:
        toggle_alarm();
        break;
    case KEY_F2:
        run_zoom_view();
        break;
    case KEY_F6:
        print_tracking_screen();
        break;
    // It returns with satellite 1 selected, legend 1 and the world map back.
    case KEY_CTRL_F4:
        run_time_stepping();
        break;
    case KEY_F3:
        run_globe_view();
        break;
    case KEY_SHIFT_F3:
        run_globe_animation();
        break;
    case KEY_F4:
        run_orbit_preview();
        break;
    case KEY_SHIFT_F4:
        run_acquisition_windows();
        break;
    default:
        break;
    }
}
