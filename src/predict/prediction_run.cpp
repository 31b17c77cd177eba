#include "predict/prediction_run.h"

#include "map/satellite_view.h"
#include "platform/base/formatted_text.h"
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/input/clock.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/pacing.h"
#include "predict/pass_detector.h"
#include "predict/pass_file.h"
#include "predict/pass_listing.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "state/current_satellite.h"
#include "state/messages.h"
#include "state/pass_file_name.h"
#include "state/satellite_selection.h"
#include "state/shared_state.h"
#include "state/time_base.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr std::int16_t SHOW_COLOR = YELLOW;
constexpr std::int16_t ERASE_COLOR = BLACK;
constexpr std::int16_t RUN_KEY_COLOR = LIGHTRED;
constexpr std::int16_t RUN_LABEL_COLOR = LIGHTCYAN;
constexpr std::int16_t RUN_HIGHLIGHT_COLOR = LIGHTGREEN;

// The step time flashed while a pass goes on, on the panel's station row.
constexpr const char* FLASH_LABEL = "LOS:";
constexpr int FLASH_LABEL_COLOR = LIGHTGREEN;
constexpr int FLASH_TIME_COLOR = LIGHTCYAN;
constexpr int FLASH_LABEL_DX = -35; // from the middle of the screen
constexpr int FLASH_TEXT_SIZE = 5;
constexpr unsigned FLASH_SHOWN_MS = 100;
// A step the model refuses draws, lists and flashes nothing; it lasts as long as a made step
// that flashes its time, so that a run left going until Esc neither spins a core nor races
// the clock through years of steps.
constexpr std::int64_t REFUSED_STEP_MS = FLASH_SHOWN_MS;

struct Run {
    PredictMode mode = PredictMode::PREDICT_WINDOWS;
    bool stop = false;
    // The orbit number the F4 run counts from: the selected satellite's own, as last
    // computed; when it has none yet, that of the run's first computed step.
    std::optional<double> start_orbit;
};

std::size_t selected_slot()
{
    return static_cast<std::size_t>(state().satellites.selected);
}

void show_clock_and_values()
{
    draw_clock(SHOW_COLOR);
    draw_panel_values(SHOW_COLOR);
}

// The key poll of a step: Esc stops the run once this step is made; space pauses.
void poll_keys(Run& run)
{
    if (kbhit() == 0)
        return;
    const int key = getch();
    if (key == platform::KEY_ESC) {
        run.stop = true;
    } else if (key == platform::KEY_SPACE) {
        show_clock_and_values();
        getch(); // the key that ends the pause, whatever it is
        draw_clock(ERASE_COLOR);
        clear_value_row();
    }
}

// F4's point of the step: the satellite's own position (its last one when the model refused
// this step); steps beyond the arrays keep no point.
void keep_preview_point()
{
    SharedState& s = state();
    PreviewTrack& track = s.preview_track;
    const SatelliteView& view = s.satellites.view[selected_slot()];
    if (track.step_count < 1 || track.step_count >= PREVIEW_CAPACITY)
        return;
    const auto slot = static_cast<std::size_t>(track.step_count);
    track.point_lat[slot] = view.lat;
    track.point_lon[slot] = view.lon;
}

// F4 stops at the first step whose orbit number exceeds the start's by more than
// PREVIEW_ORBITS; a satellite the model refuses keeps its number and runs until Esc.
void check_orbits_done(Run& run)
{
    const SatelliteFix& fix = state().satellites.fix[selected_slot()];
    if (fix.refused || !fix.has_look)
        return;
    if (!run.start_orbit) {
        run.start_orbit = fix.look.orbit_number;
        return;
    }
    if (fix.look.orbit_number - *run.start_orbit > PREVIEW_ORBITS)
        run.stop = true;
}

void make_step(Run& run)
{
    SharedState& s = state();
    poll_keys(run);
    count_preview_step();
    advance_clock(PREDICT_STEP_SECONDS);
    if (run.mode == PredictMode::PREDICT_PREVIEW) {
        show_clock_and_values();
        set_text_color(SHOW_COLOR);
    }
    load_current_elements(s.satellites.selected);
    s.satellites.current = s.satellites.selected;
    plot_satellite(run.mode == PredictMode::PREDICT_PREVIEW ? PlotDraw::TRACK : PlotDraw::NOTHING);
    if (s.satellites.fix[selected_slot()].refused)
        platform::wait_until_ms(platform::pacing_now_ms() + REFUSED_STEP_MS);
    if (pass_file().file_ok)
        record_pass_step();
    if (run.mode == PredictMode::PREDICT_PREVIEW) {
        draw_clock(ERASE_COLOR);
        clear_value_row();
        erase_position_ticks();
        keep_preview_point();
        check_orbits_done(run);
    }
}

