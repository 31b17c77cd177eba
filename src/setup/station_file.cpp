#include "setup/station_file.h"

#include "core/messages.h"
#include "core/shared_state.h"
#include "orbit/text_lines.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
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

float real_value(const std::string& text)
{
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

// atol's value, with out-of-range text giving the nearest long instead of undefined behaviour.
long integer_value(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

bool is_blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The items of non-blank characters of a text, in order.
class Items {
public:
    explicit Items(std::string_view text)
        : text_(text)
    {
    }

    std::optional<std::string> next()
    {
        while (position_ < text_.size() && is_blank(text_[position_]))
            ++position_;
        if (position_ >= text_.size())
            return std::nullopt;
        const std::size_t start = position_;
        while (position_ < text_.size() && !is_blank(text_[position_]))
            ++position_;
        return std::string(text_.substr(start, position_ - start));
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

void set_default_position(GroundStation& station)
{
    station.latitude = DEFAULT_STATION_LATITUDE;
    station.longitude = DEFAULT_STATION_LONGITUDE;
    station.elevation = DEFAULT_STATION_ELEVATION_M;
}

// The original wrote in text mode, which stores every LF as CR LF.
std::string with_crlf_line_ends(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

template <typename Value> std::string formatted(const char* format, Value value)
{
    char buffer[FORMATTED_VALUE_BYTES];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    if (length < 0)
        return {};
    return std::string(buffer, std::min(static_cast<std::size_t>(length), sizeof buffer - 1));
}

} // namespace

void load_station()
{
    GroundStation& station = state().station;
    const auto bytes = platform::read_whole_file(STATION_FILE_NAME);
    if (!bytes) {
        write_message(STATION_MISSING_MESSAGE);
        set_default_position(station);
        station.tz_setting = DEFAULT_TZ_SETTING;
    } else {
        TextLines lines(*bytes);
        station.name = lines.next_line(STATION_NAME_LIMIT_CHARS).value_or("");
        Items items(lines.rest());
        if (const auto item = items.next())
            station.latitude = real_value(*item);
        if (const auto item = items.next())
            station.longitude = real_value(*item);
        if (const auto item = items.next())
            station.elevation = real_value(*item);
        if (const auto item = items.next())
            station.tz_setting = item->substr(0, TZ_SETTING_LIMIT_CHARS);
    }
    platform::apply_tz_setting(station.tz_setting);
}

void load_station_form()
{
    GroundStation& station = state().station;
    StationForm& form = state().station_form;
    const auto bytes = platform::read_whole_file(STATION_FILE_NAME);
    if (!bytes) {
        write_message(STATION_FORM_MISSING_MESSAGE);
        set_default_position(station);
        form.form_hours = DEFAULT_FORM_HOURS;
        return;
    }
    TextLines lines(*bytes);
    form.form_name = lines.next_line(STATION_NAME_LIMIT_CHARS).value_or("");
    if (const auto line = lines.next_line(WHOLE_LINE))
        station.latitude = real_value(*line);
    if (const auto line = lines.next_line(WHOLE_LINE))
        station.longitude = real_value(*line);
    if (const auto line = lines.next_line(WHOLE_LINE))
        station.elevation = static_cast<float>(integer_value(*line));
}

void save_station(
    std::string_view name, float latitude, float longitude, int elevation_m, int hours_behind_gmt)
{
    std::string text(name);
    text += formatted(LATITUDE_FORMAT, static_cast<double>(latitude));
    text += formatted(LONGITUDE_FORMAT, static_cast<double>(longitude));
    text += formatted(ELEVATION_FORMAT, elevation_m);
    text += formatted(TZ_SETTING_FORMAT, hours_behind_gmt);
    if (!platform::replace_file(STATION_FILE_NAME, with_crlf_line_ends(text)))
        write_message(STATION_NOT_SAVED_MESSAGE);
}
