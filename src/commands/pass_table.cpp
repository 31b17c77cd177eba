/*
 * Prints the passes asked for on the command line as a table or as CSV, and can hand them on to be
 * drawn as sky plots. run_pass_table loads either a file of element sets or the satellite table,
 * then the station, then settles the time span and the search options. The file's sets go through
 * the catalogue search, which applies the selection itself; the table's satellites go through the
 * other search and select_passes. Both ways end in write_passes, which turns each pass into a
 * SatellitePass and then into cells or a CSV row.
 */
#include "commands/pass_table.h"

#include "commands/csv_fields.h"
#include "commands/element_sets_file.h"
#include "commands/pass_search.h"
#include "commands/sky_plot_writing.h"
#include "commands/time_text.h"
#include "platform/base/formatted_text.h"
#include "platform/base/terminal_text.h"
#include "platform/base/units.h"
#include "platform/input/clock.h"
#include "platform/machine/machine.h"
#include "state/element_loading.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "state/station_loading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::MINUTES_PER_HOUR;
using platform::SECONDS_PER_HOUR;
using platform::SECONDS_PER_MINUTE;
// For the table alone; the CSV writes its numbers through append_csv_double.
constexpr int ANGLE_DECIMALS = 1;
constexpr std::string_view COLUMN_GAP = " ";

// The pointer is set for passes from a file of sets. Without it the number indexes the satellite
// table, which counts from 1.
const ElementSet& elements_of(const SatellitePass& entry)
{
    if (entry.elements)
        return *entry.elements;
    return state().satellites.elements[static_cast<std::size_t>(entry.satellite)];
}

// The CSV's form: a pass cut at both ends gets the two flags joined by '+', an uncut one an empty
// field.
std::string flags_of(const Pass& pass)
{
    std::string flags;
    if (pass.from_start)
        flags += FROM_START_FLAG;
    if (pass.to_end) {
        if (!flags.empty())
            flags += '+';
        flags += TO_END_FLAG;
    }
    return flags;
}

// The table's flags: FROM_START_CELL and TO_END_CELL, side by side.
std::string table_flags_of(const Pass& pass)
{
    std::string flags;
    if (pass.from_start)
        flags += FROM_START_CELL;
    if (pass.to_end)
        flags += TO_END_CELL;
    return flags;
}

// The fields must stay in the order of PASSES_CSV_HEADER, and a field without a value still needs
// its comma, or the later ones would shift by a column.
std::string csv_row(const SatellitePass& entry)
{
    const Pass& pass = entry.pass;
    const ElementSet& elements = elements_of(entry);
    std::string row = std::to_string(entry.satellite);
    row += ',';
    append_csv_text(row, platform::terminal_name(elements.catalogue));
    row += ',';
    append_csv_text(row, platform::terminal_name(elements.name));
    // Both helpers put the comma before the value, so the row needs no trimming at its end.
    const auto instant = [&row](const PassPoint& point) {
        row += ',';
        row += iso8601_utc_text(platform::gmtime(point.time_s));
    };
    const auto number = [&row](double value) {
        row += ',';
        append_csv_double(row, value);
    };
    instant(pass.aos);
    number(pass.aos.angles.azimuth);
    instant(pass.max);
    number(pass.max.angles.elevation);
    number(pass.max.angles.azimuth);
    instant(pass.los);
    number(pass.los.angles.azimuth);
    row += ',';
    // The duration is in whole seconds, unlike the table's h:mm:ss.
    row += std::to_string(pass.los.time_s - pass.aos.time_s);
    number(pass.aos.angles.orbit_number);
    // A file of element sets has no frequencies: the field stays empty.
    if (entry.elements)
        row += ',';
    else
        number(elements.frequency);
    row += ',';
    row += flags_of(pass);
    row += ',';
    row += std::to_string(entry.light.sunlit_s);
    row += ',';
    row += visibility_text(entry.light.visibility);
    return row;
}

// With one decimal, 12.345 becomes "12.3".
std::string fixed(double value, int decimals)
{
    return platform::formatted_text("%.*f", decimals, value);
}

