#pragma once
// The orbit model written out step by step, with no kept terms and no closed forms: the year
// loops and the repeated subtraction of 360 degrees as they stand. The program's propagation must
// give the same bits.

#include "core/records.h"
#include "orbit/propagation.h"

#include <cstdint>
#include <ctime>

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
ReferenceResult reference_propagate(const CurrentElements& elements, const std::tm& now_utc,
    const GroundStation& station, bool selected);
