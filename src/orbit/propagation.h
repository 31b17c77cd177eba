#pragma once
// The orbit model: a Keplerian ellipse with secular node and perigee drift, and look angles
// from the ground station.

#include <cstdint>
#include <ctime>

// Copies satellite i's elements into the current elements (the caller sets current to i).
void load_current_elements(int satellite);
// Propagates the current elements to now_utc into the look angles; returns the status
// (0 computed, -1 refused), which callers may ignore.
std::int16_t propagate_current();