// "h:mm:ss", the hours not limited to a day.
std::string duration_text(std::int64_t seconds)
{
    // For 3725 s: 62 minutes, which give 1 hour and 2 minutes, and 5 seconds left over, so
    // "1:02:05". A pass of 90000 s reads "25:00:00".
    const std::int64_t minutes = seconds / SECONDS_PER_MINUTE;
    return platform::formatted_text("%lld:%02lld:%02lld",
        static_cast<long long>(minutes / MINUTES_PER_HOUR),
        static_cast<long long>(minutes % MINUTES_PER_HOUR),
        static_cast<long long>(seconds % SECONDS_PER_MINUTE));
}

// The visibility in the table's short column.
std::string_view visibility_column_text(Visibility visibility)
{
    // ECLIPSED leaves the switch for the common return, so the function has a result for a value
    // outside the cases too.
    switch (visibility) {
    case Visibility::VISIBLE:
        return VISIBLE_CELL;
    case Visibility::DAYLIGHT:
        return DAYLIGHT_CELL;
    case Visibility::ECLIPSED:
        break;
    }
    return ECLIPSED_CELL;
}

enum class Align { LEFT, RIGHT };
struct Column {
    std::string_view heading;
    Align align;
};
// The table fits a 132-column terminal: one blank between columns, the orbit number and the
// frequency left to the CSV, names cut to NAME_COLUMN_CHARS.
constexpr std::size_t COLUMN_COUNT = 14;
using Cells = std::array<std::string, COLUMN_COUNT>;
//                                                 heading       align
constexpr std::array<Column, COLUMN_COUNT> COLUMNS { {
    { "Sat", Align::RIGHT },
    { "Cat", Align::RIGHT },
    { "Name", Align::LEFT },
    { "AOS UTC", Align::LEFT },
    { "AOS local", Align::LEFT },
    { "AOS az", Align::RIGHT },
    { "Max UTC", Align::LEFT },
    { "Max el", Align::RIGHT },
    { "Max az", Align::RIGHT },
    { "LOS UTC", Align::LEFT },
    { "LOS az", Align::RIGHT },
    { "Duration", Align::RIGHT },
    { "Vis", Align::LEFT },
    { "Flags", Align::LEFT },
} };

// The cells are matched to COLUMNS by position alone: a new column needs its cell at the same
// place here and a higher COLUMN_COUNT. Maximum and LOS are given relative to the AOS, which
// carries the date.
Cells table_cells(const SatellitePass& entry)
{
    const Pass& pass = entry.pass;
    const ElementSet& elements = elements_of(entry);
    return {
        std::to_string(entry.satellite),
        platform::terminal_name(elements.catalogue),
        platform::terminal_name(table_name(elements.name)),
        date_time_text(platform::gmtime(pass.aos.time_s)),
        date_time_text(platform::localtime(pass.aos.time_s)),
        fixed(pass.aos.angles.azimuth, ANGLE_DECIMALS),
        time_of_day_after(pass.max.time_s, pass.aos.time_s),
        fixed(pass.max.angles.elevation, ANGLE_DECIMALS),
        fixed(pass.max.angles.azimuth, ANGLE_DECIMALS),
        time_of_day_after(pass.los.time_s, pass.aos.time_s),
        fixed(pass.los.angles.azimuth, ANGLE_DECIMALS),
        duration_text(pass.los.time_s - pass.aos.time_s),
        std::string(visibility_column_text(entry.light.visibility)),
        table_flags_of(pass),
    };
}

std::string table_line(const Cells& cells, const std::array<std::size_t, COLUMN_COUNT>& widths)
{
    std::string line;
    for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
        if (c > 0)
            line += COLUMN_GAP;
        // Measured as columns on the terminal and not as bytes, since a name may hold characters
        // for which the two differ.
        const std::size_t width = platform::terminal_width(cells[c]);
        // The min keeps the unsigned subtraction from wrapping round when a cell is wider than its
        // column: width 8 with a cell of 5 gives 3 blanks, with a cell of 9 none.
        const std::string padding(widths[c] - std::min(widths[c], width), ' ');
        line += COLUMNS[c].align == Align::RIGHT ? padding + cells[c] : cells[c] + padding;
    }
    // Drops the padding of the last columns. On a line of blanks find_last_not_of gives npos, and
    // npos + 1 is 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The table of count rows, row(k) giving the cells of the k-th: each row's cells are made once
