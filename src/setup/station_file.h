#pragma once
// The ground station file "nest.dat".

#include <cstdint>
#include <string_view>

// Fills the ground station from the file (or the defaults) and applies its TZ setting.
void load_station();
// The dialogue's reader: latitude, longitude, elevation and form_name; never the TZ line.
void load_station_form();
// Replaces the file with the five lines of the given values.
void save_station(std::string_view name, float latitude, float longitude, int elevation_m,
    int hours_behind_gmt);
