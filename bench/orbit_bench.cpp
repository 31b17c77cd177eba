// The orbit model's cost: one propagation with look angles for a low, a Molniya and a
// geostationary element set, and a tracking cycle's computation for 16 satellites; and the
// same with SGP4 for the low set and for the Molniya set a day after its epoch, beside the
// default model at those instants.

#include "bench_sets.h"
#include "orbit/propagation.h"
#include "platform/base/units.h"
#include "platform/input/clock.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"
#include "state/time_base.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t INSTANTS = 1024;
constexpr std::int64_t STEP_S = 37;

// 2018-01-21T14:00:00Z, a day after the Molniya set's epoch.
constexpr std::int64_t MOLNIYA_DAY_AFTER_EPOCH_S = SETS_START_S + 14 * platform::SECONDS_PER_HOUR;

std::vector<std::tm> instants_from(std::int64_t start_s)
{
    std::vector<std::tm> tms;
    for (std::size_t i = 0; i < INSTANTS; ++i)
        tms.push_back(platform::gmtime(start_s + static_cast<std::int64_t>(i) * STEP_S));
    return tms;
}

// GMT breakdowns of instants STEP_S apart, so that every call computes a new position.
const std::vector<std::tm>& instants()
{
    static const std::vector<std::tm> list = instants_from(SETS_START_S);
    return list;
}

const std::vector<std::tm>& instants_a_day_after_molniya_epoch()
{
    static const std::vector<std::tm> list = instants_from(MOLNIYA_DAY_AFTER_EPOCH_S);
    return list;
}

// The model alone, with the terms kept as the program keeps them, seen from the default station.
void propagate_selected(benchmark::State& bench, const ElementSet& e,
    OrbitModel model = OrbitModel::KEPLER, const std::vector<std::tm>& tms = instants())
{
    const OrbitTerms terms = orbit_terms(e, model);
    const StationTerms station = station_terms(GroundStation {});
    std::size_t i = 0;
    for (auto _ : bench) {
        const Propagation result = propagate(e, terms, tms[i], &station);
        benchmark::DoNotOptimize(result.status);
        benchmark::DoNotOptimize(result.angles.longitude);
        benchmark::DoNotOptimize(result.angles.elevation);
        i = (i + 1) % INSTANTS;
    }
}

void BM_PropagateLowOrbit(benchmark::State& bench)
{
    propagate_selected(bench, ISS);
}
BENCHMARK(BM_PropagateLowOrbit);

void BM_PropagateMolniya(benchmark::State& bench)
{
    propagate_selected(bench, MOLNIYA);
}
BENCHMARK(BM_PropagateMolniya);

void BM_PropagateGeostationary(benchmark::State& bench)
{
    propagate_selected(bench, GOES_16);
}
BENCHMARK(BM_PropagateGeostationary);

void BM_Sgp4LowOrbit(benchmark::State& bench)
{
    propagate_selected(bench, ISS, OrbitModel::SGP4);
}
BENCHMARK(BM_Sgp4LowOrbit);

void BM_PropagateMolniyaDayAfterEpoch(benchmark::State& bench)
{
    propagate_selected(bench, MOLNIYA, OrbitModel::KEPLER, instants_a_day_after_molniya_epoch());
}
BENCHMARK(BM_PropagateMolniyaDayAfterEpoch);

void BM_Sgp4MolniyaDayAfterEpoch(benchmark::State& bench)
{
    propagate_selected(bench, MOLNIYA, OrbitModel::SGP4, instants_a_day_after_molniya_epoch());
}
BENCHMARK(BM_Sgp4MolniyaDayAfterEpoch);

// One cycle: every satellite in turn made current, its elements loaded and propagated, the
// selected one with its look angles.
void BM_TrackingCycleOf16Satellites(benchmark::State& bench)
{
    reset_state();
    SatelliteTable& table = state().satellites;
    table.count = MAX_SATELLITES;
    const std::array kinds { ISS, MOLNIYA, GOES_16 };
    for (std::size_t n = 1; n <= MAX_SATELLITES; ++n) {
        ElementSet& set = table.elements[n];
        set = kinds[n % kinds.size()];
        set.inclination += static_cast<double>(n);
        set.raan += 20.0 * static_cast<double>(n);
    }
    table.selected = 5;
    std::int64_t now = SETS_START_S;
    for (auto _ : bench) {
        set_clock(now);
        for (int n = 1; n <= table.count; ++n) {
            table.current = static_cast<std::int16_t>(n);
            load_current_elements(n);
            benchmark::DoNotOptimize(propagate_current());
            benchmark::DoNotOptimize(state().look_angles.latitude);
        }
        ++now;
    }
    bench.SetItemsProcessed(bench.iterations() * MAX_SATELLITES);
}
BENCHMARK(BM_TrackingCycleOf16Satellites);

} // namespace
