#pragma once
// The ground station the look angles are computed from, and the station used when there is no
// station file.

#include <string>
#include <string_view>

inline constexpr float DEFAULT_STATION_LATITUDE = 42.25F; // degrees, north positive
inline constexpr float DEFAULT_STATION_LONGITUDE = -83.75F; // degrees, east positive
inline constexpr float DEFAULT_STATION_ELEVATION_M = 270.0F;
inline constexpr std::string_view DEFAULT_TZ_SETTING = "TZ=EST5EST";

struct GroundStation {
    std::string name; // at most 24 characters
    float latitude = DEFAULT_STATION_LATITUDE; // degrees, geodetic, north positive
    float longitude = DEFAULT_STATION_LONGITUDE; // degrees, east positive
    float elevation = DEFAULT_STATION_ELEVATION_M; // metres above mean sea level
    std::string tz_setting; // "TZ=..." assignment, at most 255 characters
};
