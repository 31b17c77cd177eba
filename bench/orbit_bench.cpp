// The orbit model's cost: one propagation with look angles for a low, a Molniya and a
// geostationary element set, and a tracking cycle's computation for 16 satellites.

#include "orbit/propagation.h"
#include "platform/clock.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"
#include "state/time_base.h"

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
const ElementSet ISS { .name = "ISS",
    .epoch_year = 18,
    .epoch_day = 20.89808844,
    .inclination = 51.6424,
    .raan = 32.9776,
    .eccentricity = 0.0003646,
    .arg_perigee = 28.7227,
    .mean_anomaly = 39.5332,
    .mean_motion = 15.5419008,
    .revolution = 9561,
    .frequency = 0.0 };
const ElementSet MOLNIYA { .name = "MOLNIYA 1-91",
    .epoch_year = 18,
    .epoch_day = 20.59692113,
    .inclination = 61.9914,
    .raan = 82.2968,
    .eccentricity = 0.7500781,
    .arg_perigee = 275.3765,
    .mean_anomaly = 275.9103,
    .mean_motion = 2.0066983,
    .revolution = 14149,
    .frequency = 0.0 };
const ElementSet GOES_16 { .name = "GOES 16",
    .epoch_year = 18,
    .epoch_day = 19.87773469,
    .inclination = 0.0069,
    .raan = 115.0916,
    .eccentricity = 0.0001074,
    .arg_perigee = 269.6956,
    .mean_anomaly = 335.2025,
    .mean_motion = 1.00271237,
    .revolution = 432,
    .frequency = 0.0 };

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

// The model alone, with the terms kept as the program keeps them, seen from the default station.
void propagate_selected(benchmark::State& bench, const ElementSet& e)
{
    const OrbitTerms terms = orbit_terms(e);
    const StationTerms station = station_terms(GroundStation {});
    const std::vector<std::tm>& tms = instants();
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
