#include "setup/station_file.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/text_mode.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "state/station_loading.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Lines other than the name are not limited in length.
constexpr std::size_t WHOLE_LINE = std::numeric_limits<std::size_t>::max();

// The lines after the name, each written as a line end followed by its value.
constexpr const char* LATITUDE_FORMAT = "\n%8.4f";
constexpr const char* LONGITUDE_FORMAT = "\n%8.4f";
constexpr const char* ELEVATION_FORMAT = "\n%8d";
constexpr const char* TZ_SETTING_FORMAT = "\nTZ=xxx%d";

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
    text += platform::formatted_text(LATITUDE_FORMAT, static_cast<double>(latitude));
    text += platform::formatted_text(LONGITUDE_FORMAT, static_cast<double>(longitude));
    text += platform::formatted_text(ELEVATION_FORMAT, elevation_m);
    text += platform::formatted_text(TZ_SETTING_FORMAT, hours_behind_gmt);
    // A nest.dat that is the user's own link to a shared station file keeps pointing to it.
    if (!platform::replace_file(
            STATION_FILE_NAME, platform::dos_text_bytes(text), platform::LinkAtTarget::FOLLOW_OWN))
        write_message(STATION_NOT_SAVED_MESSAGE);
}
