/*
 * Finds when satellites pass over the station, several element sets at a time on a pool of
 * threads, and puts the passes in one order that does not depend on thread timing. Both searches
 * run search_satellite through run_in_parallel, count finished sets in an atomic that ProgressLine
 * reads, and report refused sets once the threads have joined. find_satellite_passes works on the
 * shared satellite table and changes its selection; find_catalogue_passes takes a caller's sets
 * and keeps compact CataloguePass records. Those are turned back into a SatellitePass by
 * printed_pass, or by whole_pass with the model run again. Station and orbit model come from the
 * shared state, so both must be loaded first.
 */
#include "commands/pass_search.h"

#include "commands/time_text.h"
#include "orbit/propagation.h"
#include "platform/base/formatted_text.h"
#include "platform/base/plain_text.h"
#include "platform/base/terminal_text.h"
#include "platform/input/clock.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

using platform::without_surrounding_blanks;

// Each refusal kind has its own message with its own arguments: the epoch's year, the SGP4 reason,
// or nothing beyond number, name and instant. Called from the caller's thread after the workers
// are done, so that reports come in a fixed order.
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

// One satellite's passes and their light: pure, so that satellites can be searched side by side.
SatelliteSearch search_satellite(const ElementSet& elements, OrbitModel model,
    const StationTerms& station, const PassSpan& span, double twilight_deg)
{
    // The terms are worked out once for the set and serve both the search and the light of each
    // pass. lights[p] belongs to passes[p]; the callers index both with the same p, so nothing may
    // be dropped from one alone.
    SatelliteSearch found;
    const OrbitTerms terms = orbit_terms(elements, model);
    found.search = find_passes(elements, terms, station, span);
    for (const Pass& pass : found.search.passes)
        found.lights.push_back(pass_light(elements, terms, station, pass, twilight_deg));
    return found;
}

// The progress line while `done` counts up to `total`: written from its own thread, which
// sleeps between rewrites, once the delay has passed; cleared when the search ends.
class ProgressLine {
public:
    ProgressLine(
        const PassSearchOptions& options, const std::atomic<std::size_t>& done, std::size_t total)
        : options_(options)
        , done_(done)
        , total_(total)
    {
        // Started in the constructor's body, when the members the thread uses, the mutex and the
        // flag among them, are already built. Without show_progress no thread exists and the
        // destructor has nothing to join.
        if (options.show_progress)
            thread_ = std::thread([this] { run(); });
    }
    // The running thread holds this object's address, so the object must stay where it was made.
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine()
    {
        if (!thread_.joinable())
            return;
        {
            // The flag is set under the mutex because run() tests it while holding the same mutex:
            // the change then cannot fall between that test and the wait, where the wake-up would
            // be lost and the join would last up to one more interval.
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }

private:
    void run()
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        bool shown = false;
        std::unique_lock lock(mutex_);
        for (;;) {
            const auto elapsed = Clock::now() - start;
            if (elapsed >= options_.progress_delay) {
                // Elapsed time is tested on each wake-up, so a search that ends before the delay
                // writes nothing. With the default delay of 1000 ms and a wake-up every 250 ms,
                // the line first appears at about the fourth wake-up.
                write(std::chrono::duration<double>(elapsed).count());
                shown = true;
            }
            // Tested after the write and before the wait: a search already over when the thread
            // gets the mutex does not wait at all.
            if (finished_)
                break;
            // The wait gives up the mutex, which lets the destructor set the flag; the predicate
            // keeps a spurious wake-up from causing an early rewrite.
            woken_.wait_for(lock, PASS_PROGRESS_EVERY, [this] { return finished_; });
        }
        // Nothing is sent to the stream unless a line was written, so a short search leaves no
        // control characters behind.
        if (shown) {
            std::fputs(LINE_START, options_.progress_stream);
            std::fputs(CLEAR_TO_LINE_END, options_.progress_stream);
            std::fflush(options_.progress_stream);
        }
    }

