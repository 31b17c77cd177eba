/*
 * Turns prediction steps into pass events and, from the corners they leave in the detector, the
 * window's outline on the map. Steps must come in order, since track_pass compares each with what
 * the one before left; acquisition_window just reads the stored corners.
 */
#include "predict/pass_detector.h"

#include "map/map_projection.h"

#include <cmath>
#include <cstdlib>

namespace {

// Degrees truncated toward zero, as the previous elevation is kept.
std::int32_t truncated_degrees(double degrees)
{
    // NaN or an infinity has no integer value and converting it is undefined, so it is caught
    // first.
    return std::isfinite(degrees) ? static_cast<std::int32_t>(degrees) : NO_ELEVATION;
}

} // namespace

PassEvents track_pass(PassDetector& detector, const PassStep& step)
{
    PassEvents events;
    const double elevation = step.placed ? step.elevation_deg : static_cast<double>(NO_ELEVATION);
    if (elevation > 0.0) {
        events.in_view = true;
        if (!detector.in_pass) {
            detector.aos_lat = static_cast<double>(step.lat_deg);
            detector.aos_lon = static_cast<double>(step.lon_deg);
            detector.in_pass = true;
        } else {
            events.flash = true;
        }
        detector.last_lat = static_cast<double>(step.lat_deg);
        detector.last_lon = static_cast<double>(step.lon_deg);
    } else {
        // The stored corners are left alone, so the window can still be outlined once the pass is
        // over.
        detector.in_pass = false;
    }
    // Tested before the next line overwrites the previous elevation: 0.6 was kept as 0, so a
    // following -1.2 ends the pass.
    events.pass_ended = detector.previous_elevation >= 0 && elevation <= 0.0;
    detector.previous_elevation = truncated_degrees(elevation);
    return events;
}

WindowOutline acquisition_window(const PassDetector& detector, const MapWindow& map)
{
    const MapProjection projection = map_projection(map);
    const auto x = [&](double lon_deg) {
        return static_cast<int>(truncate_to_pixel(map.origin_x + projection.x(lon_deg)));
    };
    const auto y = [&](double lat_deg) {
        return static_cast<int>(truncate_to_pixel(map.origin_y + projection.y(lat_deg)));
    };
    const int aos_y = y(detector.aos_lat);
    const int last_y = y(detector.last_lat);
    WindowOutline outline;
    // Along the first edge, then back along the last, so the sides do not cross.
    outline.points = {
        x(detector.aos_lon - WINDOW_HALF_WIDTH),
        aos_y,
        x(detector.aos_lon + WINDOW_HALF_WIDTH),
        aos_y,
        x(detector.last_lon + WINDOW_HALF_WIDTH),
        last_y,
        x(detector.last_lon - WINDOW_HALF_WIDTH),
        last_y,
        x(detector.aos_lon - WINDOW_HALF_WIDTH),
        aos_y,
    };
    outline.drawn = std::abs(aos_y - last_y) > WINDOW_MIN_HEIGHT;
    return outline;
}
