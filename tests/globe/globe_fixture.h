#pragma once
// The globe's view set up on a headless 640x350 two-page screen around a chosen centre point,
// as a frame of F3 sets it up.

#include "globe/globe_projection.h"
#include "platform/graphics/graphics.h"
#include "platform/input/key_script.h"
#include "platform/keyboard/headless_keys.h"
#include "support/tracking_screen_fixture.h"

#include <utility>
#include <variant>

// The screen pixel a viewport-relative projected point lands on: the viewport's corner is (1, 1).
inline constexpr int GLOBE_VIEWPORT_LEFT = 1;
inline constexpr int GLOBE_VIEWPORT_TOP = 1;

// The passes poll the keyboard: a script that types nothing for far longer than any test runs.
inline void start_quiet_keyboard_once()
{
    static const bool started = [] {
        auto script = platform::parse_key_script("wait:1000000 End");
        platform::start_headless_keys(std::get<platform::KeyScript>(std::move(script)));
        return true;
    }();
    (void)started;
}

inline void start_globe(float centre_lat_deg, float centre_lon_deg)
{
    start_tracking_screen(GraphicsMode::TWO_PAGE);
    start_quiet_keyboard_once();
    state().last_sub_lat = centre_lat_deg;
    state().last_sub_lon = centre_lon_deg;
    globe_view().view_height = GLOBE_ALTITUDE;
    setup_globe();
}

inline GlobePoint project_degrees_for_test(float lat_deg, float lon_deg)
{
    return project_to_globe(lat_deg * GLOBE_DEG, lon_deg * GLOBE_DEG);
}

// The colour of the screen pixel a projected point is drawn on.
inline int colour_at(const GlobePoint& p)
{
    return getpixel(globe_pixel(p.x), globe_pixel(p.y));
}
