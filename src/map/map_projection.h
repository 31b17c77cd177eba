#pragma once
// The map window's plate carree projection: degrees to pixel offsets from the window origin,
// x growing east from the west bound and y growing south from the north bound. Every drawing in
// the map window (coastlines, graticule, tracks, markers) projects through it.

#include "state/records.h"

#include <cstdint>
#include <limits>

struct MapProjection {
    float west = -180.0F; // degrees at x = 0
    float south = -90.0F; // degrees at y = height
    double height_px = 0.0;
    double px_per_deg_lon = 0.0;
    double px_per_deg_lat = 0.0;

    // Unrounded offsets. The difference from the bound is taken in the precision of the
    // degrees given: single for the coastline records and the grid's whole degrees, double for
    // the model's positions, as each was always drawn.
    double x(double lon_deg) const
    {
        return (lon_deg - static_cast<double>(west)) * px_per_deg_lon;
    }
    double x(float lon_deg) const { return static_cast<double>(lon_deg - west) * px_per_deg_lon; }
    double y(double lat_deg) const
    {
        return height_px - (lat_deg - static_cast<double>(south)) * px_per_deg_lat;
    }
    double y(float lat_deg) const
    {
        return height_px - static_cast<double>(lat_deg - south) * px_per_deg_lat;
    }
};

// The projection of the window's bounds and scale as they are now.
inline MapProjection map_projection(const MapWindow& map)
{
    return { map.west, map.south, static_cast<double>(map.height), map.px_per_deg_lon,
        map.px_per_deg_lat };
}

// Truncation toward zero to a 16-bit pixel coordinate, as positions are stored; values beyond
// its range (far outside any screen) stop at its ends instead of wrapping.
inline std::int16_t truncate_to_pixel(double value)
{
    constexpr double LOWEST = std::numeric_limits<std::int16_t>::min();
    constexpr double HIGHEST = std::numeric_limits<std::int16_t>::max();
    if (!(value > LOWEST))
        return std::numeric_limits<std::int16_t>::min();
    if (value > HIGHEST)
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(value);
}
