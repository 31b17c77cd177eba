#pragma once
// The command-line table of passes (tarvik --passes): every pass of the element file's
// satellites over the station within a span, as an aligned table for people or as CSV, and on
// request a sky plot of each.

#include "state/program_options.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

inline constexpr std::string_view PASSES_CSV_HEADER
    = "number,catalogue,name,aos_utc,aos_azimuth_deg,max_utc,max_elevation_deg,max_azimuth_deg,los_"
      "utc,"
      "los_azimuth_deg,duration_s,orbit,frequency,flags,sunlit_s,visibility";
inline constexpr double DEFAULT_PASS_HOURS = 24.0;
inline constexpr double DEFAULT_PASS_HORIZON_DEG = 0.0;
// The flags of a pass under way at the span's start or end; both are joined by '+'.
inline constexpr std::string_view FROM_START_FLAG = "from-start";
inline constexpr std::string_view TO_END_FLAG = "to-end";
// The table's short visibility column; the CSV spells the words out.
inline constexpr std::string_view VISIBLE_CELL = "vis";
inline constexpr std::string_view DAYLIGHT_CELL = "day";
inline constexpr std::string_view ECLIPSED_CELL = "ecl";
// The table's flags of a pass under way at the span's start or end, side by side.
inline constexpr std::string_view FROM_START_CELL = "<";
inline constexpr std::string_view TO_END_CELL = ">";
// The table shows a name of more than NAME_COLUMN_CHARS characters cut, ending in the marker;
// the CSV keeps it whole.
inline constexpr std::size_t NAME_COLUMN_CHARS = 12;
inline constexpr std::string_view CUT_NAME_MARKER = "~";
// --satellite names no satellite of the element file (a usage error, status 64).
inline constexpr std::string_view UNKNOWN_SATELLITE_MESSAGE = "--satellite: no satellite ";

// Loads the element and station files of the working directory as start-up does, with the
// program's messages sent to standard error, then writes the passes from --clock (or the
// clock) for --hours (whole seconds, both ends included) of the satellites (all, or
// --satellite's) rising and setting at --horizon whose maximum reaches --min-elevation, in order
// of AOS. Default: a header line and one aligned row a pass, with AOS in GMT and in the station's
// local time and the maximum and LOS as times of day in GMT ("+N" days after the AOS's date).
// --csv: PASSES_CSV_HEADER and its rows, instants in ISO 8601, angles, orbit and frequency as
// round-trip doubles. With --sky-plots, also one PNG a pass in that directory (created when
// missing). Returns the exit status; a missing element file ends the program (status 2) as at
// start-up, an unknown --satellite with status 64.
int run_pass_table(const CommandLine& command_line);

// The name as the table shows it.
std::string table_name(std::string_view name);
// The threads of a pass search without --jobs: one a core.
unsigned default_pass_jobs();
int run_pass_table(const CommandLine& command_line, std::ostream& out);
