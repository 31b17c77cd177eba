/*
 * Brings up the tracking screen, then alternates between dispatching keys and running tracking
 * cycles until the display mode becomes MODE_EXIT. Start-up fills the shared state that the cycles
 * work on: colours, coastline files, satellites, station and clock. Each cycle shows its markers
 * only during its own pause and takes them off again, so a key is dispatched on a screen without
 * them. Shutdown ends the station's threads first, then graphics, then the process.
 */
#include "tracker/main_loop.h"

#include "map/map_window.h"
#include "map/satellite_view.h"
#include "map/scan.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine/machine.h"
#include "print/band_message.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "screen/station_status.h"
#include "state/current_satellite.h"
#include "state/element_loading.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "state/station_loading.h"
#include "state/time_base.h"
#include "station/station_control.h"
#include "tracker/key_dispatch.h"
#include "tracker/tracking_screen.h"

#include <array>
#include <cstdint>

namespace {

constexpr const char* DETAILED_COASTLINE = "MWDB3.ALL";
constexpr const char* COARSE_COASTLINE = "MWDB5.CCI";
constexpr const char* WORLD_DETAILED_OPEN_FAILED = "**  Could not open mwdb3.all **";
constexpr const char* WORLD_COARSE_OPEN_FAILED = "**  Could not open mwdb5.cci **";
constexpr const char* ZOOM_OPEN_FAILED = "** Could not open mwdb3.all **";
constexpr const char* NO_ELEMENT_SETS_MESSAGE
    = "tarvik: tarv.dat holds no element sets: there is no satellite to follow\n";
constexpr const char* FAREWELL = "Terminating   T a r v i k.   Have a nice day!";

// The pause blocks inside the cycle, so a key pressed during it waits up to about a second for its
// dispatch.
constexpr unsigned TRACKING_PAUSE_MS = 1000;
constexpr int NO_BEEPS = 0;

// A failed open is reported and the null is still returned, so start-up goes on and the shared
// state then holds a null file.
std::FILE* open_coastline(const char* name, const char* failure_message)
{
    std::FILE* file = platform::open_for_reading(name);
    if (file == nullptr)
        show_message_and_wait(failure_message);
    return file;
}

} // namespace

void start_up()
{
    SharedState& s = state();
    s.flags.scan_on = false;
    registerbgidriver(BgiDriver::EGAVGA);
    registerfarbgifont(BgiFont::GOTHIC);
    registerfarbgifont(BgiFont::SANS_SERIF);
    registerfarbgifont(BgiFont::TRIPLEX);
    registerfarbgifont(BgiFont::SMALL);
    init_graphics(GraphicsMode::FULL);

    s.colors.key_color = LEGEND_KEY_COLOR;
    s.colors.label_color = LEGEND_LABEL_COLOR;
    s.colors.erase_color = BLACK;
    s.colors.highlight_color = LIGHTGREEN;
    //              category 0      1      2      3       4    5      6     7
    s.colors.coast_color = { BLACK, WHITE, GREEN, YELLOW, RED, WHITE, BLUE, LIGHTBLUE };

    if (s.first_argument == "1")
        s.coastlines.world_coastline
            = open_coastline(DETAILED_COASTLINE, WORLD_DETAILED_OPEN_FAILED);
    else
        s.coastlines.world_coastline = open_coastline(COARSE_COASTLINE, WORLD_COARSE_OPEN_FAILED);
    // With "1" as the first argument both files are MWDB3.ALL, opened twice, so each has its own
    // read position.
    s.coastlines.zoom_coastline = open_coastline(DETAILED_COASTLINE, ZOOM_OPEN_FAILED);

    load_element_file();
    // An empty element file does not end the program; dispatch_key then ignores the keys that act
    // on a satellite.
    if (s.satellites.count == 0) {
        std::fputs(NO_ELEMENT_SETS_MESSAGE, stderr);
        std::fflush(stderr);
    }
    load_station();
    compute_map_scale();
    s.coastlines.active_coastline = s.coastlines.world_coastline;
    prepare_map_background();
    read_clock();
    warn_of_element_age(s.time_base.now);

    draw_panel_labels();
    set_text_color(YELLOW);
    allocate_marker_buffers();

    plot_every_satellite(PlotDraw::NOTHING, true);
    for_each_satellite([](std::int16_t) { save_marker_background(); });
    plot_every_satellite(PlotDraw::TRACK, true);
    for_each_satellite([](std::int16_t) { restore_marker_background(); });
    // The passes above made each satellite current in turn, so the selected one is put back.
    s.satellites.current = s.satellites.selected;
    // Said on the screen too, where a user of the window looks; the tracking starts after it.
    if (const auto message = element_age_band_message(s.time_base.now))
        show_band_message(*message, NO_BEEPS);
}

void run_main_loop()
{
    while (state().display_mode != DisplayMode::MODE_EXIT) {
        // Keys go first: bytes already waiting are dispatched one after another with no cycle
        // between them.
        if (kbhit())
            dispatch_key(getch());
        else
            run_tracking_cycle();
    }
}

void run_tracking_cycle()
{
    read_clock();
    draw_clock(YELLOW);
    draw_panel_values(YELLOW);
    steer_station_devices();
    draw_station_status();
    plot_every_satellite(PlotDraw::TRACK, false);
    // All backgrounds are saved before the first marker is drawn. Saving and drawing one by one
    // would copy a marker into the saved block of a neighbour that overlaps it, and the restore
    // would then leave it on the screen.
    for_each_satellite([](std::int16_t) { save_marker_background(); });
    for_each_satellite([](std::int16_t) { draw_marker(); });
    delay(TRACKING_PAUSE_MS);
    for_each_satellite([](std::int16_t) { restore_marker_background(); });
    draw_clock(BLACK);
    clear_value_row();
    if (state().flags.scan_on)
        scan_step();
}

[[noreturn]] void shut_down()
{
    stop_station_control();
    closegraph();
    platform::console_write(FAREWELL);
    platform::end_program(0);
}
