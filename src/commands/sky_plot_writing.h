#pragma once
// The sky plots as files: each pass's track read from the model, its plot drawn on the headless
// screen (commands/sky_plot.h), named after the satellite and the AOS and saved as PNG.

#include "commands/pass_search.h"
#include "orbit/pass_search.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The track is read from the model every second on passes of up to this many seconds, and this
// many times, evenly spread, on longer ones (the LOS comes on top).
inline constexpr std::int64_t MAX_TRACK_POINTS = 600;

// Written through the program's messages when a plot cannot be saved (the directory or the
// file's path).
inline constexpr const char* SKY_PLOT_DIRECTORY_MESSAGE
    = "tarvik: cannot make the directory %s for the sky plots\n";
inline constexpr const char* SKY_PLOT_FILE_MESSAGE = "tarvik: cannot write the sky plot %s\n";

// The plot's file name: the satellite's name with every character but an ASCII letter, a digit,
// '-' and '_' made '_' ("satellite" for an empty name), then '-', the AOS in compact GMT
// ("20261223T080000Z") and ".png".
std::string sky_plot_file_name(std::string_view satellite_name, std::int64_t aos_s);

// The pass's track as the model gives it, seen from the loaded station: from the AOS every
// ceil(duration / MAX_TRACK_POINTS) seconds (every second on a pass of up to MAX_TRACK_POINTS
// seconds) before the LOS, then the LOS.
std::vector<PassPoint> sky_track(int satellite, const Pass& pass);
// The same for an element set of its own.
std::vector<PassPoint> sky_track(const ElementSet& elements, const Pass& pass);

// Starts the headless screen (once), makes the directory when missing and writes the plot of
// every pass into it. A second pass whose file name is taken already gets "-N" (its satellite's
// number) before ".png". False, reported through the program's messages, when the directory or
// a file cannot be made; the other plots are still written.
bool write_sky_plots(const std::vector<SatellitePass>& passes, const std::string& directory);
