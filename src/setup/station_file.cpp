#include "setup/station_file.h"

#include "platform/files.h"
#include "platform/text_mode.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "state/station_loading.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Lines other than the name are not limited in length.
constexpr std::size_t WHOLE_LINE = std::numeric_limits<std::size_t>::max();
constexpr std::size_t FORMATTED_VALUE_BYTES = 64;

// The lines after the name, each written as a line end followed by its value.
constexpr const char* LATITUDE_FORMAT = "\n%8.4f";
constexpr const char* LONGITUDE_FORMAT = "\n%8.4f";
constexpr const char* ELEVATION_FORMAT = "\n%8d";
constexpr const char* TZ_SETTING_FORMAT = "\nTZ=xxx%d";

template <typename Value> std::string formatted(const char* format, Value value)
{
    char buffer[FORMATTED_VALUE_BYTES];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    if (length < 0)
        return {};
    return std::string(buffer, std::min(static_cast<std::size_t>(length), sizeof buffer - 1));
}

} // namespace

long station_integer_value(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

void load_station_form()
{
    GroundStation& station = state().station;
    StationForm& form = state().station_form;
    const auto bytes = platform::read_whole_file(STATION_FILE_NAME);
    if (!bytes) {
        write_message(STATION_FORM_MISSING_MESSAGE);
        use_default_position(station);
        form.form_hours = DEFAULT_FORM_HOURS;
        return;
    }
    platform::TextLines lines(*bytes);
    form.form_name = lines.next_line(STATION_NAME_LIMIT_CHARS).value_or("");
    if (const auto line = lines.next_line(WHOLE_LINE))
        station.latitude = station_value(*line);
    if (const auto line = lines.next_line(WHOLE_LINE))
        station.longitude = station_value(*line);
    if (const auto line = lines.next_line(WHOLE_LINE))
        station.elevation = static_cast<float>(station_integer_value(*line));
}

void save_station(
    std::string_view name, float latitude, float longitude, int elevation_m, int hours_behind_gmt)
{
    std::string text(name);
    text += formatted(LATITUDE_FORMAT, static_cast<double>(latitude));
    text += formatted(LONGITUDE_FORMAT, static_cast<double>(longitude));
    text += formatted(ELEVATION_FORMAT, elevation_m);
    text += formatted(TZ_SETTING_FORMAT, hours_behind_gmt);
    if (!platform::replace_file(STATION_FILE_NAME, platform::dos_text_bytes(text)))
        write_message(STATION_NOT_SAVED_MESSAGE);
}
