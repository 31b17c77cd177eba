#include "predict/time_stepping.h"

#include "map/map_window.h"
#include "map/satellite_view.h"
#include "platform/base/formatted_text.h"
#include "platform/base/units.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/pacing.h"
#include "predict/prediction_run.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"
#include "state/time_base.h"

#include <cstdlib>
#include <string>

namespace {

constexpr std::int16_t SHOW_COLOR = YELLOW;
constexpr std::int16_t ERASE_COLOR = BLACK;
constexpr std::int16_t INDICATOR_COLOR = LIGHTGREEN;
constexpr int INDICATOR_TEXT_SIZE = 5;
constexpr int STEPPING_FILL_COLOR = BLACK; // whichever satellite is selected
constexpr int STEPPING_NUMBER_COLOR = YELLOW;
using platform::SECONDS_PER_MINUTE;
constexpr int STEP_LIMIT_S = STEP_LIMIT_MIN * SECONDS_PER_MINUTE;
// Each satellite's values stay this long in the panel while show positions cycles through them.
constexpr std::int64_t SHOWN_POSITION_MS = STEPPING_CYCLE_MS;

constexpr int KEY_PLUS = '+';
constexpr int KEY_MINUS = '-';
constexpr int KEY_FIRST_DIGIT = '0';
constexpr int KEY_LAST_DIGIT = '9';
constexpr int KEY_SHOW_POSITIONS = platform::SCAN_F5;

// The mode's own values, kept while it runs.
struct SteppingRun {
    std::int16_t step_seconds = 0; // added to now at every stepping cycle, a multiple of 60
    std::int16_t show_index = 0; // the satellite show positions reached last
    std::int64_t cycle_end_ms = 0; // when the stepping cycle under way takes its markers away
};

SteppingRun& stepping()
{
    static SteppingRun run;
    return run;
}

enum class Cycle { GO_ON, LEAVE };

void remove_every_marker()
{
    for_each_satellite([](std::int16_t) { restore_marker_background(); });
}

// A change that would carry the step outside 16 bits' worth of whole minutes leaves it as it
// is; the indicator then still shows the step in force.
void change_step(int change_s)
{
    SteppingRun& run = stepping();
    show_step_indicator(ERASE_COLOR);
    const int stepped = run.step_seconds + change_s;
    if (std::abs(stepped) <= STEP_LIMIT_S)
        run.step_seconds = static_cast<std::int16_t>(stepped);
    show_step_indicator(INDICATOR_COLOR);
}

void compute_current(std::int16_t satellite)
{
    SatelliteTable& table = state().satellites;
    table.current = satellite;
    load_current_elements(satellite);
    plot_satellite(PlotDraw::NOTHING);
}

void show_panel_values(std::int16_t color)
{
    set_text_color(color);
    draw_panel_values(color);
}

void enter()
{
    SharedState& s = state();
    SteppingRun& run = stepping();
    s.display_mode = DisplayMode::MODE_PREVIEW;
    erase_position_ticks();
    run.step_seconds = 0;
    run.show_index = 0;
    read_clock();
    s.preview_track.step_count = 0;
    draw_legend(MenuMode::LEGEND_TIME_STEPPING);
    show_step_indicator(INDICATOR_COLOR);
}

void leave()
{
    SatelliteTable& table = state().satellites;
    show_step_indicator(ERASE_COLOR);
    table.current = 1;
    table.selected = 1;
    // The cycles and show positions moved the selection without the list: it shows satellite 1
    // again, as the panel and the filled marker will.
    draw_satellite_list();
    draw_legend(MenuMode::LEGEND_MAIN);
    reset_world_view();
}

// Holds the picture with the markers and satellite 1's values until two bytes have come; the
// first is dropped, the second is returned to be tested as the cycle's byte.
int pause_stepping()
{
    SatelliteTable& table = state().satellites;
    const bool any_satellite = table.count > 0;
    draw_clock(SHOW_COLOR);
    if (any_satellite) {
        draw_panel_values(ERASE_COLOR);
        table.selected = 1;
        compute_current(1);
        show_panel_values(SHOW_COLOR);
        for_each_satellite([](std::int16_t) {
            save_marker_background();
            draw_marker();
        });
    }
    getch();
    if (any_satellite)
        show_panel_values(ERASE_COLOR);
    const int key = getch();
    remove_every_marker();
    draw_clock(ERASE_COLOR);
    clear_value_row();
    return key;
}

// Cycles the panel through the satellites until a key comes, then holds the one reached until
// Esc. The step is 0 afterwards. With no satellite there is nothing to show.
void show_positions()
{
    SatelliteTable& table = state().satellites;
    SteppingRun& run = stepping();
    if (table.count == 0)
        return;
    show_step_indicator(ERASE_COLOR);
    run.step_seconds = 0;
    show_step_indicator(INDICATOR_COLOR);
    table.selected = run.show_index;
    draw_satellite_list();
    for_each_satellite([](std::int16_t) {
        save_marker_background();
        draw_marker();
    });
    while (kbhit() == 0) {
        ++run.show_index;
        if (run.show_index > table.count)
            run.show_index = 1;
        table.selected = run.show_index;
        draw_satellite_list();
        compute_current(run.show_index);
        show_panel_values(SHOW_COLOR);
        platform::wait_until_ms(platform::pacing_now_ms() + SHOWN_POSITION_MS);
        show_panel_values(ERASE_COLOR);
    }
    show_panel_values(SHOW_COLOR);
    while (getch() != platform::KEY_ESC) { }
    show_panel_values(ERASE_COLOR);
    remove_every_marker();
    draw_clock(ERASE_COLOR);
    clear_value_row();
}

// The byte read at the top of a stepping cycle, tested in turn against each key.
Cycle act_on_key(int key)
{
    if (key == platform::KEY_ESC) {
        leave();
        return Cycle::LEAVE;
    }
    if (key == KEY_PLUS)
        change_step(STEP_CHANGE_S);
    if (key == KEY_MINUS)
        change_step(-STEP_CHANGE_S);
    if (key == platform::KEY_SPACE)
        key = pause_stepping();
    if (key >= KEY_FIRST_DIGIT && key <= KEY_LAST_DIGIT)
        change_step((key - KEY_FIRST_DIGIT) * STEP_CHANGE_S);
    if (key == KEY_SHOW_POSITIONS)
        show_positions();
    return Cycle::GO_ON;
}

Cycle run_stepping_cycle()
{
    SharedState& s = state();
    // One byte a cycle: a function key's zero byte is read here, its scan code next time.
    if (kbhit() != 0 && act_on_key(getch()) == Cycle::LEAVE)
        return Cycle::LEAVE;
    count_preview_step();
    stepping().cycle_end_ms = platform::pacing_now_ms() + STEPPING_CYCLE_MS;
    for_each_satellite([&](std::int16_t i) {
        s.satellites.selected = i;
        step_satellite();
    });
    // With no satellite the cycle has nothing to show, but keeps its length.
    if (s.satellites.count == 0)
        platform::wait_until_ms(stepping().cycle_end_ms);
    remove_every_marker();
    return Cycle::GO_ON;
}

} // namespace

