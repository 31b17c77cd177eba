// A whole re-centre of the zoom view: the empty framed map shown from map2.bd, the detailed
// coastlines, the grid and its labels, the panel labels. In a working directory of its own,
// where the stored images are made first as at a first start.

#include "map/map_window.h"
#include "platform/files/files.h"
#include "platform/machine/machine.h"
#include "screen/screen_layout.h"
#include "state/shared_state.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path data_file(const char* name)
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / name;
}

void BM_ZoomRecentre(benchmark::State& bench)
{
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "tarvik-zoom-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        bench.SkipWithError("no temporary folder");
        return;
    }
    const fs::path previous = fs::current_path();
    fs::copy_file(data_file("MWDB3.ALL"), fs::path(folder) / "MWDB3.ALL");
    fs::current_path(folder);
    platform::start_headless_machine_once();
    reset_state();
    init_graphics(GraphicsMode::FULL);
    SharedState& s = state();
    s.colors.coast_color = { 0, 15, 2, 14, 4, 15, 1, 9 };
    s.coastlines.world_coastline = platform::open_for_reading("MWDB3.ALL");
    s.coastlines.zoom_coastline = platform::open_for_reading("MWDB3.ALL");
    s.coastlines.active_coastline = s.coastlines.world_coastline;
    set_world_bounds();
    compute_map_scale();
    prepare_map_background();
    // Over western Europe, as the zoom benchmark of the coastlines alone.
    s.look_angles.latitude = 48.0;
    s.look_angles.longitude = 5.0;
    for (auto _ : bench)
        recentre_zoom_view();
    std::fclose(s.coastlines.world_coastline);
    std::fclose(s.coastlines.zoom_coastline);
    s.coastlines = CoastlineFiles {};
    fs::current_path(previous);
    fs::remove_all(folder);
}
BENCHMARK(BM_ZoomRecentre)->Unit(benchmark::kMicrosecond);

} // namespace
