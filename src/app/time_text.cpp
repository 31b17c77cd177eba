/*
 * Renders calendar times as text in a few fixed layouts. They share one helper that passes the six
 * fields in a fixed order, so each format needs exactly six integer conversions; the time of day
 * is cut from the date and time text.
 */
#include "app/time_text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int TM_YEAR_BASE = 1900;
constexpr int TM_MONTH_BASE = 1;
constexpr std::size_t TIME_TEXT_BYTES = 40;
constexpr std::size_t TIME_OF_DAY_CHARS = 8; // hh:mm:ss

// The fields in the order year, month, day, hour, minute, second.
std::string formatted(const char* format, const std::tm& time)
{
    char text[TIME_TEXT_BYTES];
    const int length = std::snprintf(text, sizeof text, format, time.tm_year + TM_YEAR_BASE,
        time.tm_mon + TM_MONTH_BASE, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    // A failed format gives an empty text.
    if (length <= 0)
        return {};
    return std::string(text, std::min(static_cast<std::size_t>(length), sizeof text - 1));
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
    // Cutting from the end works whatever the length of the year: 2024-03-05 07:08:09 gives
    // 07:08:09.
    return text.size() < TIME_OF_DAY_CHARS ? text : text.substr(text.size() - TIME_OF_DAY_CHARS);
}