void step_satellite()
{
    SharedState& s = state();
    SatelliteTable& table = s.satellites;
    const std::int16_t i = table.current;
    s.display_mode = DisplayMode::MODE_PREVIEW_DONE;
    load_current_elements(i);
    if (i == 1) {
        advance_clock(stepping().step_seconds);
        draw_clock(SHOW_COLOR);
        for_each_satellite([](std::int16_t j) {
            compute_current(j);
            save_marker_background();
        });
        // Black fill and a yellow number for every satellite, the fill from the centre.
        for_each_satellite([](std::int16_t) {
            draw_marker_in({ STEPPING_FILL_COLOR, STEPPING_NUMBER_COLOR, 0, 0 });
        });
        table.current = 1;
    } else {
        plot_satellite(PlotDraw::NOTHING);
    }
    // The marker is taken away where it now stands.
    SatelliteView& view = view_of(table.current);
    view.marker_px = view.px;
    view.marker_py = view.py;
    if (i == table.count) {
        // The markers and the clock stay on show until the cycle's end, or until a key comes.
        platform::wait_until_ms(stepping().cycle_end_ms);
        draw_clock(ERASE_COLOR);
        remove_every_marker();
    }
    s.colors.key_color = BLACK;
    s.colors.label_color = BLACK;
    s.colors.highlight_color = BLACK;
}

void show_step_indicator(std::int16_t color)
{
    setcolor(color);
    settextstyle(SMALL_FONT, HORIZ_DIR, INDICATOR_TEXT_SIZE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    const std::string text
        = platform::formatted_text("%4d min", stepping().step_seconds / SECONDS_PER_MINUTE);
    outtextxy(STEP_INDICATOR_X, STEP_INDICATOR_Y, text.c_str());
}

void run_time_stepping()
{
    enter();
    while (run_stepping_cycle() == Cycle::GO_ON) { }
}
