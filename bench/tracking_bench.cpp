// One tracking cycle for 16 satellites: clock, panel, propagation, track points, marker save,
// draw and restore, clear. Headless, so the cycle's one-second pause only moves the virtual
// clock and what is timed is the cycle's own work.

#include "map/map_window.h"
#include "map/satellite_view.h"
#include "platform/machine/machine.h"
#include "screen/screen_layout.h"
#include "state/shared_state.h"
#include "tracker/main_loop.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

constexpr std::int64_t BENCH_CLOCK_S = 1'700'000'000; // 2023-11-14 22:13:20 GMT

struct OrbitKind {
    double inclination_deg;
    double mean_motion_rev_per_day;
    double eccentricity;
};
// One of each orbit class, repeated over the 16 satellites.
constexpr std::array<OrbitKind, 4> ORBITS { {
    //  incl.  rev/day   ecc.
    { 98.7, 14.26, 0.0012 }, // sun-synchronous
    { 51.6, 15.50, 0.0005 }, // space-station orbit
    { 63.4, 2.006, 0.7200 }, // highly eccentric
    { 0.05, 1.0027, 0.0002 }, // geostationary
} };

void set_up_tracking_screen()
{
    platform::MachineOptions options;
    options.headless = true;
    options.clock_start = BENCH_CLOCK_S;
    platform::start_machine(options);
    reset_state();
    init_graphics(GraphicsMode::FULL);
    set_world_bounds();
    compute_map_scale();
    SatelliteTable& satellites = state().satellites;
    satellites.count = MAX_SATELLITES;
    for (std::size_t i = 1; i <= MAX_SATELLITES; ++i) {
        const OrbitKind& orbit = ORBITS[i % ORBITS.size()];
        ElementSet& e = satellites.elements[i];
        e.name = "SAT";
        e.epoch_year = 23;
        e.epoch_day = 318.5;
        e.inclination = orbit.inclination_deg;
        e.raan = 22.5 * static_cast<double>(i);
        e.eccentricity = orbit.eccentricity;
        e.arg_perigee = 270.0;
        e.mean_anomaly = 20.0 * static_cast<double>(i);
        e.mean_motion = orbit.mean_motion_rev_per_day;
        e.revolution = 1000;
        e.frequency = 145.8;
    }
    allocate_marker_buffers();
}

void BM_TrackingCycle16Satellites(benchmark::State& bench)
{
    set_up_tracking_screen();
    for (auto _ : bench)
        run_tracking_cycle();
}
BENCHMARK(BM_TrackingCycle16Satellites)->Unit(benchmark::kMicrosecond);

} // namespace
