#pragma once
// Passes over the station, step by step: where a pass starts and ends, and the acquisition
// window that outlines it on the map. The rules are the listing's and work on the detector's
// record alone, so they can be followed without a screen.

#include "state/records.h"

#include <array>

inline constexpr double WINDOW_HALF_WIDTH = 20.0; // degrees of longitude on each side
// Pixels: a window whose two ends lie at most this far apart vertically is not drawn.
inline constexpr int WINDOW_MIN_HEIGHT = 3;

// One step of a prediction run as the pass rules see it.
struct PassStep {
    bool placed = false; // the model gave a position for this step
    double elevation_deg = 0.0; // above the station's horizon
    float lat_deg = 0.0F; // the sub-satellite point in the map's single precision
    float lon_deg = 0.0F;
};

// What a step calls for.
struct PassEvents {
    bool in_view = false; // its record line is written
    bool flash = false; // it continues a pass: its time is flashed on the panel
    bool pass_ended = false; // the end test held: the window of the stored corners is due
};

// Follows one step: an in-view step (elevation above 0) starts a pass or continues it and
// becomes the pass's latest point; any other step leaves the pass. The end test holds when the
// previous step's elevation, truncated toward zero, was 0 or more and this one is not above 0,
// so a first step out of view with an elevation in (-1, 0] makes the next step end the pass
// again. A step the model refused is out of view and counts as NO_ELEVATION.
PassEvents track_pass(PassDetector& detector, const PassStep& step);

// The closed outline of the window between the stored pass ends (aos_*, last_*), widened by
// WINDOW_HALF_WIDTH on each side, in screen pixels through the map projection, each coordinate
// truncated toward zero to 16 bits; longitudes are not wrapped, so a window near +-180 degrees
// reaches past the map's edge.
struct WindowOutline {
    std::array<int, 10> points {}; // five (x, y) points, the last one the first again
    // The ends lie more than WINDOW_MIN_HEIGHT pixels apart vertically: the window is drawn.
    bool drawn = false;
};
WindowOutline acquisition_window(const PassDetector& detector, const MapWindow& map);
