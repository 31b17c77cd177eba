#pragma once
// Scan mode and the in-range alarm.

#include "core/shared_state.h"

#include <cstddef>
#include <cstdint>

inline constexpr double IN_RANGE_MIN_ELEVATION = -2.0; // degrees
inline constexpr double IN_RANGE_MIN_INCLINATION = 60.0; // degrees

// Last elevation above -2 degrees and inclination above 60 degrees, both strictly. Inline so
// that the satellite list (map/) can use it without linking the scan itself.
inline bool is_in_range(int satellite)
{
    const auto i = static_cast<std::size_t>(satellite);
    const SatelliteTable& satellites = state().satellites;
    return satellites.last_elevation.at(i) > IN_RANGE_MIN_ELEVATION
        && satellites.elements.at(i).inclination > IN_RANGE_MIN_INCLINATION;
}
void scan_step();
void toggle_scan();
void toggle_alarm();
void draw_alarm_indicator();
void erase_alarm_indicator();
void show_alarm_state(std::int16_t alarm_on);