    void write(double elapsed_s) const
    {
        const std::size_t done = done_.load();
        std::string line = LINE_START;
        line += platform::formatted_text(PASS_PROGRESS_MESSAGE, done, total_);
        // The time left assumes the remaining sets take as long as the finished ones: 200 of 1000
        // sets in 10 s gives 10 * 800 / 200 = 40 s. With no set done the division would be by
        // zero, so the part is left out.
        if (done > 0)
            line += platform::formatted_text(PASS_PROGRESS_LEFT_MESSAGE,
                std::llround(
                    elapsed_s * static_cast<double>(total_ - done) / static_cast<double>(done)));
        // Clears what remains of a longer previous line, for instance when the seconds left fall
        // from 100 to 99.
        line += CLEAR_TO_LINE_END;
        std::fputs(line.c_str(), options_.progress_stream);
        std::fflush(options_.progress_stream);
    }

    // References, not copies: the options and the counter must outlive this object, so callers
    // declare the counter before it.
    const PassSearchOptions& options_;
    const std::atomic<std::size_t>& done_;
    const std::size_t total_;
    std::mutex mutex_;
    std::condition_variable woken_;
    // Guarded by mutex_.
    bool finished_ = false;
    std::thread thread_;
};

// The threads that share count pieces of work: jobs, but no more than there are pieces.
std::size_t thread_count(std::size_t count, unsigned jobs)
{
    // At least one, as the caller's thread takes part even with no work or jobs given as 0: 8 jobs
    // for 3 pieces give 3, 0 jobs give 1.
    return std::max<std::size_t>(1, std::min<std::size_t>(std::max(jobs, 1U), count));
}

// work(thread, 0) .. work(thread, count - 1), each once, shared out to thread_count(count, jobs)
// threads (numbered from 0; the caller's is 0) that take the next index from one counter.
template <typename Work> void run_in_parallel(std::size_t count, unsigned jobs, const Work& work)
{
    const std::size_t threads = thread_count(count, jobs);
    // The atomic increment hands each index to one thread. Threads go on past count by one step
    // each, which ends their loops. Slow pieces do not hold up the others, since no range is fixed
    // beforehand.
    std::atomic<std::size_t> next { 0 };
    const auto worker = [&](std::size_t thread) {
        for (std::size_t k = next++; k < count; k = next++)
            work(thread, k);
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker, t);
    // The caller works as thread 0 and then joins the rest, so the references the worker captured
    // stay valid until the last thread has ended.
    worker(0);
    for (std::thread& thread : pool)
        thread.join();
}

// The passes of the searches in order of AOS and number, the refusals reported in the sets'
// order. Each search is let go once its passes are taken, so that the passes are not held twice.
std::vector<SatellitePass> collected_passes(const std::vector<ElementSet>& sets,
    std::vector<SatelliteSearch>&& searches, const std::vector<int>& numbers)
{
    // Counted first so that the vector is allocated once; growing it would hold old and new
    // storage together.
    std::size_t total = 0;
    for (const SatelliteSearch& found : searches)
        total += found.search.passes.size();
    std::vector<SatellitePass> passes;
    passes.reserve(total);
    for (std::size_t k = 0; k < sets.size(); ++k) {
        SatelliteSearch& found = searches[k];
        // A refused set is reported and left out whole, even if its search had gathered passes
        // before the refusal.
        if (found.search.status != PROPAGATION_DONE) {
            report_refusal(numbers[k], sets[k], found.search);
            continue;
        }
        // The elements pointer stays null here, which tells later readers to take the set from the
        // satellite table by its number.
        for (std::size_t p = 0; p < found.search.passes.size(); ++p)
            passes.push_back({ numbers[k], found.search.passes[p], found.lights[p] });
        found = {};
    }
    std::sort(passes.begin(), passes.end(), [](const SatellitePass& a, const SatellitePass& b) {
        return comes_before(PassOrder::AOS, rank_of(a), rank_of(b));
    });
    return passes;
}

