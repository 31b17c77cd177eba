#pragma once
// Loading the ground station file "nest.dat": five lines, the station's name, latitude,
// longitude, elevation and time-zone setting.

#include "orbit/ground_station.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view STATION_FILE_NAME = "nest.dat";
inline constexpr std::string_view STATION_MISSING_MESSAGE
    = "** Could not open NEST.DAT.  Using default values. **";

// The fourth item sets the time zone only; anything else is left out of the environment.
inline constexpr const char* NOT_A_TZ_SETTING_WARNING
    = "tarvik: nest.dat: \"%s\" is no TZ=... setting; the time zone is left as it was\n";
// A TZ value that the C library could take for a file to read (TZ=/dev/stdin blocks on standard
// input) or that is no time zone at all; the default zone is used instead.
inline constexpr const char* NOT_A_TIME_ZONE_WARNING
    = "tarvik: nest.dat: \"%s\" is neither a POSIX TZ text nor a zone name; using %s\n";
inline constexpr const char* TZ_SETTING_TOO_LONG_WARNING
    = "tarvik: nest.dat: the TZ setting is longer than %zu characters; using %s\n";
// A number of the file outside its range, or no number at all (NaN): that item's default.
inline constexpr const char* STATION_VALUE_WARNING
    = "tarvik: nest.dat: %s \"%s\" is not from %g to %g %s; using %g\n";

inline constexpr std::size_t STATION_NAME_LIMIT_CHARS = 24;
// The whole "TZ=..." item; the longest POSIX rule, with names of the <...> form and every time
// written out, is about 70 characters. A longer setting is refused as a whole.
inline constexpr std::size_t TZ_SETTING_LIMIT_CHARS = 255;

// The ranges of the station's numbers, ends included, and the default used outside them.
struct StationValueRange {
    const char* item; // as the warning names it
    const char* unit;
    float low;
    float high;
    float fallback;
};
inline constexpr StationValueRange LATITUDE_RANGE { "latitude", "degrees", -90.0F, 90.0F,
    DEFAULT_STATION_LATITUDE };
inline constexpr StationValueRange LONGITUDE_RANGE { "longitude", "degrees", -180.0F, 180.0F,
    DEFAULT_STATION_LONGITUDE };
inline constexpr StationValueRange ELEVATION_RANGE { "elevation", "metres", -500.0F, 9000.0F,
    DEFAULT_STATION_ELEVATION_M };

// The items of a station file as the start-up reader takes them: the name line (cut to
// STATION_NAME_LIMIT_CHARS), then the next four items separated by white space, as written.
struct StationFileItems {
    std::string name;
    std::optional<std::string> latitude;
    std::optional<std::string> longitude;
    std::optional<std::string> elevation;
    std::optional<std::string> tz_setting;
};
StationFileItems station_file_items(std::string_view bytes);

// The two ways the program reads the station file's numbers after the name line.
enum class StationFileReader {
    // Start-up's: the latitude, longitude and elevation are the next three items separated by
    // white space, the elevation as written.
    START_UP,
    // The station dialogue's: each is the number at the start of its own line (the second, third
    // and fourth), the elevation in whole metres as station_integer_value reads it once it lies
    // in range as a real number.
    DIALOGUE,
};

// The station file's values as a reader takes them. A number the file does not hold is
// nothing; one outside its range (or NaN) is the range's default, with STATION_VALUE_WARNING
// on standard error (latitude, longitude, elevation in that order).
struct StationFileValues {
    std::string name; // the first line, cut to STATION_NAME_LIMIT_CHARS
    std::optional<float> latitude;
    std::optional<float> longitude;
    std::optional<float> elevation;
    // The fourth item after the name line separated by white space, as written, for either
    // reader.
    std::optional<std::string> tz_setting;
};
StationFileValues station_file_values(std::string_view bytes, StationFileReader reader);

// The one reader of STATION_FILE_NAME: station_file_values of its bytes, nothing when there is no
// such file.
std::optional<StationFileValues> read_station_file(StationFileReader reader);

// Puts the latitude, longitude and elevation the file holds into the station; the others keep
// their values.
void take_station_position(const StationFileValues& values, GroundStation& station);

// True for a fourth item that load_station applies as it stands: "TZ=" and a value
// is_time_zone_value takes, TZ_SETTING_LIMIT_CHARS at most.
bool is_applicable_tz_setting(std::string_view item);

// Fills the ground station from the file: the name from the first line, then the latitude,
// longitude and elevation (strtod) and the TZ setting as the next four items separated by white
// space; an item the file does not hold keeps its value, a number outside its range (or NaN)
// gets STATION_VALUE_WARNING and its default. Without a file: the defaults, with
// STATION_MISSING_MESSAGE written, the name kept. Then applies the TZ setting (tzset): only a
// TZ=... assignment is applied, anything else gets NOT_A_TZ_SETTING_WARNING; a TZ value that
// is_time_zone_value refuses, or a setting longer than TZ_SETTING_LIMIT_CHARS, gets its warning
// and DEFAULT_TZ_SETTING in its place.
void load_station();

// The default latitude, longitude and elevation; the name and TZ setting are left alone.
void use_default_position(GroundStation& station);

// A whole number as atol reads it (text that is no number gives 0), with text beyond the range
// of long giving the nearest long instead of undefined behaviour.
long station_integer_value(const std::string& text);

// A station file's number as strtod reads it (text that is no number gives 0), in single
// precision as the station keeps it.
float station_value(const std::string& text);

// The number of a station file's item when it lies in the range; nothing for one outside it or
// NaN.
std::optional<float> station_value_in_range(
    const std::string& text, const StationValueRange& range);

// station_value_in_range, or the range's default with STATION_VALUE_WARNING on standard error.
float checked_station_value(const std::string& text, const StationValueRange& range);

// True for a TZ value the program applies: a POSIX TZ text (a name of three or more letters or
// <...>, an offset [+-]hh[:mm[:ss]], optionally a daylight-saving name, its offset and the two
// rules ,date[/time],date[/time] with dates Jn, n or Mm.w.d), or a zone name of letters,
// digits, "/", "_", "+" and "-" that does not begin with "/".
bool is_time_zone_value(std::string_view value);
