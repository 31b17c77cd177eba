// A pass search over many element sets, one thread against every core, with either model: a
// synthetic catalogue made by a seeded generator from the sample's sets (their orbits turned
// to random nodes, perigees and phases, their inclinations and mean motions moved a little:
// low orbits mostly, as the sample has them, and some deep-space ones), searched for a day over
// the sample station.

#include "commands/pass_search.h"
#include "orbit/element_file.h"
#include "platform/base/units.h"
#include "varied_orbit.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// 2018-01-21T00:00:00Z, a day or two after the sample's epochs.
constexpr std::int64_t SAMPLE_START_S = 1516492800;
constexpr std::uint64_t CATALOGUE_SEED = 27;
const GroundStation SAMPLE_STATION { "Wallops Island, VA", 37.9462F, -75.4614F, 12.0F, "" };

std::vector<ElementSet> synthetic_catalogue(std::size_t count)
{
    const std::filesystem::path path = std::filesystem::path(TARVIK_SOURCE_DIR) / "data/tarv.dat";
    std::ifstream in(path, std::ios::binary);
    const std::string bytes { std::istreambuf_iterator<char>(in),
        std::istreambuf_iterator<char>() };
    const std::vector<ElementSet> sample = parse_element_file(bytes);
    std::mt19937_64 random(CATALOGUE_SEED);
    std::uniform_int_distribution<std::size_t> pick(0, sample.size() - 1);
    std::vector<ElementSet> sets;
    for (std::size_t k = 0; k < count; ++k) {
        ElementSet s = varied_orbit(sample[pick(random)], random);
        s.catalogue = std::to_string(k + 1);
        sets.push_back(s);
    }
    return sets;
}

unsigned every_core()
{
    return std::max(1U, std::thread::hardware_concurrency());
}

// Arguments: the number of sets, the model (0 kepler, 1 sgp4), the threads (0: every core).
void BM_CatalogueDayOfPasses(benchmark::State& bench)
{
    const auto count = static_cast<std::size_t>(bench.range(0));
    const OrbitModel model = bench.range(1) == 0 ? OrbitModel::KEPLER : OrbitModel::SGP4;
    PassSearchOptions options;
    options.jobs = bench.range(2) == 0 ? every_core() : static_cast<unsigned>(bench.range(2));
    const std::vector<ElementSet> sets = synthetic_catalogue(count);
    const StationTerms station = station_terms(SAMPLE_STATION);
    const PassSpan span { SAMPLE_START_S, SAMPLE_START_S + platform::SECONDS_PER_DAY, 0.0 };
    std::size_t passes = 0;
    for (auto _ : bench) {
        const std::vector<SatelliteSearch> found
            = search_element_sets(sets, model, station, span, options);
        passes = 0;
        for (const SatelliteSearch& f : found)
            passes += f.search.passes.size();
        benchmark::DoNotOptimize(passes);
    }
    bench.counters["passes"] = static_cast<double>(passes);
    bench.counters["jobs"] = static_cast<double>(options.jobs);
    bench.counters["sets_per_s"]
        = benchmark::Counter(static_cast<double>(count) * static_cast<double>(bench.iterations()),
            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CatalogueDayOfPasses)
    ->ArgNames({ "sets", "sgp4", "jobs" })
    ->Args({ 2000, 0, 1 })
    ->Args({ 2000, 0, 0 })
    ->Args({ 2000, 1, 1 })
    ->Args({ 2000, 1, 0 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