void open_listing()
{
    const SharedState& s = state();
    const std::string name = pass_file_name(s.satellites.elements[selected_slot()].name);
    if (open_pass_file(name))
        return;
    show_message_and_wait(platform::formatted_text(PASS_FILE_OPEN_FAILED, name.c_str()));
}

void end_run()
{
    SharedState& s = state();
    erase_position_ticks();
    restart_track(s.satellites.selected);
    draw_clock(SHOW_COLOR);
    platform::console_write(platform::BEEP);
    draw_clock(ERASE_COLOR);
    draw_legend(MenuMode::LEGEND_MAIN);
    s.display_mode = DisplayMode::MODE_PREVIEW_DONE;
    if (!close_pass_file())
        show_message_and_wait(
            platform::formatted_text(PASS_FILE_WRITE_FAILED, pass_file().pass_file_name.c_str()));
}

void flash_step_time()
{
    const SharedState& s = state();
    const int y = s.map.origin_y + s.map.height + PANEL_STATION_ROW_DY;
    const int x = s.screen.max_x / 2;
    const std::string when = platform::ctime(s.time_base.now);
    settextstyle(SMALL_FONT, HORIZ_DIR, FLASH_TEXT_SIZE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(FLASH_LABEL_COLOR);
    outtextxy(x + FLASH_LABEL_DX, y, FLASH_LABEL);
    setcolor(FLASH_TIME_COLOR);
    outtextxy(x, y, when.c_str());
    delay(FLASH_SHOWN_MS);
    setcolor(ERASE_COLOR);
    outtextxy(x + FLASH_LABEL_DX, y, FLASH_LABEL);
    outtextxy(x, y, when.c_str());
}

void write_record_line()
{
    const SharedState& s = state();
    const SatelliteView& view = s.satellites.view[selected_slot()];
    const LookAngles& look = s.look_angles;
    write_pass_line(pass_record_line(
        { s.time_base.listing_stamp, static_cast<double>(view.lat), static_cast<double>(view.lon),
            look.azimuth, look.elevation, look.range, look.altitude, look.orbit_number })
                        .text());
}

// The window is drawn in the drawing colour the step's plot left: the selected satellite's
// track colour.
void draw_window()
{
    const WindowOutline outline = acquisition_window(state().pass_detector, state().map);
    if (!outline.drawn)
        return;
    platform::console_write(platform::BEEP);
    drawpoly(static_cast<int>(outline.points.size() / 2), outline.points.data());
    write_pass_line(PASS_SEPARATOR);
}

} // namespace

void run_prediction(PredictMode mode)
{
    SharedState& s = state();
    s.pass_detector.in_pass = false;
    s.pass_detector.previous_elevation = NO_ELEVATION;
    s.colors.key_color = RUN_KEY_COLOR;
    s.colors.label_color = RUN_LABEL_COLOR;
    s.colors.highlight_color = RUN_HIGHLIGHT_COLOR;
    draw_menu_bar(MenuMode::LEGEND_PREVIEW);
    s.display_mode = DisplayMode::MODE_PREVIEW;
    s.preview_track.step_count = 0;
    // The run starts from the present; the first step computes the GMT breakdown.
    s.time_base.now = platform::time_now();
    open_listing();

    Run run;
    run.mode = mode;
    const SatelliteFix& fix = s.satellites.fix[selected_slot()];
    if (fix.has_look)
        run.start_orbit = fix.look.orbit_number;
    while (!run.stop)
        make_step(run);
    end_run();
}

void count_preview_step()
{
    std::int16_t& steps = state().preview_track.step_count;
    // A run left going for weeks stops counting at the top instead of wrapping to negative.
    if (steps < std::numeric_limits<std::int16_t>::max())
        ++steps;
}

void record_pass_step()
{
    SharedState& s = state();
    const std::size_t i = selected_slot();
    const SatelliteView& view = s.satellites.view[i];
    const PassStep step { !s.satellites.fix[i].refused, s.look_angles.elevation, view.lat,
        view.lon };
    const PassEvents events = track_pass(s.pass_detector, step);
    if (events.flash)
        flash_step_time();
    if (events.in_view)
        write_record_line();
    if (events.pass_ended)
        draw_window();
}
