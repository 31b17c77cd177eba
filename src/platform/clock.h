#pragma once
// The PC clock and the time-zone rules, in 64-bit seconds since 1970-01-01 00:00:00 GMT.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace platform {

// The current instant: the virtual clock in headless mode, else the system clock (shifted by
// --clock when given).
std::int64_t time_now();

// GMT and local breakdowns of an instant (local time under the TZ setting in force).
std::tm gmtime(std::int64_t seconds);
std::tm localtime(std::int64_t seconds);
// The standard library's 26-character "Www Mmm dd hh:mm:ss yyyy\n" text in local time.
std::string ctime(std::int64_t seconds);

// Puts an assignment "TZ=value" into the environment and applies it (tzset). A text without
// '=' changes nothing.
void apply_tz_setting(std::string_view assignment);

} // namespace platform