// Copies the readings that printed_pass restores; a field added to one must be added to the other.
CataloguePass catalogue_pass(std::size_t set, const Pass& pass, const PassLight& light)
{
    CataloguePass compact;
    compact.aos_s = pass.aos.time_s;
    compact.max_s = pass.max.time_s;
    compact.los_s = pass.los.time_s;
    compact.aos_azimuth_deg = pass.aos.angles.azimuth;
    compact.aos_orbit_number = pass.aos.angles.orbit_number;
    compact.max_elevation_deg = pass.max.angles.elevation;
    compact.max_azimuth_deg = pass.max.angles.azimuth;
    compact.los_azimuth_deg = pass.los.angles.azimuth;
    compact.sunlit_s = light.sunlit_s;
    compact.set = static_cast<std::uint32_t>(set);
    compact.visibility = light.visibility;
    compact.from_start = pass.from_start;
    compact.to_end = pass.to_end;
    return compact;
}

// Ranks by the printed number, place in the file plus one, so set 0 ranks as satellite 1 and ties
// fall as in the loaded table's ranking.
PassRank rank_of(const CataloguePass& pass)
{
    return { pass.aos_s, static_cast<int>(pass.set) + 1, pass.max_elevation_deg };
}

// Orders catalogue passes as comes_before does.
struct CatalogueOrder {
    PassOrder order = PassOrder::AOS;
    bool operator()(const CataloguePass& a, const CataloguePass& b) const
    {
        return comes_before(order, rank_of(a), rank_of(b));
    }
};

// One thread's best `top` passes so far, as a heap whose first is the last of them in order.
class TopPasses {
public:
    TopPasses(std::size_t top, PassOrder order)
        : top_(top)
        , before_ { order }
    {
    }
    // With top 2 by AOS and passes at 100 and 300 kept, one at 400 is turned away at once, while
    // one at 200 goes in and 300 is popped. The test for 0 comes first because front() needs a
    // non-empty vector.
    void offer(const CataloguePass& pass)
    {
        if (top_ == 0 || (kept_.size() == top_ && !before_(pass, kept_.front())))
            return;
        kept_.push_back(pass);
        std::push_heap(kept_.begin(), kept_.end(), before_);
        // pop_heap moves the last pass in order to the back, where pop_back removes it, so at most
        // one pass too many is held.
        if (kept_.size() > top_) {
            std::pop_heap(kept_.begin(), kept_.end(), before_);
            kept_.pop_back();
        }
    }
    std::vector<CataloguePass>& kept() { return kept_; }

private:
    std::size_t top_;
    CatalogueOrder before_;
    std::vector<CataloguePass> kept_;
};

} // namespace

std::optional<int> satellite_named(std::string_view text)
{
    const SatelliteTable& table = state().satellites;
    const std::string_view wanted = without_surrounding_blanks(text);
    // Text that parses as a number is taken as a number and not tried as a name: with 20
    // satellites, "25" gives nothing even if one is called 25.
    if (const auto number = platform::parse_number<int>(wanted))
        return *number >= 1 && *number <= table.count ? number : std::nullopt;
    // Entries are numbered from 1, so the loop includes count.
    for (int n = 1; n <= table.count; ++n)
        if (platform::same_name_ignoring_case(
                without_surrounding_blanks(table.elements[static_cast<std::size_t>(n)].name),
                wanted))
            return n;
    return std::nullopt;
}

// A strict order, as std::sort and the heap functions need: equal ranks give false both ways. By
// MAX_ELEVATION, 80 degrees comes before 45 whatever the AOS; two at 80 fall through to the
// earlier AOS, then to the lower number.
bool comes_before(PassOrder order, const PassRank& a, const PassRank& b)
{
    if (order == PassOrder::MAX_ELEVATION && a.max_elevation_deg != b.max_elevation_deg)
        return a.max_elevation_deg > b.max_elevation_deg;
    if (order == PassOrder::SATELLITE && a.satellite != b.satellite)
        return a.satellite < b.satellite;
    if (a.aos_s != b.aos_s)
        return a.aos_s < b.aos_s;
    return a.satellite < b.satellite;
}

