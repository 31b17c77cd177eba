#pragma once
// Sky plots of passes: a polar chart of the sky over the station with the pass's track, drawn
// on the program's 640x480 screen through the platform's drawing operations and saved as PNG.
//
// The chart has the zenith at its centre and the horizon on a circle of HORIZON_RADIUS_PX, the
// elevation falling linearly outwards; north is up and east to the right, as on a map.

#include "commands/pass_search.h"
#include "orbit/pass_search.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int SKY_CENTRE_X = 320;
inline constexpr int SKY_CENTRE_Y = 258;
inline constexpr int HORIZON_RADIUS_PX = 170;
// Time ticks stand at whole minutes of GMT, every TICK_MINUTES[k] minutes for the first k that
// gives at most MAX_TICKS on the pass.
inline constexpr int MAX_TICKS = 30;
// The track is read from the model every second on passes of up to this many seconds, and this
// many times, evenly spread, on longer ones (the LOS comes on top).
inline constexpr std::int64_t MAX_TRACK_POINTS = 600;

// Written through the program's messages when a plot cannot be saved (the directory or the
// file's path).
inline constexpr const char* SKY_PLOT_DIRECTORY_MESSAGE
    = "tarvik: cannot make the directory %s for the sky plots\n";
inline constexpr const char* SKY_PLOT_FILE_MESSAGE = "tarvik: cannot write the sky plot %s\n";

struct SkyPlot {
    std::string satellite_name;
    std::string station_name;
    Pass pass;
    std::vector<PassPoint> track; // AOS to LOS, in time order
};

struct SkyPoint {
    int x = 0;
    int y = 0;
};

// The screen point of a direction in the sky (rounded to the nearest pixel).
SkyPoint sky_point(double azimuth_deg, double elevation_deg);

// The minutes between two time ticks on a pass from aos_s to los_s.
int tick_minutes(std::int64_t aos_s, std::int64_t los_s);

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

// Clears the screen and draws the plot: the title bar (satellite, date, maximum elevation),
// the AOS, maximum and LOS line, the horizon, the rings at 30 and 60 degrees, N E S W, the
// track with its AOS, maximum and LOS marked and its time ticks, and the station. Graphics must
// be on at 640x480.
void draw_sky_plot(const SkyPlot& plot);

// Starts the headless screen (once), makes the directory when missing and writes the plot of
// every pass into it. A second pass whose file name is taken already gets "-N" (its satellite's
// number) before ".png". False, reported through the program's messages, when the directory or
// a file cannot be made; the other plots are still written.
bool write_sky_plots(const std::vector<SatellitePass>& passes, const std::string& directory);