// for the column widths and again when written, so that the table holds one row at a time.
template <typename Row> void write_table(std::size_t count, const Row& row, std::ostream& out)
{
    Cells heading;
    std::array<std::size_t, COLUMN_COUNT> widths {};
    for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
        heading[c] = COLUMNS[c].heading;
        // Headings are plain ASCII, so their byte count is their width; it is the least width of
        // the column, and the table keeps its shape with no rows.
        widths[c] = heading[c].size();
    }
    // This first round only measures. row(k) must give the same cells in the second round, or a
    // cell could outgrow its column.
    for (std::size_t k = 0; k < count; ++k) {
        const Cells cells = row(k);
        for (std::size_t c = 0; c < COLUMN_COUNT; ++c)
            widths[c] = std::max(widths[c], platform::terminal_width(cells[c]));
    }
    out << table_line(heading, widths) << '\n';
    for (std::size_t k = 0; k < count; ++k)
        out << table_line(row(k), widths) << '\n';
}

// The passes, each made printable by printable(pass), as the CSV or the table.
template <typename Passes, typename Printable>
void write_passes(const Passes& passes, const Printable& printable, bool csv, std::ostream& out)
{
    // CSV needs no widths, so the rows are written in one round. The header comes out even when
    // there are no passes.
    if (csv) {
        out << PASSES_CSV_HEADER << '\n';
        for (const auto& pass : passes)
            out << csv_row(printable(pass)) << '\n';
        return;
    }
    write_table(
        passes.size(), [&](std::size_t k) { return table_cells(printable(passes[k])); }, out);
}

// Reads the shared satellite table, so the element file must be loaded before. The dereference
// after the check relies on usage_error not returning.
std::vector<int> satellites_asked_for(const PassTableOptions& options)
{
    if (options.satellite) {
        const auto satellite = satellite_named(*options.satellite);
        if (!satellite)
            platform::usage_error(std::string(UNKNOWN_SATELLITE_MESSAGE) + "\"" + *options.satellite
                + "\" in " + std::string(ELEMENT_FILE_NAME));
        return { *satellite };
    }
    std::vector<int> all;
    for (int n = 1; n <= state().satellites.count; ++n)
        all.push_back(n);
    return all;
}

// The sets of the file --satellite names, or all of them.
std::vector<std::size_t> sets_asked_for(
    const std::vector<ElementSet>& sets, const PassTableOptions& options)
{
    // A name can match more than one set of the file, so this gives a list of indexes, counted
    // from 0. The message dereferences elements_file, so the function is for runs that have one.
    if (options.satellite) {
        std::vector<std::size_t> named = element_sets_named(sets, *options.satellite);
        if (named.empty())
            platform::usage_error(std::string(UNKNOWN_SATELLITE_MESSAGE) + "\"" + *options.satellite
                + "\" in " + *options.elements_file);
        return named;
    }
    // Each index stands for itself: 3 sets give 0, 1, 2.
    std::vector<std::size_t> all(sets.size());
    for (std::size_t k = 0; k < sets.size(); ++k)
        all[k] = k;
    return all;
}

// The loaded satellites' passes the selection keeps, in its order and cut to its top.
void select_passes(std::vector<SatellitePass>& passes, const PassSelection& selection)
{
    // The order of steps matters: filtering before the cut lets the top count kept passes. Of 10
    // passes with 5 high enough, a top of 3 gives the first 3 of those 5.
    std::erase_if(passes, [&](const SatellitePass& p) {
        return !is_selected(selection, p.pass.max.angles.elevation, p.light.visibility);
    });
    // The search delivers AOS order, so this sort changes the rows when another order was chosen.
    std::sort(passes.begin(), passes.end(), [&](const SatellitePass& a, const SatellitePass& b) {
        return comes_before(selection.order, rank_of(a), rank_of(b));
    });
    if (selection.top && passes.size() > *selection.top)
        passes.resize(*selection.top);
}

// Options left out keep the selection open: no least elevation, no cut, and AOS order.
PassSelection selection_of(const PassTableOptions& options)
{
    PassSelection selection;
    selection.min_elevation_deg = options.min_elevation_deg;
    selection.visible_only = options.visible_only;
    selection.order = options.order.value_or(PassOrder::AOS);
    if (options.top)
        selection.top = static_cast<std::size_t>(*options.top);
    return selection;
}

} // namespace

