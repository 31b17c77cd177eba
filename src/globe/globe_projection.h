#pragma once
// The globe's geometry: the Earth as a disk centred on the satellite's sub-satellite point, seen
// from a fixed height above it. The projection is orthographic (parallel rays onto the plane
// through the Earth's centre), east to the right and north up; only the cap that the viewpoint
// sees is visible. Lengths are in the view's own unit: only the ratio of height to radius
// shapes the picture.

#include <cstdint>

inline constexpr float GLOBE_EARTH_RADIUS = 3432.0F; // R, view units
inline constexpr float GLOBE_ALTITUDE = 30000.0F; // h above the centre point, view units
inline constexpr float GLOBE_DEG = 0.017453292F; // radians per degree
inline constexpr float GLOBE_ARCMIN = GLOBE_DEG / 60.0F; // radians per minute of arc
inline constexpr int GLOBE_X_SHIFT = 75; // pixels from the middle of the screen leftwards

// One frame's view, recomputed by setup_globe. Every real field is single precision.
struct GlobeView {
    float view_height = 0.0F; // h
    float centre_lat = 0.0F, centre_lon = 0.0F; // radians
    float sin_lat = 0.0F, cos_lat = 0.0F, sin_lon = 0.0F, cos_lon = 0.0F;
    float view_x = 0.0F, view_y = 0.0F, view_z = 0.0F; // the viewpoint, view units
    float horizon_distance = 0.0F; // viewpoint to its horizon, view units
    float disk_radius = 0.0F; // the visible cap's rim in the projection plane, view units
    float aspect = 0.0F; // y-aspect / x-aspect of the graphics mode
    float scale = 0.0F; // pixels per view unit vertically
    std::int16_t centre_x = 0, centre_y = 0; // pixels, viewport-relative
    float disk_radius_px = 0.0F; // horizontal disk radius
};

// The one view.
GlobeView& globe_view();

// A projected point: coordinates relative to the viewport, not yet truncated to pixels.
struct GlobePoint {
    float x = 0.0F;
    float y = 0.0F;
    bool visible = false; // within the horizon distance of the viewpoint, the horizon included
};

// Computes the view for last_sub_lat and last_sub_lon with the view_height already set, sets
// the viewport (1, 1)-(max_x, max_y) with clipping (it stays in force after the frame) and
// draws the colour-9 border inside it.
void setup_globe();

// lat_rad and lon_rad in radians. Points on the far side project inside the disk as well:
// only `visible` tells them apart.
GlobePoint project_to_globe(float lat_rad, float lon_rad);

// The same with the sines and cosines of the point's latitude and longitude given.
GlobePoint project_to_globe_trig(float sin_lat, float cos_lat, float sin_lon, float cos_lon);

// A projected coordinate as a pixel: truncated toward zero.
inline int globe_pixel(float coordinate)
{
    return static_cast<int>(coordinate);
}