PassRank rank_of(const SatellitePass& pass)
{
    return { pass.pass.aos.time_s, pass.satellite, pass.pass.max.angles.elevation };
}

bool is_selected(const PassSelection& selection, double max_elevation_deg, Visibility visibility)
{
    // Written as a negated >= so that a NaN elevation is dropped as well. The limit itself is
    // kept: with 10 asked for, 10.0 passes and 9.9 does not.
    if (selection.min_elevation_deg && !(max_elevation_deg >= *selection.min_elevation_deg))
        return false;
    return !selection.visible_only || visibility == Visibility::VISIBLE;
}

std::vector<SatelliteSearch> search_element_sets(const std::vector<ElementSet>& sets,
    OrbitModel model, const StationTerms& station, const PassSpan& span,
    const PassSearchOptions& options)
{
    // Sized beforehand so that each thread writes to its own element, without a lock and without
    // the vector moving.
    std::vector<SatelliteSearch> searches(sets.size());
    std::atomic<std::size_t> done { 0 };
    const auto search_one = [&](std::size_t, std::size_t k) {
        searches[k] = search_satellite(sets[k], model, station, span, options.twilight_deg);
        ++done;
    };
    // Declared after the counter, so it is destroyed first: its thread is joined and the line
    // cleared before the counter goes and before the caller prints reports.
    const ProgressLine progress(options, done, sets.size());
    run_in_parallel(sets.size(), options.jobs, search_one);
    return searches;
}

std::vector<SatellitePass> find_satellite_passes(
    const std::vector<int>& satellites, const PassSpan& span, const PassSearchOptions& options)
{
    SharedState& s = state();
    SatelliteTable& table = s.satellites;
    const StationTerms station = station_terms(s.station);
    // The sets are copied in the order of the satellites, so sets[k], searches[k] and
    // satellites[k] belong together.
    std::vector<ElementSet> sets;
    for (const int satellite : satellites)
        sets.push_back(table.elements[static_cast<std::size_t>(satellite)]);
    std::vector<SatelliteSearch> searches
        = search_element_sets(sets, s.orbit_model, station, span, options);

    std::vector<SatellitePass> passes = collected_passes(sets, std::move(searches), satellites);
    // Done after the search, on the caller's thread. An empty list has no last satellite and
    // leaves the selection as it was.
    if (!satellites.empty()) {
        const auto last = static_cast<std::int16_t>(satellites.back());
        table.selected = last;
        table.current = last;
        load_current_elements(satellites.back());
    }
    return passes;
}

