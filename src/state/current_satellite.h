#pragma once
// The satellite the per-satellite routines work on: its working copy of the elements, its
// propagation into the shared look angles, and the in-range test.

#include "orbit/element_set.h"
#include "orbit/propagation.h"

#include <cstdint>

// Written on standard error the first time the model refuses a satellite's element set: the
// mean motion names the satellite itself; the model's other diagnostics follow a line that does.
inline constexpr const char* MEAN_MOTION_MESSAGE
    = "Satellite %d (%s): mean motion %f revolutions per day is not positive; "
      "its position is not computed.\n";
inline constexpr const char* SGP4_REFUSED_MESSAGE
    = "Satellite %d (%s): SGP4 gives no position (%s); it keeps its last values.\n";
inline constexpr const char* DAMAGED_SET_MESSAGE
    = "Satellite %d (%s): its element set gives no position; its position is not computed.\n";

inline constexpr double IN_RANGE_MIN_ELEVATION = -2.0; // degrees
inline constexpr double IN_RANGE_MIN_INCLINATION = 60.0; // degrees

// The one working copy.
ElementSet& current_elements();

// Copies satellite i's elements (1..MAX_SATELLITES) into the current elements; the caller sets
// the satellite table's current to i.
void load_current_elements(int satellite);

// Propagates the current elements to now_utc as satellite `current`. Done: the sub-satellite
// point goes into the look angles' latitude and longitude; when current equals selected the
// look angles from the ground station as it is now go in too, and into that satellite's
// last_elevation and fix. Refused: nothing is written but the satellite's fix, and a damaged
// element set is reported once on standard error. Returns the propagation's status.
std::int16_t propagate_current();

// The terms of satellite i's element set (1..MAX_SATELLITES) under the run's model, and of the
// station, as propagate_current keeps them: computed again only when the values they came from
// change. For a routine that propagates a satellite other than the current one.
const OrbitTerms& satellite_orbit_terms(int satellite);
const StationTerms& kept_station_terms();

// Lets every satellite be reported again (the element file was loaded again).
void forget_propagation_reports();

// Last elevation above -2 degrees and inclination above 60 degrees, both strictly.
bool is_in_range(int satellite);
