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
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

std::string_view trimmed(std::string_view text)
{
    return platform::without_surrounding_blanks(text);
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

// One satellite's passes and their light: pure, so that satellites can be searched side by side.
SatelliteSearch search_satellite(const ElementSet& elements, OrbitModel model,
    const StationTerms& station, const PassSpan& span, double twilight_deg)
{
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
        if (options.show_progress)
            thread_ = std::thread([this] { run(); });
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine()
    {
        if (!thread_.joinable())
            return;
        {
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
                write(std::chrono::duration<double>(elapsed).count());
                shown = true;
            }
            if (finished_)
                break;
            woken_.wait_for(lock, PASS_PROGRESS_EVERY, [this] { return finished_; });
        }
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
        if (done > 0)
            line += platform::formatted_text(PASS_PROGRESS_LEFT_MESSAGE,
                std::llround(
                    elapsed_s * static_cast<double>(total_ - done) / static_cast<double>(done)));
        line += CLEAR_TO_LINE_END;
        std::fputs(line.c_str(), options_.progress_stream);
        std::fflush(options_.progress_stream);
    }

    const PassSearchOptions& options_;
    const std::atomic<std::size_t>& done_;
    const std::size_t total_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool finished_ = false;
    std::thread thread_;
};

// work(0) .. work(count - 1), each once, shared out to up to `jobs` threads that take the next
// index from one counter.
template <typename Work> void run_in_parallel(std::size_t count, unsigned jobs, const Work& work)
{
    const std::size_t threads = std::min<std::size_t>(std::max(jobs, 1U), count);
    if (threads <= 1) {
        for (std::size_t k = 0; k < count; ++k)
            work(k);
        return;
    }
    std::atomic<std::size_t> next { 0 };
    const auto worker = [&] {
        for (std::size_t k = next++; k < count; k = next++)
            work(k);
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool)
        thread.join();
}

// The passes of the searches in order of AOS and number, the refusals reported in the sets'
// order. Each search is let go once its passes are taken, so that the passes are not held twice.
std::vector<SatellitePass> collected_passes(const std::vector<ElementSet>& sets,
    std::vector<SatelliteSearch>&& searches, const std::vector<int>& numbers)
{
    std::size_t total = 0;
    for (const SatelliteSearch& found : searches)
        total += found.search.passes.size();
    std::vector<SatellitePass> passes;
    passes.reserve(total);
    for (std::size_t k = 0; k < sets.size(); ++k) {
        SatelliteSearch& found = searches[k];
        if (found.search.status != PROPAGATION_DONE) {
            report_refusal(numbers[k], sets[k], found.search);
            continue;
        }
        for (std::size_t p = 0; p < found.search.passes.size(); ++p)
            passes.push_back({ numbers[k], found.search.passes[p], found.lights[p] });
        found = {};
    }
    std::sort(passes.begin(), passes.end(), [](const SatellitePass& a, const SatellitePass& b) {
        return a.pass.aos.time_s != b.pass.aos.time_s ? a.pass.aos.time_s < b.pass.aos.time_s
                                                      : a.satellite < b.satellite;
    });
    return passes;
}

} // namespace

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

std::vector<SatelliteSearch> search_element_sets(const std::vector<ElementSet>& sets,
    OrbitModel model, const StationTerms& station, const PassSpan& span,
    const PassSearchOptions& options)
{
    std::vector<SatelliteSearch> searches(sets.size());
    std::atomic<std::size_t> done { 0 };
    const auto search_one = [&](std::size_t k) {
        searches[k] = search_satellite(sets[k], model, station, span, options.twilight_deg);
        ++done;
    };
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
    std::vector<ElementSet> sets;
    for (const int satellite : satellites)
        sets.push_back(table.elements[static_cast<std::size_t>(satellite)]);
    std::vector<SatelliteSearch> searches
        = search_element_sets(sets, s.orbit_model, station, span, options);

    std::vector<SatellitePass> passes = collected_passes(sets, std::move(searches), satellites);
    if (!satellites.empty()) {
        const auto last = static_cast<std::int16_t>(satellites.back());
        table.selected = last;
        table.current = last;
        load_current_elements(satellites.back());
    }
    return passes;
}

std::vector<SatellitePass> find_element_set_passes(const std::vector<ElementSet>& sets,
    const std::vector<std::size_t>& chosen, const PassSpan& span, const PassSearchOptions& options)
{
    const SharedState& s = state();
    std::vector<ElementSet> searched;
    std::vector<int> numbers;
    for (const std::size_t k : chosen) {
        searched.push_back(sets[k]);
        numbers.push_back(static_cast<int>(k + 1));
    }
    std::vector<SatelliteSearch> searches
        = search_element_sets(searched, s.orbit_model, station_terms(s.station), span, options);
    std::vector<SatellitePass> passes = collected_passes(searched, std::move(searches), numbers);
    for (SatellitePass& entry : passes)
        entry.elements = &sets[static_cast<std::size_t>(entry.satellite - 1)];
    return passes;
}
