/*
 * Fills the satellite table from the element file and judges how far the loaded sets lie from a
 * given instant. Loading reads the bytes once, parses them, reports doubtful records, then stores
 * the sets and their count. The age functions read only that table, so they mean something only
 * after a load; both texts come from one helper that differs by the formats it is given.
 */
#include "state/element_loading.h"

#include "orbit/element_file.h"
#include "platform/base/terminal_text.h"
#include "platform/base/units.h"
#include "platform/files/files.h"
#include "platform/files/program_folders.h"
#include "platform/machine/machine.h"
#include "state/current_satellite.h"
#include "state/messages.h"
#include "state/shared_state.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using platform::SECONDS_PER_DAY;
constexpr std::size_t WARNING_BYTES = 256;
constexpr const char* OLD_ELEMENTS_WARNING
    = "tarvik: the newest element set in TARV.DAT is %.0f days older than the clock, so the "
      "positions shown are far off; for current ones save a current two-line element file as "
      "kep.log and press F9 (see the README)\n";
constexpr const char* FUTURE_ELEMENTS_WARNING
    = "tarvik: the newest element set in TARV.DAT is dated %.0f days after the clock; is the "
      "clock right?\n";

constexpr const char* OLD_ELEMENTS_BAND_MESSAGE
    = "** The newest element set is %.0f days old: the positions are far off. **";

// The days from the epoch of the newest element set loaded to the instant, or nothing without
// satellites.
std::optional<double> newest_set_age_days(std::int64_t instant_s)
{
    const SatelliteTable& table = state().satellites;
    if (table.count < 1)
        return std::nullopt;
    // The newest set has the smallest age, and one dated after the instant has a negative age.
    // Ages of 40, 12 and -3 days give -3, so a single future set decides the result even when the
    // others are old.
    double youngest_days = epoch_age_days(1, instant_s);
    for (int i = 2; i <= table.count; ++i)
        youngest_days = std::min(youngest_days, epoch_age_days(i, instant_s));
    return youngest_days;
}

// The text of one of the two formats (each with the days, "%.0f") when the newest set is too old
// or dated too far after the instant; no future_format says nothing of the second.
std::optional<std::string> element_age_text(
    std::int64_t instant_s, const char* old_format, const char* future_format)
{
    const std::optional<double> age_days = newest_set_age_days(instant_s);
    if (!age_days)
        return std::nullopt;
    char text[WARNING_BYTES];
    // Both limits are strict: an age of exactly 30 days, or of exactly -1, gives no text. An age
    // of -3.2 fills the future format with its sign turned, as 3 days.
    if (*age_days > STALE_ELEMENTS_AGE_DAYS)
        std::snprintf(text, sizeof text, old_format, *age_days);
    else if (future_format != nullptr && *age_days < -FUTURE_ELEMENTS_SLACK_DAYS)
        std::snprintf(text, sizeof text, future_format, -*age_days);
    else
        return std::nullopt;
    return std::string(text);
}

} // namespace

void load_element_file()
{
    const auto bytes = platform::read_whole_file(ELEMENT_FILE_NAME);
    if (!bytes) {
        show_message_and_wait(ELEMENT_FILE_MISSING_MESSAGE);
        std::fflush(stdout);
        std::fprintf(stderr, ELEMENT_FILE_MISSING_HELP, platform::working_folder_name().c_str());
        // The code below dereferences bytes, so it relies on this call not returning.
        platform::end_program(EXIT_STATUS_NO_ELEMENT_FILE);
    }
    const std::vector<ElementSet> sets = parse_element_file(*bytes);
    for (const RecordProblem& problem : element_record_problems(*bytes))
        std::fprintf(stderr, RECORD_PROBLEM_WARNING, problem.record,
            platform::terminal_name(problem.name).c_str(), problem.what.c_str());
    std::fflush(stderr);
    SatelliteTable& table = state().satellites;
    // The parser's sets count from 0 and the table's satellites from 1, so the first set goes into
    // slot 1. The loop relies on the parser returning at most MAX_SATELLITES sets.
    for (std::size_t i = 0; i < sets.size(); ++i)
        table.elements[i + 1] = sets[i];
    table.count = static_cast<std::int16_t>(sets.size());
    // The report flags belong to slots, which may now hold different satellites.
    forget_propagation_reports();
}

double epoch_age_days(int satellite, std::int64_t instant_s)
{
    const ElementSet& set = state().satellites.elements.at(static_cast<std::size_t>(satellite));
    // Positive when the epoch lies in the past: an epoch 43,200 seconds after the instant gives
    // -0.5.
    return (static_cast<double>(instant_s) - epoch_instant_s(set)) / SECONDS_PER_DAY;
}

std::optional<std::string> element_age_warning(std::int64_t instant_s)
{
    return element_age_text(instant_s, OLD_ELEMENTS_WARNING, FUTURE_ELEMENTS_WARNING);
}

std::optional<std::string> element_age_band_message(std::int64_t instant_s)
{
    return element_age_text(instant_s, OLD_ELEMENTS_BAND_MESSAGE, nullptr);
}

void warn_of_element_age(std::int64_t instant_s)
{
    if (const auto warning = element_age_warning(instant_s)) {
        std::fputs(warning->c_str(), stderr);
        std::fflush(stderr);
    }
}
