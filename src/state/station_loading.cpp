#include "state/station_loading.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/terminal_text.h"
#include "platform/text_mode.h"
#include "state/messages.h"
#include "state/shared_state.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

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

} // namespace

float station_value(const std::string& text)
{
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

void use_default_position(GroundStation& station)
{
    station.latitude = DEFAULT_STATION_LATITUDE;
    station.longitude = DEFAULT_STATION_LONGITUDE;
    station.elevation = DEFAULT_STATION_ELEVATION_M;
}

void load_station()
{
    GroundStation& station = state().station;
    const auto bytes = platform::read_whole_file(STATION_FILE_NAME);
    if (!bytes) {
        write_message(STATION_MISSING_MESSAGE);
        use_default_position(station);
        station.tz_setting = DEFAULT_TZ_SETTING;
    } else {
        platform::TextLines lines(*bytes);
        station.name = lines.next_line(STATION_NAME_LIMIT_CHARS).value_or("");
        Items items(lines.rest());
        if (const auto item = items.next())
            station.latitude = station_value(*item);
        if (const auto item = items.next())
            station.longitude = station_value(*item);
        if (const auto item = items.next())
            station.elevation = station_value(*item);
        if (const auto item = items.next())
            station.tz_setting = item->substr(0, TZ_SETTING_LIMIT_CHARS);
    }
    if (!platform::apply_tz_setting(station.tz_setting) && !station.tz_setting.empty()) {
        std::fprintf(
            stderr, NOT_A_TZ_SETTING_WARNING, platform::terminal_name(station.tz_setting).c_str());
        std::fflush(stderr);
    }
}
