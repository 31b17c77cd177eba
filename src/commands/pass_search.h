#pragma once
// The passes of the loaded satellites over the loaded station, for the pass table and its sky
// plots: each satellite made the selected one, its passes found by the orbit model's pass
// search with the terms the tracking screen keeps for it, so that every angle is the one the
// screen shows at that second.

#include "state/program_options.h"
#include "orbit/pass_search.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

struct SatellitePass {
    int satellite = 0; // 1..count of the satellite table
    Pass pass;
    PassLight light;
    // The element set, when it is not the satellite table's (--elements).
    const ElementSet* elements = nullptr;
};

// How the passes are searched: the Sun's elevation at the station below which the sky counts
// as dark, and how many threads share the satellites (each satellite's search is independent
// and its results do not depend on the count).
struct PassSearchOptions {
    double twilight_deg = DEFAULT_TWILIGHT_DEG;
    unsigned jobs = 1;
    // A progress line on the stream (a terminal), once the search has run for the delay:
    // PASS_PROGRESS_MESSAGE rewritten in place, and cleared at the end.
    bool show_progress = false;
    std::chrono::milliseconds progress_delay { 1000 };
    std::FILE* progress_stream = stderr;
};
// The sets searched, of how many, and about how many seconds are left; without the last part
// until a set is done.
inline constexpr const char* PASS_PROGRESS_MESSAGE = "tarvik: %zu of %zu sets searched";
inline constexpr const char* PASS_PROGRESS_LEFT_MESSAGE = ", about %lld s left";
// Back to the line's start; with CLEAR_TO_LINE_END, the line erased.
inline constexpr const char* LINE_START = "\r";
inline constexpr const char* CLEAR_TO_LINE_END = "\x1b[K";
// How often the line is rewritten.
inline constexpr std::chrono::milliseconds PASS_PROGRESS_EVERY { 250 };

// Written on standard error for a satellite the model refuses: its number, its
// name, the instant (ISO 8601), and for an instant before the epoch's year that year.
inline constexpr const char* PASSES_BEFORE_EPOCH_YEAR_MESSAGE
    = "tarvik: satellite %d (%s) cannot be propagated at %s, before its epoch's year %d; "
      "its passes are left out\n";
inline constexpr const char* PASSES_SGP4_REFUSED_MESSAGE
    = "tarvik: satellite %d (%s) cannot be propagated at %s (SGP4: %s); "
      "its passes are left out\n";
inline constexpr const char* PASSES_REFUSED_MESSAGE
    = "tarvik: satellite %d (%s) cannot be propagated at %s (its element set is damaged); "
      "its passes are left out\n";

// The satellite of the loaded table the text names: a whole number from 1 to count, else the
// first whose name equals the text, both without surrounding blanks and regardless of case.
std::optional<int> satellite_named(std::string_view text);

// One element set's passes and their light.
struct SatelliteSearch {
    PassSearch search;
    std::vector<PassLight> lights; // one a pass
};

// The passes of each element set over the station within the span, in the sets' order: each
// set's search pure and independent of the others', shared out to options.jobs threads, with
// the progress line of the options. The results do not depend on the number of threads.
std::vector<SatelliteSearch> search_element_sets(const std::vector<ElementSet>& sets,
    OrbitModel model, const StationTerms& station, const PassSpan& span,
    const PassSearchOptions& options);

// One pass of a search over a file of element sets, held as compactly as the pass table and its
// CSV allow: its set by place in the file instead of a copy of the set, the three seconds, and of
// the model's readings only the values printed. A day of a whole catalogue so holds in a few
// tens of MB.
struct CataloguePass {
    std::int64_t aos_s = 0; // seconds since 1970-01-01 00:00:00 GMT, as Pass has them
    std::int64_t max_s = 0;
    std::int64_t los_s = 0;
    double aos_azimuth_deg = 0.0;
    double aos_orbit_number = 0.0;
    double max_elevation_deg = 0.0;
    double max_azimuth_deg = 0.0;
    double los_azimuth_deg = 0.0;
    std::int64_t sunlit_s = 0;
    std::uint32_t set = 0; // index into the file's sets; the table numbers it set + 1
    Visibility visibility = Visibility::ECLIPSED;
    bool from_start = false;
    bool to_end = false;
};

// Which passes the table keeps and in what order.
struct PassSelection {
    std::optional<double> min_elevation_deg; // the maximum reaches it
    bool visible_only = false;
    PassOrder order = PassOrder::AOS;
    std::optional<std::size_t> top; // only the first N in order
};

// What orders two passes: the AOS, the satellite's number and the highest elevation.
struct PassRank {
    std::int64_t aos_s = 0;
    int satellite = 0;
    double max_elevation_deg = 0.0;
};
// Whether a comes before b: by AOS and then number, or first by the highest elevation (highest
// first) or by number with AOS and number deciding among equals. No two passes rank alike, so
// any sort gives the same rows.
bool comes_before(PassOrder order, const PassRank& a, const PassRank& b);
// The rank of a loaded satellite's pass.
PassRank rank_of(const SatellitePass& pass);
// Whether the selection keeps a pass of that highest elevation and visibility.
bool is_selected(const PassSelection& selection, double max_elevation_deg, Visibility visibility);

// The selected passes of the chosen sets (indexes into sets; numbered from 1 by their place in
// sets) within the span with their light, in the selection's order and cut to its top; a set the
// model refuses is reported (in the order of chosen) and has no passes. Each set's passes are
// made compact as soon as its search ends, and with a top each thread keeps only the best so
// many of its own, so that memory grows with the passes kept (held in small blocks, which the
// sort orders in place). The loaded satellites are left as they were; the results do not depend
// on the number of threads.
using CataloguePasses = std::deque<CataloguePass>;
CataloguePasses find_catalogue_passes(const std::vector<ElementSet>& sets,
    const std::vector<std::size_t>& chosen, const PassSpan& span, const PassSearchOptions& options,
    const PassSelection& selection);

// The pass as the table and the CSV print it, pointing at its set in sets; the model's readings
// that are not printed are left zero.
SatellitePass printed_pass(const CataloguePass& pass, const std::vector<ElementSet>& sets);
// The pass with every reading of the model at its AOS, maximum and LOS, as the search made them
// (for the sky plots).
SatellitePass whole_pass(const CataloguePass& pass, const std::vector<ElementSet>& sets);

// The passes of the satellites (numbers 1..count) within the span with their light, in order of
// AOS (and of satellite number at the same AOS). Leaves the last satellite selected and current.
// A satellite the model refuses is reported and has no passes; the reports come in the order of
// the satellites whatever the number of jobs.
std::vector<SatellitePass> find_satellite_passes(const std::vector<int>& satellites,
    const PassSpan& span, const PassSearchOptions& options = {});
