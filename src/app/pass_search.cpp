/*
 * Resolves the satellite a user names and searches a list of satellites for passes over the
 * station. Each satellite in turn becomes the selected and current one in the shared state, has
 * its elements loaded and is searched with station terms worked out once for the whole list. The
 * passes are then merged into one list in order of their start. The satellite table has to be
 * filled beforehand, and the last satellite searched stays selected afterwards.
 */
#include "app/pass_search.h"

#include "app/time_text.h"
#include "orbit/propagation.h"
#include "platform/clock.h"
#include "platform/plain_text.h"
#include "platform/terminal_text.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>

namespace {

constexpr std::string_view BLANKS = " \t\r\n";

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(BLANKS);
    // A text of blanks alone has no first character to cut from, so it gives an empty view.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

void report_refusal(int satellite, const ElementSet& elements, const PassSearch& search)
{
    const std::string instant = iso8601_utc_text(platform::gmtime(search.refused_at_s));
    const std::string name = platform::terminal_name(elements.name);
    if (search.refusal == Refusal::BEFORE_EPOCH_YEAR)
        std::fprintf(stderr, PASSES_BEFORE_EPOCH_YEAR_MESSAGE, satellite, name.c_str(),
            instant.c_str(), static_cast<int>(orbit_terms(elements).calendar_year));
    else if (search.refusal == Refusal::SGP4)
        std::fprintf(stderr, PASSES_SGP4_REFUSED_MESSAGE, satellite, name.c_str(), instant.c_str(),
            sgp4_refusal_text(search.sgp4_refusal));
    else
        std::fprintf(stderr, PASSES_REFUSED_MESSAGE, satellite, name.c_str(), instant.c_str());
    std::fflush(stderr);
}

} // namespace

// A text that parses as a number is a place in the table, from 1 to count, and is never tried as a
// name: with 20 satellites, 21 gives nothing. Any other text is compared with the names in table
// order, and the first match wins.
std::optional<int> satellite_named(std::string_view text)
{
    const SatelliteTable& table = state().satellites;
    const std::string_view wanted = trimmed(text);
    if (const auto number = platform::parse_number<int>(wanted))
        return *number >= 1 && *number <= table.count ? number : std::nullopt;
    for (int n = 1; n <= table.count; ++n)
        if (platform::same_name_ignoring_case(
                trimmed(table.elements[static_cast<std::size_t>(n)].name), wanted))
            return n;
    return std::nullopt;
}

std::vector<SatellitePass> find_satellite_passes(
    const std::vector<int>& satellites, const PassSpan& span)
{
    SharedState& s = state();
    SatelliteTable& table = s.satellites;
    const StationTerms station = station_terms(s.station);
    std::vector<SatellitePass> passes;
    for (const int satellite : satellites) {
        const auto number = static_cast<std::int16_t>(satellite);
        table.selected = number;
        table.current = number;
        load_current_elements(satellite);
        const ElementSet& elements = current_elements();
        const PassSearch search
            = find_passes(elements, orbit_terms(elements, s.orbit_model), station, span);
        // A refusal leaves out the whole satellite, including passes the search may already hold,
        // and the remaining satellites are still searched.
        if (search.status != PROPAGATION_DONE) {
            report_refusal(satellite, elements, search);
            continue;
        }
        for (const Pass& pass : search.passes)
            passes.push_back({ satellite, pass });
    }
    std::sort(passes.begin(), passes.end(), [](const SatellitePass& a, const SatellitePass& b) {
        // std::sort does not keep the order of equal elements, so passes that start at the same
        // time are put in order of satellite number.
        return a.pass.aos.time_s != b.pass.aos.time_s ? a.pass.aos.time_s < b.pass.aos.time_s
                                                      : a.satellite < b.satellite;
    });
    return passes;
}
