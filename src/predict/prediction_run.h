#pragma once
// Prediction runs for the selected satellite: the clock stepped 2 minutes at a time from the
// present, every in-view step listed in the PassFile, and every pass over the station outlined
// on the map as an acquisition window when it ends. F4 also plots the coming orbits and keeps
// their points; Shift-F4 plots nothing and runs until Esc.

#include <cstdint>
#include <string_view>

// The kind of run: F4 also draws each step's track point.
enum class PredictMode : std::int16_t {
    PREDICT_WINDOWS = 0, // Shift-F4
    PREDICT_PREVIEW = 1, // F4
};

inline constexpr std::int16_t PREDICT_STEP_SECONDS = 120;
// F4 stops after the step at which the orbit number exceeds its value at the start by more
// than this: the orbit number is whole, so after 15 revolutions.
inline constexpr double PREVIEW_ORBITS = 14.0;

// Shown when the PassFile cannot be created (printf format, the file name); a key is then
// waited for and the run goes on without a listing or windows.
inline constexpr const char* PASS_FILE_OPEN_FAILED = "**  Could not open %12s **";
// Shown at the run's end when the listing could not be written whole (a full disk, a file-size
// limit); the old file of that name is left as it was and a key is waited for.
inline constexpr const char* PASS_FILE_WRITE_FAILED = "**  Could not write %12s **";

// One run for satellite selected, until Esc (or, for F4, the orbits are done): legend 4, the
// PassFile created, the steps, then a beep and legend 1. DisplayMode is MODE_PREVIEW during the
// run and MODE_PREVIEW_DONE after it; now is left at the last step. The keyboard is polled
// once per step, one byte at a time: Esc stops the run after the step it was read in; space
// pauses until a key (that key, Esc too, only ends the pause).
void run_prediction(PredictMode mode);

// One more step in PreviewTrack's step_count, for a prediction step or a stepping cycle alike;
// at 32,767 it stays there.
void count_preview_step();

// Follows the pass state for the step just computed, whose look angles are in the shared
// state: writes its record line when in view (and from a pass's second step on flashes the
// step time for 100 ms), and when a pass has ended draws its acquisition window with a beep
// and writes the separator line. Called only while the PassFile is open.
void record_pass_step();
