// A prediction run's step without its drawing: the clock moved on two minutes (with the
// listing's local time stamp), the selected satellite propagated with its look angles, the
// pass rules followed and, for a step in view, its record line formatted. A geostationary
// satellite high in the station's sky gives a record at every step; one on the far side none.

#include "bench_sets.h"
#include "orbit/propagation.h"
#include "platform/input/clock.h"
#include "predict/pass_detector.h"
#include "predict/pass_listing.h"
#include "predict/prediction_run.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"
#include "state/time_base.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

enum class Sky { IN_VIEW, FAR_SIDE };

void prediction_steps(benchmark::State& bench, Sky sky)
{
    reset_state();
    platform::apply_tz_setting("TZ=EST5EDT");
    SharedState& s = state();
    s.satellites.count = 1;
    s.satellites.selected = 1;
    s.satellites.elements[1] = GOES_16;
    s.station.latitude = 30.0F;
    s.station.longitude = sky == Sky::IN_VIEW ? -75.0F : 105.0F;
    set_clock(SETS_START_S);
    std::int64_t records = 0;
    for (auto _ : bench) {
        advance_clock(PREDICT_STEP_SECONDS);
        s.satellites.current = s.satellites.selected;
        load_current_elements(s.satellites.selected);
        const bool placed = propagate_current() == PROPAGATION_DONE;
        const PassStep step { placed, s.look_angles.elevation,
            static_cast<float>(s.look_angles.latitude),
            static_cast<float>(s.look_angles.longitude) };
        const PassEvents events = track_pass(s.pass_detector, step);
        if (events.in_view) {
            const PassLine line = pass_record_line({ s.time_base.listing_stamp,
                static_cast<double>(step.lat_deg), static_cast<double>(step.lon_deg),
                s.look_angles.azimuth, s.look_angles.elevation, s.look_angles.range,
                s.look_angles.altitude, s.look_angles.orbit_number });
            benchmark::DoNotOptimize(line.chars.data());
            ++records;
        }
        benchmark::DoNotOptimize(events);
    }
    bench.counters["records"] = benchmark::Counter(
        static_cast<double>(records) / static_cast<double>(bench.iterations()));
}

void BM_PredictionStepInView(benchmark::State& bench)
{
    prediction_steps(bench, Sky::IN_VIEW);
}
BENCHMARK(BM_PredictionStepInView);

void BM_PredictionStepOutOfView(benchmark::State& bench)
{
    prediction_steps(bench, Sky::FAR_SIDE);
}
BENCHMARK(BM_PredictionStepOutOfView);

// The record line alone.
void BM_PassRecordLine(benchmark::State& bench)
{
    const PassRecord record { "Wed Jan 10 08:18:00", 45.4, -98.4, 301.38, 1.57, 2175.57, 405.84,
        9400 };
    for (auto _ : bench) {
        const PassLine line = pass_record_line(record);
        benchmark::DoNotOptimize(line.chars.data());
    }
}
BENCHMARK(BM_PassRecordLine);

} // namespace
