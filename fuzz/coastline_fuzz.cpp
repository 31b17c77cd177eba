// Draws arbitrary bytes as a coastline file: the first three bytes choose the view (world, or a
// zoom view around a point), the rest is the file. Drawing must stay on the screen.

#include "map/coastline_file.h"
#include "map/map_window.h"
#include "platform/machine/machine.h"
#include "screen/screen_layout.h"
#include "state/shared_state.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::size_t VIEW_BYTES = 3;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::start_headless_machine_once(0);
    init_graphics(GraphicsMode::FULL);
    state().colors.coast_color = { 0, 15, 2, 14, 4, 15, 1, 9 };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < VIEW_BYTES)
        return 0;
    SharedState& s = state();
    set_world_bounds();
    compute_map_scale();
    if (data[0] & 1)
        set_zoom_bounds(static_cast<std::int8_t>(data[1]) * 90.0 / 128.0,
            static_cast<std::int8_t>(data[2]) * 180.0 / 128.0);
    // fmemopen does not take an empty buffer; an empty file is drawn from an empty handle.
    std::FILE* file = size > VIEW_BYTES
        ? fmemopen(const_cast<std::uint8_t*>(data + VIEW_BYTES), size - VIEW_BYTES, "rb")
        : nullptr;
    s.coastlines.active_coastline = file;
    draw_coastlines();
    s.coastlines.active_coastline = nullptr;
    if (file)
        std::fclose(file);
    return 0;
}
