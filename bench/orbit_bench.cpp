// The orbit model's cost: one propagation with look angles for a low, a Molniya and a
// geostationary element set, and a tracking cycle's computation for 16 satellites.

#include "core/shared_state.h"
#include "orbit/propagation.h"
#include "orbit/time_base.h"
#include "platform/clock.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

// 2018-01-21T00:00:00Z, a day or so after the sets' epochs.
constexpr std::int64_t START_S = 1516492800;
constexpr std::size_t INSTANTS = 1024;
constexpr std::int64_t STEP_S = 37;

// From gpredict's satellite data of January 2018.
constexpr CurrentElements ISS { 9561, 18, 20.89808844, 51.6424, 0.0003646, 39.5332, 15.5419008,
    32.9776, 28.7227 };
constexpr CurrentElements MOLNIYA { 14149, 18, 20.59692113, 61.9914, 0.7500781, 275.9103, 2.0066983,
    82.2968, 275.3765 };
constexpr CurrentElements GOES_16 { 432, 18, 19.87773469, 0.0069, 0.0001074, 335.2025, 1.00271237,
    115.0916, 269.6956 };

// GMT breakdowns of instants STEP_S apart, so that every call computes a new position.
const std::vector<std::tm>& instants()
{
    static const std::vector<std::tm> list = [] {
        std::vector<std::tm> tms;
        for (std::size_t i = 0; i < INSTANTS; ++i)
            tms.push_back(platform::gmtime(START_S + static_cast<std::int64_t>(i) * STEP_S));
        return tms;
    }();
    return list;
}

void propagate_selected(benchmark::State& bench, const CurrentElements& e)
{
    reset_state();
    state().satellites.current = 1;
    state().satellites.selected = 1;
    const std::vector<std::tm>& tms = instants();
    std::size_t i = 0;
    double longitude = 0.0;
    double latitude = 0.0;
    for (auto _ : bench) {
        const std::int16_t status
            = propagate(e.revolution, e.epoch_year, e.epoch_day, e.inclination, e.eccentricity,
                e.mean_anomaly, e.mean_motion, e.raan, e.arg_perigee, tms[i], longitude, latitude);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(longitude);
        benchmark::DoNotOptimize(state().look_angles.elevation);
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

// One cycle: every satellite in turn made current, its elements loaded and propagated, the
// selected one with its look angles.
void BM_TrackingCycleOf16Satellites(benchmark::State& bench)
{
    reset_state();
    SatelliteTable& table = state().satellites;
    table.count = MAX_SATELLITES;
    const std::array kinds { ISS, MOLNIYA, GOES_16 };
    for (std::size_t n = 1; n <= MAX_SATELLITES; ++n) {
        const CurrentElements& e = kinds[n % kinds.size()];
        ElementSet& set = table.elements[n];
        set.revolution = e.revolution;
        set.epoch_year = e.epoch_year;
        set.epoch_day = e.epoch_day;
        set.inclination = e.inclination + static_cast<double>(n);
        set.eccentricity = e.eccentricity;
        set.mean_anomaly = e.mean_anomaly;
        set.mean_motion = e.mean_motion;
        set.raan = e.raan + 20.0 * static_cast<double>(n);
        set.arg_perigee = e.arg_perigee;
    }
    table.selected = 5;
    std::int64_t now = START_S;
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
