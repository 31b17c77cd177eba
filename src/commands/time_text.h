#pragma once
// Instants as the command-line tables and file names write them, from a broken-down time
// (GMT or local, as the caller chose).

#include <cstdint>
#include <ctime>
#include <string>

// "2026-12-23T08:00:00Z": ISO 8601, for a GMT breakdown.
std::string iso8601_utc_text(const std::tm& utc);
// "20261223T080000Z": the same without separators, for file names.
std::string compact_utc_text(const std::tm& utc);
// "2026-12-23 08:00:00": date and time of day for people, GMT or local.
std::string date_time_text(const std::tm& time);
// "08:00:00".
std::string time_of_day_text(const std::tm& time);
// The time of day in GMT of time_s, with "+N" when that is N days after the GMT date of
// date_of_s ("08:12:33+1").
std::string time_of_day_after(std::int64_t time_s, std::int64_t date_of_s);
