/*
 * Turns broken-down times into fixed-layout text by way of one shared formatter that supplies the
 * fields in a set order. The time of day is cut from the full date and time, and the day suffix
 * comes from comparing GMT day numbers.
 */
#include "commands/time_text.h"

#include "platform/base/formatted_text.h"
#include "platform/base/units.h"
#include "platform/input/clock.h"

namespace {

using platform::TM_YEAR_BASE;
constexpr int TM_MONTH_BASE = 1;
constexpr std::size_t TIME_OF_DAY_CHARS = 8; // hh:mm:ss
using platform::SECONDS_PER_DAY;

// The fields in the order year, month, day, hour, minute, second.
std::string formatted(const char* format, const std::tm& time)
{
    return platform::formatted_text(format, time.tm_year + TM_YEAR_BASE,
        time.tm_mon + TM_MONTH_BASE, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
}

std::int64_t day_number(std::int64_t time_s)
{
    return platform::floor_div(time_s, SECONDS_PER_DAY);
}

} // namespace

std::string iso8601_utc_text(const std::tm& utc)
{
    return formatted("%04d-%02d-%02dT%02d:%02d:%02dZ", utc);
}

std::string compact_utc_text(const std::tm& utc)
{
    return formatted("%04d%02d%02dT%02d%02d%02dZ", utc);
}

std::string date_time_text(const std::tm& time)
{
    return formatted("%04d-%02d-%02d %02d:%02d:%02d", time);
}

std::string time_of_day_text(const std::tm& time)
{
    const std::string text = date_time_text(time);
    // Counting from the end keeps the cut right even when the year takes more than four digits.
    return text.size() < TIME_OF_DAY_CHARS ? text : text.substr(text.size() - TIME_OF_DAY_CHARS);
}

std::string time_of_day_after(std::int64_t time_s, std::int64_t date_of_s)
{
    std::string text = time_of_day_text(platform::gmtime(time_s));
    // Calendar days are compared, not elapsed time: 23:59:50 to 00:00:10 is one day, though only
    // 20 seconds pass.
    const std::int64_t days = day_number(time_s) - day_number(date_of_s);
    if (days > 0)
        text += "+" + std::to_string(days);
    return text;
}
