// One whole globe frame as F3 draws it: set-up, grid, the world coastlines, a 500-point preview
// track and the marker, on the 640x350 two-page screen, centred over the Atlantic, for each
// world data set.

#include "bench_machine.h"
#include "globe/globe_drawing.h"
#include "globe/globe_projection.h"
#include "platform/files/files.h"
#include "screen/screen_layout.h"
#include "state/shared_state.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Times the drawing of a globe frame against shared state that is filled once, before the loop.
// The drawing calls take no arguments, so the open coastline file, the satellite position and the
// preview track must be in that state first. A run opens its own file, lends it to the state while
// the loop runs, then takes it back and closes it.
std::filesystem::path data_file(const char* name)
{
    return std::filesystem::path(TARVIK_SOURCE_DIR) / "data" / name;
}

void BM_GlobeFrame(benchmark::State& bench, const char* coastline)
{
    start_headless_with_long_script();
    reset_state();
    init_graphics(GraphicsMode::TWO_PAGE);
    SharedState& s = state();
    std::FILE* file = std::fopen(data_file(coastline).c_str(), "rb");
    if (file == nullptr) {
        bench.SkipWithError("no coastline file");
        return;
    }
    s.coastlines.active_coastline = file;
    s.last_sub_lat = 6.68F;
    s.last_sub_lon = -30.53F;
    s.look_angles.latitude = 6.68;
    s.look_angles.longitude = -30.53;
    s.satellites.count = 1;
    s.satellites.current = 1;
    s.preview_track.preview_satellite = 1;
    // Filling starts at index 1 and leaves slot 0 alone. Latitudes stay within -50 to 49 and
    // longitudes within -180 to 179, wrapping separately: point 150 gets latitude 0 and longitude
    // -30.
    for (int i = 1; i <= GLOBE_PREVIEW_LIMIT; ++i) {
        s.preview_track.point_lat[static_cast<std::size_t>(i)]
            = static_cast<float>(i % 100) - 50.0F;
        s.preview_track.point_lon[static_cast<std::size_t>(i)]
            = static_cast<float>(i % 360) - 180.0F;
    }
    s.preview_track.step_count = GLOBE_PREVIEW_LIMIT;
    globe_view().view_height = GLOBE_ALTITUDE;
    for (auto _ : bench) {
        setup_globe();
        benchmark::DoNotOptimize(draw_globe_grid());
        benchmark::DoNotOptimize(draw_globe_coastlines());
        draw_globe_preview();
        draw_globe_marker();
    }
    // Cleared before the close so that the shared state does not keep a pointer to a closed file.
    s.coastlines.active_coastline = nullptr;
    std::fclose(file);
}
BENCHMARK_CAPTURE(BM_GlobeFrame, coarse_MWDB5, "MWDB5.CCI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GlobeFrame, detailed_MWDB3, "MWDB3.ALL")->Unit(benchmark::kMillisecond);

} // namespace
