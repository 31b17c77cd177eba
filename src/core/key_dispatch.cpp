#include "core/main_loop.h"

#include "core/scan.h"
#include "core/screen_layout.h"
#include "core/shared_state.h"
#include "map/data_panel.h"
#include "map/map_window.h"
#include "map/satellite_view.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

#include <cstdint>

namespace {

// Key bytes: the scan codes of function and cursor keys, which arrive after a zero byte and are
// dispatched on their own, so the printable characters with the same codes act the same.
//                                   byte  character
constexpr int KEY_F1 = 59;        //  59   ;
constexpr int KEY_F2 = 60;        //  60   <
constexpr int KEY_F3 = 61;        //  61   =
constexpr int KEY_F4 = 62;        //  62   >
constexpr int KEY_F5 = 63;        //  63   ?
constexpr int KEY_F6 = 64;        //  64   @
constexpr int KEY_F8 = 66;        //  66   B
constexpr int KEY_F9 = 67;        //  67   C
constexpr int KEY_F10 = 68;       //  68   D
constexpr int KEY_UP = 72;        //  72   H
constexpr int KEY_END = 79;       //  79   O
constexpr int KEY_DOWN = 80;      //  80   P
constexpr int KEY_SHIFT_F2 = 85;  //  85   U
constexpr int KEY_SHIFT_F3 = 86;  //  86   V
constexpr int KEY_SHIFT_F4 = 87;  //  87   W
constexpr int KEY_SHIFT_F5 = 88;  //  88   X
constexpr int KEY_CTRL_F4 = 97;   //  97   a

void show_help()
{
    state().display_mode = MODE_TRACKING;
    cleardevice();
    draw_help_screen();
    getch();
    rebuild_tracking_screen(GraphicsRestart::NO);
}

void switch_menu_page()
{
    RunFlags& flags = state().flags;
    if (flags.menu_page == 1) {
        draw_menu_bar(10);
        flags.menu_page = 10;
    } else {
        draw_menu_bar(1);
        flags.menu_page = 1;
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
        ++table.selected;
        if (table.selected > table.count)
            table.selected = 1;
    }
    table.view[static_cast<std::size_t>(table.selected)].track_started = 0;
    draw_satellite_list();
}

} // namespace

void dispatch_key(int key)
{
    switch (key) {
    case KEY_F1: show_help(); break;
    case KEY_F5: toggle_scan(); break;
    case KEY_F10: switch_menu_page(); break;
    case KEY_UP: move_selection(Step::PREVIOUS); break;
    case KEY_DOWN: move_selection(Step::NEXT); break;
    case KEY_END: state().display_mode = MODE_EXIT; break;
    case KEY_SHIFT_F2: reset_world_view(); break;
    case KEY_SHIFT_F5: toggle_alarm(); break;
    // The zoom, globe, prediction, print, station and element commands come with their own
    // modules; until then their keys do nothing, like any other byte.
    case KEY_F2:
    case KEY_F3:
    case KEY_F4:
    case KEY_F6:
    case KEY_F8:
    case KEY_F9:
    case KEY_SHIFT_F3:
    case KEY_SHIFT_F4:
    case KEY_CTRL_F4:
    default: break;
    }
}
