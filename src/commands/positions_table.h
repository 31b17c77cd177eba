#pragma once
// The command-line table of positions (tarvik --positions): the model's results for every
// satellite of the element file at one or more instants, as CSV on standard output.

#include "state/program_options.h"

#include <ostream>
#include <string_view>

inline constexpr std::string_view POSITIONS_HEADER
    = "utc,number,name,status,latitude_deg,longitude_deg,azimuth_deg,elevation_deg,range_km,"
      "altitude_km,orbit,frequency,epoch_age_days,range_rate_km_s,doppler_hz,sun_elevation_deg,"
      "sunlit";
// Interval between instants when --count asks for several and --every is not given.
inline constexpr double DEFAULT_POSITIONS_EVERY_S = 60.0;

// Loads the element and station files of the working directory as start-up does, with the
// program's messages sent to standard error, then writes the header and, for each instant
// (--clock or the clock; then --count instants --every seconds apart, rounded to whole seconds)
// and each satellite in turn made the selected one, a row: utc (ISO 8601, Z), number, name,
// status (0, or -1 with the propagation's fields empty), the propagation's latitude and
// longitude, azimuth, elevation, range, altitude, orbit number, and the frequency; every number
// in its shortest form that reads back to the same double; then the days since the element set's
// epoch, the range rate (the line-of-sight part of the model's Earth-fixed velocity relative to
// the station, km/s, positive receding) and the Doppler shift of the frequency in MHz (-range rate
// / c x frequency, in Hz). Returns the exit status. A missing element file ends the program (status
// 2) as at start-up.
int run_positions_table(const CommandLine& command_line);
int run_positions_table(const CommandLine& command_line, std::ostream& out);
