/*
 * Writes a CSV table of satellite positions, one row for each satellite at each instant. For every
 * instant the shared clock is set, then each satellite is made current, propagated at that instant
 * and again one second later, and its row is built from both results. The clock and the look
 * angles live in the shared state, so each step that moves them puts them back before the row is
 * written. Messages go to standard error while the table is made.
 */
#include "app/positions_table.h"

#include "orbit/propagation.h"
#include "platform/clock.h"
#include "state/current_satellite.h"
#include "state/element_loading.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "state/station_loading.h"
#include "state/time_base.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

// About 3000 years either way: far beyond any element set, well inside the calendar functions.
constexpr double LONGEST_OFFSET_S = 1e11;
constexpr std::string_view OFFSET_TOO_LARGE_MESSAGE
    = "tarvik: --every and --count reach too far from the start instant\n";
constexpr int TM_YEAR_BASE = 1900;
constexpr int TM_MONTH_BASE = 1;
// The shortest form of a double takes at most 24 characters, so to_chars has room for any value.
constexpr std::size_t DOUBLE_TEXT_BYTES = 32;
constexpr std::size_t UTC_TEXT_BYTES = 40;
constexpr double SPEED_OF_LIGHT_KM_S = 299792.458;
constexpr double HZ_PER_MHZ = 1e6;

void append_double(std::string& row, double value)
{
    char text[DOUBLE_TEXT_BYTES];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero; its end pointer alone tells where the number stops.
    row.append(text, result.ptr);
}

void append_utc(std::string& row, const std::tm& utc)
{
    char text[UTC_TEXT_BYTES];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ",
        utc.tm_year + TM_YEAR_BASE, utc.tm_mon + TM_MONTH_BASE, utc.tm_mday, utc.tm_hour,
        utc.tm_min, utc.tm_sec);
    // snprintf returns the length the whole text would have had, so it is limited to what the
    // buffer really holds.
    if (length > 0)
        row.append(text, std::min(static_cast<std::size_t>(length), sizeof text - 1));
}

// A CSV field: quoted, with quotes doubled, when it holds a separator, a quote or a line end.
void append_text(std::string& row, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        row += text;
        return;
    }
    row += '"';
    for (const char c : text) {
        if (c == '"')
            row += '"';
        row += c;
    }
    row += '"';
}

// The model's values at the row's instant and, for the range rate, the range a second later.
struct Fix {
    std::int16_t status = PROPAGATION_REFUSED;
    LookAngles look;
    // Empty when the model refuses the later instant, even if the row's own instant succeeded.
    std::optional<double> range_a_second_later_km;
};

// The time and the epoch age are read from the shared clock, so it has to stand at the row's
// instant again when this runs. Every row has 15 columns: values that could not be computed are
// left empty but keep their commas.
std::string row_of(int satellite, const Fix& fix)
{
    const SharedState& s = state();
    const LookAngles& look = fix.look;
    const std::int16_t status = fix.status;
    std::string row;
    append_utc(row, s.time_base.now_utc);
    row += ',';
    row += std::to_string(satellite);
    row += ',';
    append_text(row, printable(s.satellites.elements[static_cast<std::size_t>(satellite)].name));
    row += ',';
    row += std::to_string(status);
    for (const double value : { look.latitude, look.longitude, look.azimuth, look.elevation,
             look.range, look.altitude, look.orbit_number }) {
        row += ',';
        if (status == PROPAGATION_DONE)
            append_double(row, value);
    }
    const double frequency = s.satellites.elements[static_cast<std::size_t>(satellite)].frequency;
    row += ',';
    append_double(row, frequency);
    row += ',';
    append_double(row, epoch_age_days(satellite, s.time_base.now));
    row += ',';
    if (status == PROPAGATION_DONE && fix.range_a_second_later_km) {
        // Positive receding; the frequency is in MHz.
        const double range_rate_km_s = *fix.range_a_second_later_km - look.range;
        // The difference over one second is the rate in km/s. A range falling from 1000 to 997 km
        // gives -3, and at 145 MHz the shift below is 3 / 299792.458 * 145 * 1e6, about +1451 Hz.
        append_double(row, range_rate_km_s);
        row += ',';
        append_double(row, -range_rate_km_s / SPEED_OF_LIGHT_KM_S * frequency * HZ_PER_MHZ);
    } else {
        row += ',';
    }
    return row;
}

// Satellite `satellite`, made the selected one, at the clock and a second later; the clock is
// left at the row's instant.
Fix fix_of(int satellite)
{
    SatelliteTable& table = state().satellites;
    const auto number = static_cast<std::int16_t>(satellite);
    table.selected = number;
    table.current = number;
    load_current_elements(satellite);
    Fix fix;
    fix.status = propagate_current();
    fix.look = state().look_angles;
    // Returning here is in order because the clock has not been moved yet.
    if (fix.status != PROPAGATION_DONE)
        return fix;
    const std::int64_t instant = state().time_base.now;
    set_clock(instant + 1);
    if (propagate_current() == PROPAGATION_DONE)
        fix.range_a_second_later_km = state().look_angles.range;
    // The second propagation has overwritten the look angles, so both they and the clock are put
    // back for the row and for the next satellite.
    set_clock(instant);
    state().look_angles = fix.look;
    return fix;
}

// Restores the message destination on every way out of the table.
class MessagesToStandardError {
public:
    // The earlier destination is saved before the redirection changes it.
    MessagesToStandardError()
        : previous_(messages_redirected())
    {
        redirect_messages_to_stderr(true);
    }
    ~MessagesToStandardError() { redirect_messages_to_stderr(previous_); }
    MessagesToStandardError(const MessagesToStandardError&) = delete;
    MessagesToStandardError& operator=(const MessagesToStandardError&) = delete;

private:
    bool previous_;
};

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
    // Checked before anything is loaded or written. The last row lies every * (count - 1) seconds
    // from the start, so 10 rows at 60 s reach 540 s. The negated comparison also turns away a
    // NaN, which would pass a plain test for too large.
    if (!(std::fabs(every_s * static_cast<double>(instants - 1)) <= LONGEST_OFFSET_S)) {
        write_message(OFFSET_TOO_LARGE_MESSAGE);
        return platform::USAGE_ERROR_STATUS;
    }

    load_element_file();
    load_station();

    // The start is read once, so the rows stay evenly spaced however long the table takes.
    const std::int64_t start = command_line.machine.clock_start.value_or(platform::time_now());
    SatelliteTable& table = state().satellites;
    out << POSITIONS_HEADER << '\n';
    for (long k = 0; k < instants; ++k) {
        // Each offset is worked out from the start, so rounding to whole seconds does not add up.
        // With 0.5 s between rows the offsets are 0, 1, 1, 2: halves round away from zero and an
        // instant can repeat.
        set_clock(start + std::llround(every_s * static_cast<double>(k)));
        for (int satellite = 1; satellite <= table.count; ++satellite)
            out << row_of(satellite, fix_of(satellite)) << '\n';
    }
    out.flush();
    // The flush comes first so that a failed write shows in the stream's state and gives status 1.
    return out ? 0 : 1;
}
