#pragma once
// Loading the ground station file "nest.dat": five lines, the station's name, latitude,
// longitude, elevation and time-zone setting.

#include "orbit/ground_station.h"

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::string_view STATION_FILE_NAME = "nest.dat";
inline constexpr std::string_view STATION_MISSING_MESSAGE
    = "** Could not open NEST.DAT.  Using default values. **";

// The fourth item sets the time zone only; anything else is left out of the environment.
inline constexpr const char* NOT_A_TZ_SETTING_WARNING
    = "tarvik: nest.dat: \"%s\" is no TZ=... setting; the time zone is left as it was\n";

inline constexpr std::size_t STATION_NAME_LIMIT_CHARS = 24;
inline constexpr std::size_t TZ_SETTING_LIMIT_CHARS = 15;

// Fills the ground station from the file: the name from the first line, then the latitude,
// longitude and elevation (strtod) and the TZ setting as the next four items separated by white
// space; an item the file does not hold keeps its value. Without a file: the defaults, with
// STATION_MISSING_MESSAGE written, the name kept. Then applies the TZ setting (tzset): only a
// TZ=... assignment is applied, anything else gets NOT_A_TZ_SETTING_WARNING.
void load_station();

// The default latitude, longitude and elevation; the name and TZ setting are left alone.
void use_default_position(GroundStation& station);

// A station file's number as strtod reads it (text that is no number gives 0), in single
// precision as the station keeps it.
float station_value(const std::string& text);
