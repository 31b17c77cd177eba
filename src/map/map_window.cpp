/*
 * Sets the geographic bounds of the map window in the shared state, derives the pixel scale from
 * them and converts positions to window offsets. Projection reads bounds and scale as they stand,
 * so both must be set before a point is projected. The view test compares the current look angles
 * with the same bounds.
 */
#include "map/map_window.h"

#include "map/map_projection.h"
#include "state/shared_state.h"

#include <cmath>

namespace {

float whole_degrees_between(float low, float high)
{
    // A cut zoom view can span a fraction of a degree: 67.5 to 90 gives 22, not 22.5, so the scale
    // comes out slightly larger.
    return std::fabs(std::trunc(high - low));
}

} // namespace

void compute_map_scale()
{
    MapWindow& map = state().map;
    map.lat_span = whole_degrees_between(map.south, map.north);
    map.lon_span = whole_degrees_between(map.west, map.east);
    map.px_per_deg_lon = map.width / static_cast<double>(map.lon_span);
    map.px_per_deg_lat = map.height / static_cast<double>(map.lat_span);
}

MapPoint project_to_map(double lat_deg, double lon_deg)
{
    const MapProjection projection = map_projection(state().map);
    return { truncate_to_pixel(projection.x(lon_deg)), truncate_to_pixel(projection.y(lat_deg)) };
}

// Leaves the scale as it was: compute_map_scale must follow before anything is projected with
// these bounds.
void set_world_bounds()
{
    MapWindow& map = state().map;
    map.north = 90.0F;
    map.south = -90.0F;
    map.east = 180.0F;
    map.west = -180.0F;
}

void set_zoom_bounds(double lat_deg, double lon_deg)
{
    MapWindow& map = state().map;
    map.north = static_cast<float>(lat_deg + ZOOM_HALF_LAT);
    map.south = static_cast<float>(lat_deg - ZOOM_HALF_LAT);
    map.east = static_cast<float>(lon_deg + ZOOM_HALF_LON);
    map.west = static_cast<float>(lon_deg - ZOOM_HALF_LON);
    // Cut, never shifted: near a pole or the +-180 meridian the view covers fewer degrees.
    if (map.north > 90.0F)
        map.north = 90.0F;
    if (map.south < -90.0F)
        map.south = -90.0F;
    if (map.east > 180.0F)
        map.east = 180.0F;
    if (map.west < -180.0F)
        map.west = -180.0F;
    compute_map_scale();
}

// A point exactly on a bound still counts as inside.
bool satellite_outside_view()
{
    const MapWindow& map = state().map;
    const LookAngles& point = state().look_angles;
    return point.latitude > static_cast<double>(map.north)
        || point.latitude < static_cast<double>(map.south)
        || point.longitude > static_cast<double>(map.east)
        || point.longitude < static_cast<double>(map.west);
}
