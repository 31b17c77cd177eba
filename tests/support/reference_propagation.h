#pragma once
// The orbit model written out step by step, with no kept terms and no closed forms: the year
// loops and the repeated subtraction of 360 degrees as they stand. The program's propagation must
// give the same bits.

#include "orbit/element_set.h"
#include "orbit/ground_station.h"
#include "orbit/propagation.h"

#include <cstdint>
#include <ctime>

// Elements in the order the model's formulas take them, for tables of cases.
struct ModelElements {
    std::int32_t revolution = 0;
    std::int16_t epoch_year = 0; // two digits, as in the element file
    double epoch_day = 0.0;
    double inclination = 0.0; // degrees
    double eccentricity = 0.0;
    double mean_anomaly = 0.0; // degrees
    double mean_motion = 0.0; // revolutions per day
    double raan = 0.0; // degrees
    double arg_perigee = 0.0; // degrees

    ElementSet set() const
    {
        ElementSet s;
        s.revolution = revolution;
        s.epoch_year = epoch_year;
        s.epoch_day = epoch_day;
        s.inclination = inclination;
        s.eccentricity = eccentricity;
        s.mean_anomaly = mean_anomaly;
        s.mean_motion = mean_motion;
        s.raan = raan;
        s.arg_perigee = arg_perigee;
        return s;
    }
};

struct ReferenceResult {
    std::int16_t status = PROPAGATION_REFUSED;
    double longitude = 0.0;
    double latitude = 0.0;
    bool look_angles_written = false;
    double azimuth = 0.0;
    double elevation = 0.0;
    double range = 0.0;
    double altitude = 0.0;
    double orbit_number = 0.0;
};

double reference_gmst_year_start(int year);
double reference_days_since_year_start(int epoch_calendar_year, const std::tm& now_utc);

// The propagation of the elements to the instant from the station; look angles only when
// selected.
ReferenceResult reference_propagate(const ModelElements& elements, const std::tm& now_utc,
    const GroundStation& station, bool selected);
