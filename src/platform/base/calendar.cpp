#include "platform/base/calendar.h"

#include "platform/base/char_writer.h"
#include "platform/base/floor_div.h"
#include "platform/base/plain_text.h"
#include "platform/base/units.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <span>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

// The standard library's weekday and month abbreviations, and what asctime writes for a field
// outside its range.
constexpr std::array<std::string_view, 7> WEEKDAY_NAMES
    = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
constexpr std::array<std::string_view, 12> MONTH_NAMES
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
constexpr std::string_view UNKNOWN_NAME = "???";
constexpr std::size_t DECIMAL_ROOM = 24; // any long, with its sign

std::string_view name_in(std::span<const std::string_view> names, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < names.size()
        ? names[static_cast<std::size_t>(index)]
        : UNKNOWN_NAME;
}

// Room for the ctime text whatever its fields hold: two names, five numbers and six single
// characters.
constexpr std::size_t CTIME_ROOM = 2 * UNKNOWN_NAME.size() + 5 * DECIMAL_ROOM + 6;

// The number as "%*d" (right-aligned in width, padded with pad: ' ' for %3d, '0' for %.2d of
// the non-negative values it is used for).
void put_number(CharWriter& out, long value, std::size_t width, char pad)
{
    std::array<char, DECIMAL_ROOM> digits;
    const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());
    if (length < width)
        out.put_repeated(pad, width - length);
    out.put({ digits.data(), length });
}

// "YYYY-MM-DDTHH:MM:SS": where each field starts, its width, and the separators.
struct IsoField {
    std::size_t at;
    std::size_t width;
};
constexpr IsoField ISO_YEAR { 0, 4 };
constexpr IsoField ISO_MONTH { 5, 2 };
constexpr IsoField ISO_DAY { 8, 2 };
constexpr IsoField ISO_HOUR { 11, 2 };
constexpr IsoField ISO_MINUTE { 14, 2 };
constexpr IsoField ISO_SECOND { 17, 2 };
constexpr std::size_t ISO_LENGTH = 19;
constexpr std::string_view ISO_SEPARATORS = "--T::";
constexpr std::size_t ISO_SEPARATOR_AT[] = { 4, 7, 10, 13, 16 };

std::optional<int> iso_field(std::string_view text, IsoField field)
{
    const auto digits = text.substr(field.at, field.width);
    if (digits.starts_with('-') || digits.starts_with('+'))
        return std::nullopt;
    return parse_number<int>(digits);
}

} // namespace

std::optional<std::int64_t> parse_iso8601_utc(std::string_view text)
{
    if (text.ends_with('Z'))
        text.remove_suffix(1);
    if (text.size() != ISO_LENGTH)
        return std::nullopt;
    for (std::size_t i = 0; i < ISO_SEPARATORS.size(); ++i)
        if (text[ISO_SEPARATOR_AT[i]] != ISO_SEPARATORS[i])
            return std::nullopt;
    const auto year = iso_field(text, ISO_YEAR);
    const auto month = iso_field(text, ISO_MONTH);
    const auto day = iso_field(text, ISO_DAY);
    const auto hour = iso_field(text, ISO_HOUR);
    const auto minute = iso_field(text, ISO_MINUTE);
    const auto second = iso_field(text, ISO_SECOND);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    std::tm fields {};
    fields.tm_year = *year - TM_YEAR_BASE;
    fields.tm_mon = *month - 1;
    fields.tm_mday = *day;
    fields.tm_hour = *hour;
    fields.tm_min = *minute;
    fields.tm_sec = *second;
    const std::tm wanted = fields;
    const std::int64_t seconds = ::timegm(&fields);
    // timegm carries fields that are out of range into the next ones (31 April is 1 May);
    // such a text names no real instant.
    if (fields.tm_year != wanted.tm_year || fields.tm_mon != wanted.tm_mon
        || fields.tm_mday != wanted.tm_mday || fields.tm_hour != wanted.tm_hour
        || fields.tm_min != wanted.tm_min || fields.tm_sec != wanted.tm_sec)
        return std::nullopt;
    return seconds;
}

namespace {

// The instants whose breakdown is computed here: years 1 to 9999. Outside them the C library
// breaks them down (and reports the ones a broken-down time cannot hold).
constexpr std::int64_t CIVIL_FIRST_S = -62'135'596'800; // 0001-01-01 00:00:00
constexpr std::int64_t CIVIL_LAST_S = 253'402'300'799; // 9999-12-31 23:59:59
constexpr const char* GMT_ZONE_NAME = "GMT";

std::tm library_gmtime(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm result {};
    ::gmtime_r(&t, &result);
    return result;
}

} // namespace

// The calendar arithmetic of <chrono> instead of the C library's gmtime_r, which takes the
// time-zone lock at every call: a prediction run breaks an instant down twice a step.
std::tm gmtime(std::int64_t seconds)
{
    if (seconds < CIVIL_FIRST_S || seconds > CIVIL_LAST_S)
        return library_gmtime(seconds);
    using namespace std::chrono;
    const sys_seconds instant { std::chrono::seconds { seconds } };
    const sys_days day = floor<days>(instant);
    const year_month_day date { day };
    const hh_mm_ss<std::chrono::seconds> time_of_day { instant - day };
    std::tm result {};
    result.tm_year = static_cast<int>(date.year()) - TM_YEAR_BASE;
    result.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    result.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    result.tm_hour = static_cast<int>(time_of_day.hours().count());
    result.tm_min = static_cast<int>(time_of_day.minutes().count());
    result.tm_sec = static_cast<int>(time_of_day.seconds().count());
    result.tm_wday = static_cast<int>(weekday { day }.c_encoding());
    result.tm_yday = static_cast<int>((day - sys_days { date.year() / January / 1 }).count());
    result.tm_zone = GMT_ZONE_NAME;
    return result;
}

