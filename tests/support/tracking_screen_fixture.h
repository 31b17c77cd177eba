#pragma once
// A headless 16-colour screen with the shared state reset and the map window in the world view,
// as the tracking screen has it, for the tests of tracks, markers, panel and scan.

#include "map/map_window.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "screen/screen_layout.h"
#include "state/shared_state.h"

#include <cstdint>
#include <vector>

// 2023-11-14 22:13:20 GMT.
inline constexpr std::int64_t FIXTURE_CLOCK_S = 1'700'000'000;

// Starts graphics (FULL: 640x480, TWO_PAGE: 640x350) on a fresh shared state.
inline void start_tracking_screen(GraphicsMode mode)
{
    platform::start_headless_machine_once(FIXTURE_CLOCK_S);
    reset_state();
    init_graphics(mode);
    set_world_bounds();
    compute_map_scale();
}

// The pixels of the visual page, row by row.
inline std::vector<std::uint8_t> screen_pixels()
{
    return framebuffer().pages[static_cast<std::size_t>(framebuffer().visual_page)];
}

// How many pixels of the screen rectangle (corners included) have the colour.
inline int pixels_of_color(int left, int top, int right, int bottom, int color)
{
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            count += getpixel(x, y) == color ? 1 : 0;
    return count;
}

// Fills the whole screen with a pattern that no drawing of ours makes, so that anything drawn
// or put back in the wrong place shows.
inline void paint_test_pattern()
{
    for (int y = 0; y <= getmaxy(); ++y)
        for (int x = 0; x <= getmaxx(); ++x)
            putpixel(x, y, (x * 7 + y * 3) % 16);
}