CataloguePasses find_catalogue_passes(const std::vector<ElementSet>& sets,
    const std::vector<std::size_t>& chosen, const PassSpan& span, const PassSearchOptions& options,
    const PassSelection& selection)
{
    const SharedState& s = state();
    const StationTerms station = station_terms(s.station);
    // Without a top, every set's passes are added to the one store as its search ends (under
    // the lock: a few passes a set); with one, each thread keeps its best and they are added at
    // the end. The store grows in small blocks, so nothing is held twice.
    CataloguePasses passes;
    std::mutex passes_mutex;
    std::vector<TopPasses> by_thread;
    // One heap for each thread that run_in_parallel will number; both must call thread_count with
    // the same arguments, or by_thread[thread] would run out of range.
    if (selection.top)
        by_thread.assign(
            thread_count(chosen.size(), options.jobs), TopPasses(*selection.top, selection.order));
    // Filled for refused sets alone. The reporting loop relies on an untouched PassSearch having
    // the status PROPAGATION_DONE.
    std::vector<PassSearch> refusals(chosen.size());
    std::atomic<std::size_t> done { 0 };
    const auto search_one = [&](std::size_t thread, std::size_t k) {
        const std::size_t set = chosen[k];
        SatelliteSearch found
            = search_satellite(sets[set], s.orbit_model, station, span, options.twilight_deg);
        if (found.search.status != PROPAGATION_DONE) {
            refusals[k] = std::move(found.search);
            ++done;
            return;
        }
        // Gathered here first so that the mutex is taken once for a set and not for each pass.
        std::vector<CataloguePass> kept;
        for (std::size_t p = 0; p < found.search.passes.size(); ++p) {
            const CataloguePass pass = catalogue_pass(set, found.search.passes[p], found.lights[p]);
            if (!is_selected(selection, pass.max_elevation_deg, pass.visibility))
                continue;
            if (selection.top)
                by_thread[thread].offer(pass);
            else
                kept.push_back(pass);
        }
        if (!kept.empty()) {
            const std::lock_guard lock(passes_mutex);
            passes.insert(passes.end(), kept.begin(), kept.end());
        }
        ++done;
    };
    {
        // The inner block ends the progress line before the refusals are written, so that they do
        // not land on a half-drawn line.
        const ProgressLine progress(options, done, chosen.size());
        run_in_parallel(chosen.size(), options.jobs, search_one);
    }
    for (std::size_t k = 0; k < chosen.size(); ++k)
        if (refusals[k].status != PROPAGATION_DONE)
            report_refusal(static_cast<int>(chosen[k] + 1), sets[chosen[k]], refusals[k]);

    // A pass among the best N of all is also among the best N of its thread, so none is lost: 4
    // threads with a top of 10 leave at most 40, which are sorted and cut to 10.
    for (TopPasses& part : by_thread)
        passes.insert(passes.end(), part.kept().begin(), part.kept().end());
    // Needed without a top too, since the sets' passes were added in the order their searches
    // happened to end.
    std::sort(passes.begin(), passes.end(), CatalogueOrder { selection.order });
    if (selection.top && passes.size() > *selection.top)
        passes.resize(*selection.top);
    return passes;
}

// The result points into sets, so the vector must outlive it and must not be resized meanwhile.
SatellitePass printed_pass(const CataloguePass& pass, const std::vector<ElementSet>& sets)
{
    SatellitePass printed;
    printed.satellite = static_cast<int>(pass.set) + 1;
    printed.elements = &sets[pass.set];
    printed.pass.aos.time_s = pass.aos_s;
    printed.pass.aos.angles.azimuth = pass.aos_azimuth_deg;
    printed.pass.aos.angles.orbit_number = pass.aos_orbit_number;
    printed.pass.max.time_s = pass.max_s;
    printed.pass.max.angles.elevation = pass.max_elevation_deg;
    printed.pass.max.angles.azimuth = pass.max_azimuth_deg;
    printed.pass.los.time_s = pass.los_s;
    printed.pass.los.angles.azimuth = pass.los_azimuth_deg;
    printed.pass.from_start = pass.from_start;
    printed.pass.to_end = pass.to_end;
    printed.light = { pass.sunlit_s, pass.visibility };
    return printed;
}

// Runs the model again at the three stored seconds, which gives the search's readings as long as
// the station and orbit model in the shared state have not changed since.
SatellitePass whole_pass(const CataloguePass& pass, const std::vector<ElementSet>& sets)
{
    const SharedState& s = state();
    SatellitePass whole = printed_pass(pass, sets);
    const ElementSet& elements = *whole.elements;
    const OrbitTerms terms = orbit_terms(elements, s.orbit_model);
    const StationTerms station = station_terms(s.station);
    for (PassPoint* point : { &whole.pass.aos, &whole.pass.max, &whole.pass.los })
        point->angles = propagate_at(elements, terms, station, point->time_s).angles;
    return whole;
}
