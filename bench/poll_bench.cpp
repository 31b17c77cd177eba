// The cost of one key poll (kbhit) in the window and headless: the zoom, globe and prediction
// loops poll between small steps, the globe's coastline pass before every record.

#include "bench_machine.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine/machine.h"
#include "platform/window/sdl_window.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>

namespace {

void BM_KeyPollHeadless(benchmark::State& bench)
{
    start_headless_with_long_script();
    for (auto _ : bench)
        benchmark::DoNotOptimize(kbhit());
}
BENCHMARK(BM_KeyPollHeadless);

// The window on SDL's off-screen driver: what a poll costs when the window system is not
// pumped, amortised over the polls between two pumps.
void BM_KeyPollWindow(benchmark::State& bench)
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::MachineOptions options;
    options.clock_start = BENCH_MACHINE_CLOCK_S;
    platform::start_machine(options);
    if (!platform::open_window()) {
        bench.SkipWithError("no window on SDL's dummy video driver");
        start_headless_with_long_script();
        return;
    }
    for (auto _ : bench)
        benchmark::DoNotOptimize(kbhit());
    platform::close_window();
    ::unsetenv("SDL_VIDEODRIVER");
    start_headless_with_long_script();
}
BENCHMARK(BM_KeyPollWindow);

} // namespace
