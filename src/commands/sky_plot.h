#pragma once
// Sky plots of passes: a polar chart of the sky over the station with the pass's track, drawn
// on the program's 640x480 screen through the platform's drawing operations (the PNG files are
// named and written in commands/sky_plot_writing.h).
//
// The chart has the zenith at its centre and the horizon on a circle of HORIZON_RADIUS_PX, the
// elevation falling linearly outwards; north is up and east to the right, as on a map.

#include "orbit/pass_search.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int SKY_CENTRE_X = 320;
inline constexpr int SKY_CENTRE_Y = 258;
inline constexpr int HORIZON_RADIUS_PX = 170;
// Time ticks stand at whole minutes of GMT, every TICK_MINUTES[k] minutes for the first k that
// gives at most MAX_TICKS on the pass.
inline constexpr int MAX_TICKS = 30;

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

// Clears the screen and draws the plot: the title bar (satellite, date, maximum elevation),
// the AOS, maximum and LOS line, the horizon, the rings at 30 and 60 degrees, N E S W, the
// track with its AOS, maximum and LOS marked and its time ticks, and the station. Graphics must
// be on at 640x480.
void draw_sky_plot(const SkyPlot& plot);
