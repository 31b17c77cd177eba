#pragma once
// The program-wide state: exactly one instance of each shared record, set to its initial
// values when the program starts and living until it ends. Every module reads and writes these
// directly; the owner of each field is named in records.h.

#include "platform/graphics/colors.h"
#include "state/records.h"

#include <cstdio>

struct SharedState {
    SatelliteTable satellites;
    TimeBase time_base;
    LookAngles look_angles;
    GroundStation station;
    StationForm station_form;
    DisplayMode display_mode = DisplayMode::MODE_NONE;
    RunFlags flags;
    ScreenSetup screen;
    ColorScheme colors;
    CoastlineFiles coastlines;
    ListBox list_box;
    MapWindow map;
    // Tracks and markers (map/satellite_view).
    std::int16_t track_color = BLACK;
    float last_sub_lat = 0.0F, last_sub_lon = 0.0F;
    std::vector<std::uint8_t> preview_background;
    std::int16_t preview_px = 0, preview_py = 0;
    // Predictions and time stepping (predict/).
    PreviewTrack preview_track;
    PassDetector pass_detector;
    // The first command-line argument, "" when there is none.
    std::string first_argument;
    // The model of the satellites' positions for the whole run (--model).
    OrbitModel orbit_model = OrbitModel::KEPLER;

    SharedState();
};

// The one instance.
SharedState& state();

// Satellite i's tracks, marker and ticks (1..MAX_SATELLITES, asserted).
SatelliteView& view_of(int satellite);

// Puts every record back to its initial values (for tests).
void reset_state();

// Runs an operation for every satellite 1..count with the table's current set to it.
template <typename Operation> void for_each_satellite(Operation operation)
{
    SatelliteTable& table = state().satellites;
    for (std::int16_t i = 1; i <= table.count; ++i) {
        table.current = i;
        operation(i);
    }
}
