/*
 * Keeps the one globe view and turns latitudes and longitudes into viewport-relative pixels.
 * setup_globe derives every field but the height from the shared sub-satellite point and screen
 * size; the projection functions only read the result, so it must run first in each frame, after
 * view_height is set.
 */
#include "globe/globe_projection.h"

#include "platform/graphics/graphics.h"
#include "state/shared_state.h"

#include <cmath>

namespace {

constexpr double GLOBE_EARTH_DIAMETER = 6864.0; // 2R, view units
constexpr double GLOBE_EARTH_RADIUS_SQUARED = 11'778'624.0; // R squared
constexpr int BORDER_COLOR = LIGHTBLUE;
constexpr int CLIP_ON = 1;
constexpr double DISK_HEIGHTS_PER_SCREEN = 3.0; // the vertical radius is max_y / 3

GlobeView view;

} // namespace

GlobeView& globe_view()
{
    return view;
}

// The height must be above zero: at 0 the disk radius is 0 too, and the scale divides by it.
void setup_globe()
{
    const SharedState& s = state();
    const float h = view.view_height;
    view.centre_lat = s.last_sub_lat * GLOBE_DEG;
    view.centre_lon = s.last_sub_lon * GLOBE_DEG;
    // Tangent length from the viewpoint to the sphere: for h = 30000, sqrt(36864 * 30000) is about
    // 33255.
    view.horizon_distance = static_cast<float>(
        std::sqrt((GLOBE_EARTH_DIAMETER + static_cast<double>(h)) * static_cast<double>(h)));
    const double c = static_cast<double>(GLOBE_EARTH_RADIUS) + static_cast<double>(h);
    // Similar triangles shrink the tangent by R / c; the rim lands near 3414 for h = 30000, just
    // inside R = 3432.
    view.disk_radius = static_cast<float>(std::sqrt(c * c - GLOBE_EARTH_RADIUS_SQUARED)
        * static_cast<double>(GLOBE_EARTH_RADIUS) / c);
    int x_aspect = 1;
    int y_aspect = 1;
    getaspectratio(&x_aspect, &y_aspect);
    view.aspect = static_cast<float>(y_aspect) / static_cast<float>(x_aspect);
    view.centre_x = static_cast<std::int16_t>(s.screen.max_x / 2 - GLOBE_X_SHIFT);
    view.centre_y = static_cast<std::int16_t>(s.screen.max_y / 2);
    // With max_y = 349 the vertical radius is about 116 pixels whatever the height.
    view.scale = static_cast<float>(
        (s.screen.max_y / DISK_HEIGHTS_PER_SCREEN) / static_cast<double>(view.disk_radius));
    view.disk_radius_px = view.disk_radius * view.scale * view.aspect;

    setviewport(1, 1, s.screen.max_x, s.screen.max_y, CLIP_ON);
    // From here on every coordinate is relative to the viewport's corner.
    setcolor(BORDER_COLOR);
    rectangle(1, 1, s.screen.max_x - 1, s.screen.max_y - 1);

    view.sin_lat = std::sin(view.centre_lat);
    view.cos_lat = std::cos(view.centre_lat);
    view.sin_lon = std::sin(view.centre_lon);
    view.cos_lon = std::cos(view.centre_lon);
    const float distance = GLOBE_EARTH_RADIUS + h;
    view.view_x = distance * view.cos_lat * view.sin_lon;
    view.view_y = distance * view.cos_lat * view.cos_lon;
    view.view_z = distance * view.sin_lat;
}

GlobePoint project_to_globe(float lat_rad, float lon_rad)
{
    return project_to_globe_trig(
        std::sin(lat_rad), std::cos(lat_rad), std::sin(lon_rad), std::cos(lon_rad));
}

GlobePoint project_to_globe_trig(float sin_lat, float cos_lat, float sin_lon, float cos_lon)
{
    const GlobeOffset o = offset_from_viewpoint(view, sin_lat, cos_lat, sin_lon, cos_lon);
    return place_on_globe(view, o, within_horizon(view, o));
}
