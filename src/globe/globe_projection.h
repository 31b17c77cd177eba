#pragma once
// The globe's geometry: the Earth as a disk centred on the satellite's sub-satellite point, seen
// from a fixed height above it. The projection is orthographic (parallel rays onto the plane
// through the Earth's centre), east to the right and north up; only the cap that the viewpoint
// sees is visible. Lengths are in the view's own unit: only the ratio of height to radius
// shapes the picture.

#include "platform/base/units.h"

#include <cmath>
#include <cstdint>
#include <limits>

inline constexpr float GLOBE_EARTH_RADIUS = 3432.0F; // R, view units
inline constexpr float GLOBE_ALTITUDE = 30000.0F; // h above the centre point, view units
inline constexpr float GLOBE_DEG = 0.017453292F; // radians per degree
inline constexpr float GLOBE_ARCMIN
    = GLOBE_DEG / platform::ARCMINUTES_PER_DEGREE; // radians per minute of arc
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

// The projection in its steps, inline for the coastline pass, which projects every record of a
// world data set and needs the place of a hidden point only where a segment starts there.

// A point on the Earth less the viewpoint, view units.
struct GlobeOffset {
    float dx = 0.0F;
    float dy = 0.0F;
    float dz = 0.0F;
};

inline GlobeOffset offset_from_viewpoint(
    const GlobeView& view, float sin_lat, float cos_lat, float sin_lon, float cos_lon)
{
    return { GLOBE_EARTH_RADIUS * cos_lat * sin_lon - view.view_x,
        GLOBE_EARTH_RADIUS * cos_lat * cos_lon - view.view_y,
        GLOBE_EARTH_RADIUS * sin_lat - view.view_z };
}

// The largest squared distance whose single-precision square root is within `distance`: a point
// is within the horizon exactly when its squared distance is at most this, so a pass over many
// points compares squares and takes no root. Found from distance squared, a step or two away.
inline float horizon_reach_squared(float distance)
{
    if (!(distance >= 0.0F))
        return -1.0F; // no root is within a negative distance (or NaN)
    constexpr float ABOVE = std::numeric_limits<float>::infinity();
    float squared = distance * distance;
    while (squared > 0.0F && std::sqrt(squared) > distance)
        squared = std::nextafter(squared, 0.0F);
    while (squared < ABOVE && std::sqrt(std::nextafter(squared, ABOVE)) <= distance)
        squared = std::nextafter(squared, ABOVE);
    return squared;
}

inline float squared_length(const GlobeOffset& o)
{
    return o.dx * o.dx + o.dy * o.dy + o.dz * o.dz;
}

inline bool within_horizon(const GlobeView& view, const GlobeOffset& o)
{
    return std::sqrt(squared_length(o)) <= view.horizon_distance;
}

// The point's place in the projection plane, in pixels relative to the viewport.
inline GlobePoint place_on_globe(const GlobeView& view, const GlobeOffset& o, bool visible)
{
    // Northward and eastward components in the projection plane.
    const float u = -o.dx * view.sin_lat * view.sin_lon - o.dy * view.sin_lat * view.cos_lon
        + o.dz * view.cos_lat;
    const float v = o.dx * view.cos_lon - o.dy * view.sin_lon;
    return { static_cast<float>(view.centre_x) + v * view.scale * view.aspect,
        static_cast<float>(view.centre_y) - u * view.scale, visible };
}

// A projected coordinate as a pixel: truncated toward zero.
inline int globe_pixel(float coordinate)
{
    return static_cast<int>(coordinate);
}
