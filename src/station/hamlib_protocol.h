#pragma once
// The text protocol of hamlib's network daemons (rotctld, rigctld) as this program speaks it:
// the commands it sends, one line each, and what it reads in their answers. Pure functions of
// their text; the connection is station/device_link.h.

#include "state/program_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The travel the rotator daemon reports for the rotator in use, degrees: azimuth from min_az to
// max_az (an overlap rotator spans more than 360), elevation from min_el to max_el (180 for a
// rotator that can flip over).
struct RotatorRange {
    double min_azimuth_deg = 0.0;
    double max_azimuth_deg = 360.0;
    double min_elevation_deg = 0.0;
    double max_elevation_deg = 90.0;
};

// What a rotator that does not report its travel is taken to have: one turn, horizon to zenith.
inline constexpr RotatorRange ONE_TURN_ROTATOR {};

// "HOST" or "HOST:PORT" ("[ADDRESS]:PORT" for an IPv6 address); the default port without one.
// Nothing for an empty host or a port that is not 1 to 65535.
std::optional<DeviceAddress> parse_device_address(
    std::string_view text, std::uint16_t default_port);
// "HOST:PORT", as messages name the daemon.
std::string device_address_text(const DeviceAddress& address);

// "P AZ EL\n", degrees with two decimals.
std::string position_command(double azimuth_deg, double elevation_deg);
// "F HZ\n", a whole number of hertz.
std::string frequency_command(std::int64_t frequency_hz);
inline constexpr const char* DUMP_STATE_COMMAND = "\\dump_state\n";

// True when the answer text holds its last line: an "RPRT N" line, or the "done" line that ends
// the rotator's \dump_state.
bool answer_is_complete(std::string_view answer);
// N of the answer's "RPRT N" line (0 is success, negative a hamlib error); nothing without one.
std::optional<int> report_code(std::string_view answer);

// The travel in the answer to \dump_state: its min_az=, max_az=, min_el=, max_el= lines.
// Nothing when one is missing, is no number, or the limits are not in order or out of reason
// (azimuth beyond -720..720, elevation beyond -90..180).
std::optional<RotatorRange> parse_dump_state(std::string_view answer);
