// Drawing the world map from the coastline data sets: the whole of draw_coastlines, reading the
// open file from its start included, as at start-up when the stored images are missing.

#include "map/coastline_file.h"
#include "map/map_window.h"
#include "platform/machine/machine.h"
#include "screen/screen_layout.h"
#include "state/shared_state.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Times draw_coastlines alone: each benchmark passes a data set's name and a view to
// draw_map_from, which opens the file, sets up the screen and bounds, and lends the file to the
// shared state while the loop runs. The data folder is found from this source file's own path as
// compiled in, so a relative one resolves against the directory the benchmark is started from.
std::filesystem::path data_file(const char* name)
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / name;
}

void start_world_map()
{
    platform::start_headless_machine_once();
    init_graphics(GraphicsMode::FULL);
    state().colors.coast_color = { 0, 15, 2, 14, 4, 15, 1, 9 };
    set_world_bounds();
    compute_map_scale();
}

void draw_map_from(
    benchmark::State& bench, const char* name, double zoom_lat, double zoom_lon, bool zoom)
{
    const std::filesystem::path path = data_file(name);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        bench.SkipWithError((path.string() + " is missing").c_str());
        return;
    }
    start_world_map();
    // Has to follow start_world_map, which sets the bounds to the whole world.
    if (zoom)
        set_zoom_bounds(zoom_lat, zoom_lon);
    state().coastlines.active_coastline = file;
    // The record count is not reset here, so the counter takes its growth over the loop, divided
    // by the iterations: 3000 more records in 10 iterations gives 300.
    const long before = coastline_records_read();
    for (auto _ : bench)
        draw_coastlines();
    bench.counters["records"] = static_cast<double>(coastline_records_read() - before)
        / static_cast<double>(bench.iterations());
    state().coastlines.active_coastline = nullptr;
    std::fclose(file);
}

void BM_world_map_coarse(benchmark::State& bench)
{
    // The two zeros go unread, because the false after them skips the zoom.
    draw_map_from(bench, "MWDB5.CCI", 0.0, 0.0, false);
}
BENCHMARK(BM_world_map_coarse)->Unit(benchmark::kMicrosecond);

void BM_world_map_detailed(benchmark::State& bench)
{
    draw_map_from(bench, "MWDB3.ALL", 0.0, 0.0, false);
}
BENCHMARK(BM_world_map_detailed)->Unit(benchmark::kMicrosecond);

// The zoom view's coastlines over western Europe.
void BM_zoom_map_detailed(benchmark::State& bench)
{
    draw_map_from(bench, "MWDB3.ALL", 48.0, 5.0, true);
}
BENCHMARK(BM_zoom_map_detailed)->Unit(benchmark::kMicrosecond);

} // namespace
