#include "setup/station_dialog.h"

#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "setup/station_file.h"
#include "state/shared_state.h"
#include "state/station_loading.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// Code page 437's box-drawing characters.
constexpr char TOP_LEFT = '\xD5'; // double across, single down
constexpr char TOP_RIGHT = '\xB8';
constexpr char BOTTOM_LEFT = '\xD4';
constexpr char BOTTOM_RIGHT = '\xBE';
constexpr char DOUBLE_ACROSS = '\xCD';
constexpr char SINGLE_DOWN = '\xB3';
constexpr std::size_t BOX_INNER_COLUMNS = 77;
constexpr std::size_t TITLE_INDENT_COLUMNS = 19;

// The only answers to the last question that leave the file alone.
constexpr std::string_view KEEP_FILE_ANSWER = "N";
constexpr std::string_view KEEP_FILE_ANSWER_SMALL = "n";

double real_value(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// The question for an angle until the answer lies in -limit..limit: a bare Enter keeps the
// current value. Anything else out of range (NaN included) beeps and asks again.
float ask_angle(const char* question_format, float current_deg, double limit_deg)
{
    while (true) {
        platform::console_printf(question_format, static_cast<double>(current_deg));
        const std::string answer = platform::read_line(NUMBER_ANSWER_CHARS);
        const double value_deg
            = answer.empty() ? static_cast<double>(current_deg) : real_value(answer);
        if (value_deg >= -limit_deg && value_deg <= limit_deg)
            return static_cast<float>(value_deg);
        platform::console_write(platform::BEEP);
    }
}

// The elevation in whole metres, truncated toward zero: a negative one, or one the file's
// 16-bit field cannot hold, beeps and asks again.
int ask_elevation(float current_m)
{
    while (true) {
        platform::console_printf(ELEVATION_QUESTION_FORMAT, static_cast<double>(current_m));
        const std::string answer = platform::read_line(NUMBER_ANSWER_CHARS);
        const double whole_m
            = std::trunc(answer.empty() ? static_cast<double>(current_m) : real_value(answer));
        if (whole_m >= 0.0 && whole_m <= static_cast<double>(MAX_ELEVATION_M))
            return static_cast<int>(whole_m);
        platform::console_write(platform::BEEP);
    }
}

// Hours behind GMT, after the line that says which way they go, asked again without a beep
// until they lie in -12..12. Nothing for a bare Enter, which keeps the hours shown (and the
// file's setting they come from), whatever they are.
std::optional<std::int16_t> ask_hours(std::int16_t current_hours)
{
    platform::console_write(HOURS_DIRECTION_LINE);
    while (true) {
        platform::console_printf(HOURS_QUESTION_FORMAT, current_hours);
        const std::string answer = platform::read_line(NUMBER_ANSWER_CHARS);
        if (answer.empty())
            return std::nullopt;
        const long hours = station_integer_value(answer);
        if (hours >= -HOURS_LIMIT && hours <= HOURS_LIMIT)
            return static_cast<std::int16_t>(hours);
    }
}

std::string ask_name(const std::string& current_name)
{
    platform::console_printf(NAME_QUESTION_FORMAT, current_name.c_str());
    const std::string answer = platform::read_line(NAME_ANSWER_CHARS);
    return answer.empty() ? current_name : answer.substr(0, STATION_NAME_LIMIT_CHARS);
}

} // namespace

std::string station_banner()
{
    const std::string across(BOX_INNER_COLUMNS, DOUBLE_ACROSS);
    std::string title_row(TITLE_INDENT_COLUMNS, ' ');
    title_row += BANNER_TITLE;
    title_row.resize(BOX_INNER_COLUMNS, ' ');
    return "\n" + std::string(1, TOP_LEFT) + across + TOP_RIGHT + "\n" + SINGLE_DOWN + title_row
        + SINGLE_DOWN + "\n" + BOTTOM_LEFT + across + BOTTOM_RIGHT;
}

void run_station_dialogue()
{
    GroundStation& station = state().station;
    StationForm& form = state().station_form;
    textcolor(DIALOG_TEXT_COLOR);
    textbackground(DIALOG_BACKGROUND_COLOR);
    load_station_form();
    // Also wipes the reader's message when there was no file.
    clrscr();
    platform::console_write(station_banner());

    const std::string name = ask_name(form.form_name);
    const float latitude
        = ask_angle(LATITUDE_QUESTION_FORMAT, station.latitude, LATITUDE_LIMIT_DEG);
    const float longitude
        = ask_angle(LONGITUDE_QUESTION_FORMAT, station.longitude, LONGITUDE_LIMIT_DEG);
    const int elevation_m = ask_elevation(station.elevation);
    const std::optional<std::int16_t> typed_hours = ask_hours(form.form_hours);
    // Enter keeps the file's own setting as written; typed hours replace it.
    const std::string tz_setting = typed_hours || form.form_tz_setting.empty()
        ? hours_tz_setting(typed_hours.value_or(form.form_hours))
        : form.form_tz_setting;

    form.form_name = name;
    station.latitude = latitude;
    station.longitude = longitude;
    station.elevation = static_cast<float>(elevation_m);
    form.form_hours = typed_hours.value_or(form.form_hours);
    form.form_tz_setting = tz_setting;

    platform::console_write(platform::BEEP);
    platform::console_write(SAVE_QUESTION);
    const std::string answer = platform::read_line(SAVE_ANSWER_CHARS);
    if (answer == KEEP_FILE_ANSWER || answer == KEEP_FILE_ANSWER_SMALL)
        platform::console_write(LEAVING_UNCHANGED_MESSAGE);
    else
        save_station(name, latitude, longitude, elevation_m, tz_setting);
    // The last message, or the writer's, goes with the screen.
    clrscr();
}
