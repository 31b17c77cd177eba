#pragma once
// The seeded variation of a real set that the synthetic catalogues share: its orbit turned to a
// random node, perigee and phase, its inclination and mean motion moved a little.

#include "orbit/element_set.h"

#include <algorithm>
#include <random>

inline constexpr double VARIED_INCLINATION_SPREAD_DEG = 5.0;
inline constexpr double VARIED_MEAN_MOTION_SPREAD = 0.02; // a fraction either way

inline ElementSet varied_orbit(ElementSet s, std::mt19937_64& random)
{
    std::uniform_real_distribution<double> angle(0.0, 360.0);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    s.raan = angle(random);
    s.arg_perigee = angle(random);
    s.mean_anomaly = angle(random);
    s.inclination
        = std::clamp(s.inclination + VARIED_INCLINATION_SPREAD_DEG * spread(random), 0.0, 180.0);
    s.mean_motion *= 1.0 + VARIED_MEAN_MOTION_SPREAD * spread(random);
    return s;
}
