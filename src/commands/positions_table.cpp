/*
 * Writes CSV rows of the orbit model's results, instant by instant and satellite by satellite
 * within each. The row loop first sets the shared clock; fix_of then selects a satellite in the
 * shared state, loads its elements and propagates, and row_of formats the result together with the
 * time, station and element entry it reads back from that state. The order clock, fix, row
 * therefore matters: a row is right only while the clock still stands at the instant its fix was
 * made for.
 */
#include "commands/positions_table.h"

#include "commands/csv_fields.h"
#include "commands/time_text.h"
#include "orbit/propagation.h"
#include "orbit/sun.h"
#include "platform/base/terminal_text.h"
#include "platform/input/clock.h"
#include "state/current_satellite.h"
#include "state/element_loading.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "state/station_loading.h"
#include "state/time_base.h"

#include <cmath>
#include <iostream>
#include <optional>
#include <string>

namespace {

// About 3000 years either way: far beyond any element set, well inside the calendar functions.
constexpr double LONGEST_OFFSET_S = 1e11;
constexpr std::string_view OFFSET_TOO_LARGE_MESSAGE
    = "tarvik: --every and --count reach too far from the start instant\n";

// The model's values at the row's instant.
struct Fix {
    std::int16_t status = PROPAGATION_REFUSED;
    LookAngles look;
};

std::string row_of(int satellite, const Fix& fix)
{
    const SharedState& s = state();
    const LookAngles& look = fix.look;
    const std::int16_t status = fix.status;
    std::string row;
    row += iso8601_utc_text(s.time_base.now_utc);
    row += ',';
    row += std::to_string(satellite);
    row += ',';
    append_csv_text(row,
        platform::terminal_name(s.satellites.elements[static_cast<std::size_t>(satellite)].name));
    row += ',';
    row += std::to_string(status);
    // Each of the seven fields gets its comma even without a result, so later columns keep their
    // places.
    for (const double value : { look.latitude, look.longitude, look.azimuth, look.elevation,
             look.range, look.altitude, look.orbit_number }) {
        row += ',';
        if (status == PROPAGATION_DONE)
            append_csv_double(row, value);
    }
    const double frequency = s.satellites.elements[static_cast<std::size_t>(satellite)].frequency;
    row += ',';
    append_csv_double(row, frequency);
    row += ',';
    append_csv_double(row, epoch_age_days(satellite, s.time_base.now));
    row += ',';
    // Two fields either way: without a result the lone comma leaves both range rate and Doppler
    // shift empty.
    if (status == PROPAGATION_DONE) {
        // Positive receding; the frequency is in MHz.
        const double range_rate_km_s = look.range_rate;
        append_csv_double(row, range_rate_km_s);
        row += ',';
        append_csv_double(row, doppler_shift_hz(frequency, range_rate_km_s));
    } else {
        row += ',';
    }
    // The Sun at the station, and the satellite in sunlight (1) or in the Earth's shadow (0).
    const SunDirection sun = sun_direction_earth_fixed(static_cast<double>(s.time_base.now));
    row += ',';
    append_csv_double(row, sun_elevation_deg(station_terms(s.station), sun));
    row += ',';
    // The Sun's elevation needs only the station and the clock, but this field needs the
    // satellite's position, so it stays empty without one.
    if (status == PROPAGATION_DONE)
        row += is_sunlit(earth_fixed_position_km(look), sun) ? '1' : '0';
    return row;
}

// Satellite `satellite`, made the selected one, at the clock.
Fix fix_of(int satellite)
{
    SatelliteTable& table = state().satellites;
    const auto number = static_cast<std::int16_t>(satellite);
    table.selected = number;
    table.current = number;
    load_current_elements(satellite);
    Fix fix;
    fix.status = propagate_current();
    // Copied out after propagating, since the next satellite's propagation works on the same
    // shared angles.
    fix.look = state().look_angles;
    return fix;
}

} // namespace

int run_positions_table(const CommandLine& command_line)
{
    return run_positions_table(command_line, std::cout);
}

int run_positions_table(const CommandLine& command_line, std::ostream& out)
{
    const MessagesToStandardError redirect;
    const ProgramOptions& options = command_line.program;
    const long instants = options.count.value_or(1);
    const double every_s = options.every_s.value_or(DEFAULT_POSITIONS_EVERY_S);
    // The last row lies count - 1 intervals from the start: 3 rows 60 s apart reach 120 s. The
    // negated comparison also turns away a NaN product, which a plain > would let through to
    // llround.
    if (!(std::fabs(every_s * static_cast<double>(instants - 1)) <= LONGEST_OFFSET_S)) {
        write_message(OFFSET_TOO_LARGE_MESSAGE);
        return platform::USAGE_ERROR_STATUS;
    }

    load_element_file();
    load_station();

    const std::int64_t start = command_line.machine.clock_start.value_or(platform::time_now());
    warn_of_element_age(start);
    SatelliteTable& table = state().satellites;
    out << POSITIONS_HEADER << '\n';
    for (long k = 0; k < instants; ++k) {
        // Each offset is multiplied out from the start, so rounding does not build up: 0.4 s apart
        // gives offsets of 0, 0, 1, 1 and 2 s.
        set_clock(start + std::llround(every_s * static_cast<double>(k)));
        // Satellites are numbered from 1, and the number is also the index into the element table.
        for (int satellite = 1; satellite <= table.count; ++satellite)
            out << row_of(satellite, fix_of(satellite)) << '\n';
    }
    // Flushed before the test, so that a failure on buffered output still gives status 1.
    out.flush();
    return out ? 0 : 1;
}
