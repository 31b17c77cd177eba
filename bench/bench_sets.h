#pragma once
// Real element sets for the benchmarks: a low orbit, a Molniya and a geostationary satellite,
// and an instant a day or so after their epochs.

#include "orbit/element_set.h"

#include <cstdint>

// 2018-01-21T00:00:00Z.
inline constexpr std::int64_t SETS_START_S = 1516492800;

// From gpredict's satellite data of January 2018.
inline const ElementSet ISS { .name = "ISS",
    .epoch_year = 18,
    .epoch_day = 20.89808844,
    .inclination = 51.6424,
    .raan = 32.9776,
    .eccentricity = 0.0003646,
    .arg_perigee = 28.7227,
    .mean_anomaly = 39.5332,
    .mean_motion = 15.5419008,
    .revolution = 9561,
    .frequency = 0.0,
    .bstar = 0.38550e-4,
    .catalogue = "25544" };
inline const ElementSet MOLNIYA { .name = "MOLNIYA 1-91",
    .epoch_year = 18,
    .epoch_day = 20.59692113,
    .inclination = 61.9914,
    .raan = 82.2968,
    .eccentricity = 0.7500781,
    .arg_perigee = 275.3765,
    .mean_anomaly = 275.9103,
    .mean_motion = 2.0066983,
    .revolution = 14149,
    .frequency = 0.0,
    .bstar = 0.30675e-3,
    .catalogue = "21706" };
inline const ElementSet GOES_16 { .name = "GOES 16",
    .epoch_year = 18,
    .epoch_day = 19.87773469,
    .inclination = 0.0069,
    .raan = 115.0916,
    .eccentricity = 0.0001074,
    .arg_perigee = 269.6956,
    .mean_anomaly = 335.2025,
    .mean_motion = 1.00271237,
    .revolution = 432,
    .frequency = 0.0,
    .bstar = 0.0,
    .catalogue = "41866" };