// A longer name gives up enough of its end for the marker, so the result is NAME_COLUMN_CHARS
// long, marker included; a name of just that length stays whole. Lengths are counted in bytes.
std::string table_name(std::string_view name)
{
    if (name.size() <= NAME_COLUMN_CHARS)
        return std::string(name);
    return std::string(name.substr(0, NAME_COLUMN_CHARS - CUT_NAME_MARKER.size()))
        + std::string(CUT_NAME_MARKER);
}

unsigned default_pass_jobs()
{
    // hardware_concurrency may return 0 when the number is not known, hence the least value of 1.
    return std::max(1U, std::thread::hardware_concurrency());
}

int run_pass_table(const CommandLine& command_line)
{
    return run_pass_table(command_line, std::cout);
}

int run_pass_table(const CommandLine& command_line, std::ostream& out)
{
    // A named object, so that it lasts until the function returns and covers the loading as well
    // as the search.
    const MessagesToStandardError redirect;
    const PassTableOptions& options = command_line.program.pass_table;
    std::vector<ElementSet> file_sets;
    std::vector<std::size_t> chosen;
    if (options.elements_file) {
        auto read = read_element_sets_file(*options.elements_file);
        if (!read)
            return EXIT_STATUS_NO_ELEMENT_FILE;
        // Printable passes point into file_sets, so it is declared outside the branch and left
        // unchanged until the plots are written.
        file_sets = std::move(*read);
        chosen = sets_asked_for(file_sets, options);
    } else {
        load_element_file();
    }
    // Must come before the search, which takes its station from the shared state.
    load_station();
    const std::vector<int> satellites
        = options.elements_file ? std::vector<int> {} : satellites_asked_for(options);

    // Read once, so that the age warning and the span start from the same second.
    const std::int64_t start = command_line.machine.clock_start.value_or(platform::time_now());
    if (!options.elements_file)
        warn_of_element_age(start);
    const double hours = options.hours.value_or(DEFAULT_PASS_HOURS);
    // Hours may be fractional and are rounded to whole seconds: 1.5 hours give 5400 s.
    const PassSpan span { start, start + std::llround(hours * SECONDS_PER_HOUR),
        options.horizon_deg.value_or(DEFAULT_PASS_HORIZON_DEG) };
    PassSearchOptions search;
    search.twilight_deg = options.twilight_deg.value_or(DEFAULT_TWILIGHT_DEG);
    search.jobs = options.jobs.value_or(default_pass_jobs());
    // Keeps the line-clearing control characters out of a log when standard error is redirected.
    search.show_progress = platform::standard_error_is_terminal();
    const PassSelection selection = selection_of(options);
    // Holds passes with full readings for the sky plots; it stays empty for a file of sets when no
    // plots are asked for.
    std::vector<SatellitePass> plotted;
    if (options.elements_file) {
        const CataloguePasses passes
            = find_catalogue_passes(file_sets, chosen, span, search, selection);
        write_passes(
            passes, [&](const CataloguePass& p) { return printed_pass(p, file_sets); }, options.csv,
            out);
        // The compact passes lack the readings that are not printed, so the model is run again for
        // them, and just for the rows that survived the selection.
        if (options.sky_plots_dir)
            for (const CataloguePass& p : passes)
                plotted.push_back(whole_pass(p, file_sets));
    } else {
        std::vector<SatellitePass> passes = find_satellite_passes(satellites, span, search);
        select_passes(passes, selection);
        write_passes(
            passes, [](const SatellitePass& p) { return p; }, options.csv, out);
        // These passes still have the search's full readings, so they are moved and not
        // recomputed; the move must follow the writing.
        plotted = std::move(passes);
    }
    // Flushed before the stream is tested, so that a write failing at the last moment, on a full
    // disk for example, still gives status 1.
    out.flush();
    int status = out ? 0 : 1;
    // The plots are tried even when the table could not be written; either failure makes the
    // status 1.
    if (options.sky_plots_dir && !write_sky_plots(plotted, *options.sky_plots_dir))
        status = 1;
    return status;
}
