#pragma once
// Loading the element file "TARV.DAT" into the satellite table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view ELEMENT_FILE_NAME = "TARV.DAT";
inline constexpr std::string_view ELEMENT_FILE_MISSING_MESSAGE
    = "**  Could not find, or could not open, TARV.DAT  **";
// Written on standard error after ELEMENT_FILE_MISSING_MESSAGE, with the folder searched: the
// two ways to a folder that has an element file.
inline constexpr const char* ELEMENT_FILE_MISSING_HELP
    = "\ntarvik: no TARV.DAT in %s; tarvik --init writes the sample set there, or tarvik --dir "
      "DIR works in a folder that has one\n";
// A missing element file is a failure, so the program ends with a failure status.
inline constexpr int EXIT_STATUS_NO_ELEMENT_FILE = 2;

// Written on standard error for each record whose element lines are no two-line element lines.
inline constexpr const char* RECORD_PROBLEM_WARNING = "tarvik: TARV.DAT record %d (%s): %s\n";

// Element sets older than this, or dated after the clock, give their positions far off. A set
// dated less than a day after the clock is none the worse: sets are published hour by hour.
inline constexpr double STALE_ELEMENTS_AGE_DAYS = 30.0;
inline constexpr double FUTURE_ELEMENTS_SLACK_DAYS = 1.0;

// Fills the satellite table's element sets 1..n and count; entries above n keep what they held.
// When the file is missing it shows ELEMENT_FILE_MISSING_MESSAGE, waits for a key, writes
// ELEMENT_FILE_MISSING_HELP and ends the program with EXIT_STATUS_NO_ELEMENT_FILE. Bad content
// never ends it (see parse_element_file). Every satellite's refusals may be reported again. A
// record that is no two-line element set (a file of another kind saved under the name) is loaded as
// it reads, with RECORD_PROBLEM_WARNING on standard error.
void load_element_file();

// Days from the epoch of satellite i's element set to the instant (negative when dated after).
double epoch_age_days(int satellite, std::int64_t instant_s);

// The line to write on standard error when the newest element set loaded is more than
// STALE_ELEMENTS_AGE_DAYS older than the instant or dated more than FUTURE_ELEMENTS_SLACK_DAYS
// after it; nothing otherwise, and
// nothing without satellites.
std::optional<std::string> element_age_warning(std::int64_t instant_s);

// The warning of an old element set as a short message for the top band of the screen; nothing
// when the newest set is no more than STALE_ELEMENTS_AGE_DAYS old. A set dated after the clock is
// said on standard error only: the screen's own clock shows the date to check.
std::optional<std::string> element_age_band_message(std::int64_t instant_s);

// Writes element_age_warning for the instant on standard error, if there is one. Every mode
// calls it once, for the instant it starts at.
void warn_of_element_age(std::int64_t instant_s);