namespace {

// The zone's offset from GMT changes only at its transitions, and a zone has at most one in any
// quarter of an hour (and a second). Each quarter-hour block's offset is looked up at the
// instant before it and at its last one and, where they agree, used for every instant of the
// block: a prediction run, whose steps are minutes apart, then pays for the time-zone rules
// about once a block, since the instant before a block is the last of the block before, already
// looked up. The blocks are looked up again when apply_tz_setting changes the setting.
constexpr std::int64_t LOCAL_BLOCK_S = 900;

struct LocalOffsetBlock {
    bool known = false;
    bool uniform = false; // one offset over the whole block
    std::int64_t block = 0;
    unsigned tz_setting = 0; // the tz_settings_applied it was found under
    std::tm last {}; // the block's last instant: its offset, when uniform, is the block's
};

LocalOffsetBlock local_block;
unsigned tz_settings_applied = 0;

std::tm zone_rules_localtime(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm result {};
    ::localtime_r(&t, &result);
    return result;
}

} // namespace

std::tm localtime(std::int64_t seconds)
{
    const std::int64_t block = floor_div(seconds, LOCAL_BLOCK_S);
    LocalOffsetBlock& b = local_block;
    if (!b.known || b.block != block || b.tz_setting != tz_settings_applied) {
        const bool follows = b.known && b.tz_setting == tz_settings_applied && b.block == block - 1;
        const std::tm before = follows ? b.last : zone_rules_localtime(block * LOCAL_BLOCK_S - 1);
        b.last = zone_rules_localtime(block * LOCAL_BLOCK_S + LOCAL_BLOCK_S - 1);
        b.known = true;
        b.block = block;
        b.tz_setting = tz_settings_applied;
        b.uniform = before.tm_gmtoff == b.last.tm_gmtoff && before.tm_isdst == b.last.tm_isdst;
    }
    if (!b.uniform)
        return zone_rules_localtime(seconds);
    std::tm result = gmtime(seconds + b.last.tm_gmtoff);
    result.tm_gmtoff = b.last.tm_gmtoff;
    result.tm_isdst = b.last.tm_isdst;
    result.tm_zone = b.last.tm_zone;
    return result;
}

void write_ctime(std::int64_t seconds, std::string& text)
{
    // asctime's "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", written without printf: predictions take
    // the text at every step.
    const std::tm local = localtime(seconds);
    std::array<char, CTIME_ROOM> room;
    CharWriter out { room.data() };
    out.put(name_in(WEEKDAY_NAMES, local.tm_wday));
    out.put(' ');
    out.put(name_in(MONTH_NAMES, local.tm_mon));
    put_number(out, local.tm_mday, 3, ' ');
    out.put(' ');
    put_number(out, local.tm_hour, 2, '0');
    out.put(':');
    put_number(out, local.tm_min, 2, '0');
    out.put(':');
    put_number(out, local.tm_sec, 2, '0');
    out.put(' ');
    put_number(out, static_cast<long>(local.tm_year) + TM_YEAR_BASE, 0, ' ');
    out.put('\n');
    text.assign(room.data(), out.at);
}

std::string ctime(std::int64_t seconds)
{
    std::string text;
    write_ctime(seconds, text);
    return text;
}

bool apply_tz_setting(std::string_view assignment)
{
    // Only the time zone: a file must not be able to set PATH, LD_PRELOAD or the like for the
    // programs that this one starts.
    if (!assignment.starts_with(TZ_ASSIGNMENT_PREFIX))
        return false;
    const std::string value(assignment.substr(TZ_ASSIGNMENT_PREFIX.size()));
    ::setenv("TZ", value.c_str(), 1);
    ::tzset();
    ++tz_settings_applied;
    return true;
}

std::optional<int> standard_hours_behind_gmt(std::string_view assignment, std::int64_t instant_s)
{
    if (!assignment.starts_with(TZ_ASSIGNMENT_PREFIX))
        return std::nullopt;
    // Half a year apart: one of the two is in standard time in either hemisphere.
    constexpr std::int64_t HALF_YEAR_S = 182 * SECONDS_PER_DAY;
    const char* in_force = std::getenv("TZ");
    const std::optional<std::string> previous
        = in_force == nullptr ? std::nullopt : std::optional<std::string>(in_force);
    const std::string value(assignment.substr(TZ_ASSIGNMENT_PREFIX.size()));
    ::setenv("TZ", value.c_str(), 1);
    ::tzset();
    const std::tm first = zone_rules_localtime(instant_s);
    const std::tm second = zone_rules_localtime(instant_s + HALF_YEAR_S);
    if (previous)
        ::setenv("TZ", previous->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    ++tz_settings_applied;
    const long gmtoff_s = first.tm_isdst > 0 ? second.tm_gmtoff : first.tm_gmtoff;
    return static_cast<int>(-gmtoff_s / SECONDS_PER_HOUR);
}

} // namespace platform
