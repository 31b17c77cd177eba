#pragma once
// The calendar and the time-zone rules, for instants in 64-bit seconds since 1970-01-01 00:00:00
// GMT.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// GMT and local breakdowns of an instant (local time under the TZ setting in force).
std::tm gmtime(std::int64_t seconds);
std::tm localtime(std::int64_t seconds);
// The standard library's 26-character "Www Mmm dd hh:mm:ss yyyy\n" text in local time.
std::string ctime(std::int64_t seconds);
// The same text written into text, whose room is reused (a prediction run takes it at every step).
void write_ctime(std::int64_t seconds, std::string& text);

// An ISO 8601 UTC instant "2026-12-23T08:00:00Z" (the Z may be left off) in seconds since
// 1970, or nothing when the text is not one or names no real date.
std::optional<std::int64_t> parse_iso8601_utc(std::string_view text);

inline constexpr std::string_view TZ_ASSIGNMENT_PREFIX = "TZ=";

// Puts an assignment "TZ=value" into the environment and applies it (tzset); true when done. A
// text that does not assign TZ changes nothing and gives false.
bool apply_tz_setting(std::string_view assignment);

// The hours that standard time (daylight saving left out) lies behind GMT under an assignment
// "TZ=value", as the C library reads the value, in the half year from the instant on: 5 for
// "TZ=EST5EDT", -1 for "TZ=CET-1CEST,M3.5.0,M10.5.0/3", truncated toward zero for a zone
// of half hours. The setting in force is put back. Nothing for a text that does not assign TZ.
std::optional<int> standard_hours_behind_gmt(std::string_view assignment, std::int64_t instant_s);

} // namespace platform
