#pragma once
// Scan mode and the in-range alarm.

#include <cstdint>

inline constexpr double IN_RANGE_MIN_ELEVATION = -2.0;   // degrees
inline constexpr double IN_RANGE_MIN_INCLINATION = 60.0;  // degrees

bool is_in_range(int satellite);
void scan_step();
void toggle_scan();
void toggle_alarm();
void draw_alarm_indicator();
void erase_alarm_indicator();
void show_alarm_state(std::int16_t alarm_on);
