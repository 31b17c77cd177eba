#pragma once
// The station dialogue's side of the ground station file "nest.dat": its loading through the
// one reader (state/station_loading.h) and the writer.

#include <string>
#include <string_view>

inline constexpr std::string_view STATION_FORM_MISSING_MESSAGE
    = "** Could not open nest.dat.  Using default values. **";
inline constexpr std::string_view STATION_NOT_SAVED_MESSAGE
    = "** Could not open NEST.DAT. Not updating file. **";

// The dialogue's loading, through read_station_file with StationFileReader::DIALOGUE:
// form_name from the first line, then the latitude and longitude
// (strtod) and the elevation (atol, so 270.9 gives 270) from the next three lines; a line the
// file does not hold keeps its value, a number out of its range gets its default and a warning
// as at start-up. A time-zone setting that the start-up reader applies goes into
// form_tz_setting as written, its standard time's hours behind GMT into form_hours; without one
// form_hours keeps its value. Without a file: the defaults and form_hours 5, with
// STATION_FORM_MISSING_MESSAGE written, form_name kept.
void load_station_form();

// The time-zone line the writer makes of hours behind GMT: "TZ=xxx%d".
std::string hours_tz_setting(int hours_behind_gmt);

// Replaces the file with the name, "\n%8.4f" latitude, "\n%8.4f" longitude, "\n%8d" elevation
// and a line end and the time-zone setting (hours_tz_setting of the hours, or a setting as
// written), every line end stored as CR LF and no line end after the last line. When the file
// cannot be written it stays as it was and STATION_NOT_SAVED_MESSAGE is written.
void save_station(
    std::string_view name, float latitude, float longitude, int elevation_m, int hours_behind_gmt);
void save_station(std::string_view name, float latitude, float longitude, int elevation_m,
    std::string_view tz_setting);
