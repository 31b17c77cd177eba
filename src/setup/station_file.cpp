#include "setup/station_file.h"

#include "platform/base/formatted_text.h"
#include "platform/base/text_mode.h"
#include "platform/files/files.h"
#include "platform/input/clock.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "state/station_loading.h"

#include <cstdint>
#include <string>

namespace {

// The lines after the name, each written as a line end followed by its value.
constexpr const char* LATITUDE_FORMAT = "\n%8.4f";
constexpr const char* LONGITUDE_FORMAT = "\n%8.4f";
constexpr const char* ELEVATION_FORMAT = "\n%8d";
constexpr std::string_view LINE_END = "\n";
constexpr const char* TZ_SETTING_FORMAT = "TZ=xxx%d";

} // namespace

void load_station_form()
{
    GroundStation& station = state().station;
    StationForm& form = state().station_form;
    const auto file = read_station_file(StationFileReader::DIALOGUE);
    form.form_tz_setting.clear();
    if (!file) {
        write_message(STATION_FORM_MISSING_MESSAGE);
        use_default_position(station);
        form.form_hours = DEFAULT_FORM_HOURS;
        return;
    }
    form.form_name = file->name;
    take_station_position(*file, station);
    // The time zone as the start-up reader takes it, so that Enter keeps what is in force.
    const auto& tz_setting = file->tz_setting;
    if (!tz_setting || !is_applicable_tz_setting(*tz_setting))
        return;
    const auto hours = platform::standard_hours_behind_gmt(*tz_setting, state().time_base.now);
    if (!hours)
        return;
    form.form_tz_setting = *tz_setting;
    form.form_hours = static_cast<std::int16_t>(*hours);
}

std::string hours_tz_setting(int hours_behind_gmt)
{
    return platform::formatted_text(TZ_SETTING_FORMAT, hours_behind_gmt);
}

void save_station(
    std::string_view name, float latitude, float longitude, int elevation_m, int hours_behind_gmt)
{
    save_station(name, latitude, longitude, elevation_m, hours_tz_setting(hours_behind_gmt));
}

void save_station(std::string_view name, float latitude, float longitude, int elevation_m,
    std::string_view tz_setting)
{
    std::string text(name);
    text += platform::formatted_text(LATITUDE_FORMAT, static_cast<double>(latitude));
    text += platform::formatted_text(LONGITUDE_FORMAT, static_cast<double>(longitude));
    text += platform::formatted_text(ELEVATION_FORMAT, elevation_m);
    text += LINE_END;
    text += tz_setting;
    // A nest.dat that is the user's own link to a shared station file keeps pointing to it.
    if (!platform::replace_file(
            STATION_FILE_NAME, platform::dos_text_bytes(text), platform::LinkAtTarget::FOLLOW_OWN))
        write_message(STATION_NOT_SAVED_MESSAGE);
}
