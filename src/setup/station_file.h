#pragma once
// The ground station file "nest.dat": five lines, the station's name, latitude, longitude,
// elevation and time-zone setting.

#include <cstdint>
#include <string_view>

inline constexpr std::string_view STATION_FILE_NAME = "nest.dat";
inline constexpr std::string_view STATION_MISSING_MESSAGE
    = "** Could not open NEST.DAT.  Using default values. **";
inline constexpr std::string_view STATION_FORM_MISSING_MESSAGE
    = "** Could not open nest.dat.  Using default values. **";
inline constexpr std::string_view STATION_NOT_SAVED_MESSAGE
    = "** Could not open NEST.DAT. Not updating file. **";

// The station used when there is no file.
inline constexpr float DEFAULT_STATION_LATITUDE = 42.25F;
inline constexpr float DEFAULT_STATION_LONGITUDE = -83.75F;
inline constexpr float DEFAULT_STATION_ELEVATION_M = 270.0F;
inline constexpr std::string_view DEFAULT_TZ_SETTING = "TZ=EST5EST";
inline constexpr std::int16_t DEFAULT_FORM_HOURS = 5;

inline constexpr std::size_t STATION_NAME_LIMIT_CHARS = 24;
inline constexpr std::size_t TZ_SETTING_LIMIT_CHARS = 15;

// Fills the ground station from the file: the name from the first line, then the latitude,
// longitude and elevation (strtod) and the TZ setting as the next four items separated by white
// space; an item the file does not hold keeps its value. Without a file: the defaults, with
// STATION_MISSING_MESSAGE written, the name kept. Then applies the TZ setting (tzset).
void load_station();

// The dialogue's reader: form_name from the first line, then the latitude and longitude
// (strtod) and the elevation (atol, so 270.9 gives 270) from the next three lines; a line the
// file does not hold keeps its value. Never reads the TZ line. Without a file: the defaults and
// form_hours 5, with STATION_FORM_MISSING_MESSAGE written, form_name kept.
void load_station_form();

// Replaces the file with the name, "\n%8.4f" latitude, "\n%8.4f" longitude, "\n%8d" elevation
// and "\nTZ=xxx%d" hours, every line end stored as CR LF and no line end after the last line.
// When the file cannot be written it stays as it was and STATION_NOT_SAVED_MESSAGE is written.
void save_station(
    std::string_view name, float latitude, float longitude, int elevation_m, int hours_behind_gmt);
