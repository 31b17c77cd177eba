#pragma once
// Time stepping (Ctrl-F4): the clock moves forwards or backwards in steps of whole minutes, and
// every satellite's marker and the clock flash at each new instant. "+" and "-" change the step
// by a minute, a digit adds its value in minutes, space pauses, F5 (its scan code "?") shows
// each satellite's values in the panel, Esc leaves.

#include <cstdint>

// The change "+" and "-" make to the step, and a digit's unit, in seconds.
inline constexpr std::int16_t STEP_CHANGE_S = 60;
// The step is a signed 16-bit count of seconds: a key that would carry it past this many
// minutes either way leaves it as it is.
inline constexpr int STEP_LIMIT_MIN = 546;
// Each stepping cycle lasts this long: the markers and the clock stay on show for it.
inline constexpr std::int64_t STEPPING_CYCLE_MS = 250;
// Where the step indicator stands on the menu bar.
inline constexpr int STEP_INDICATOR_X = 575;
inline constexpr int STEP_INDICATOR_Y = 5;

// Runs the mode until Esc is read at the top of a stepping cycle. On return satellite 1 is
// selected, legend 1 is shown and the world map is back; now keeps the stepped instant until the
// next tracking cycle reads the clock, and DisplayMode stays MODE_PREVIEW_DONE.
void run_time_stepping();

// Satellite current's part of a stepping cycle. Satellite 1 moves the clock by the step, draws
// the clock and every satellite's stepping marker; the last satellite waits for the end of the
// cycle (or a key) and takes them away. Leaves the three legend colours 0.
void step_satellite();

// The step in minutes ("%4d min") at the indicator's place in the colour: 10 shows it, 0 erases
// it. Small font size 5, left/top justification left in force.
void show_step_indicator(std::int16_t color);
