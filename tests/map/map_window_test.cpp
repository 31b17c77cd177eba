/*
 * Checks the arithmetic behind the map: bounds, scale factors, the projection from degrees to
 * pixels, and the test for a satellite outside the view. No graphics screen is needed, since the
 * functions work on the map window in the shared state. Each test therefore first sets that state
 * through use_map_640x350 and then, where needed, picks zoom bounds, which also renew the scale.
 * Projected points are relative to the window's top left corner, not to the screen.
 */
#include "map/map_window.h"
#include "state/shared_state.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Scale factors agree to this; they are ratios of small whole numbers.
constexpr double SCALE_TOLERANCE = 1e-12;

// The map window at 640x350: 464 by 199 pixels.
void use_map_640x350()
{
    // The reset has to come first, or it would wipe the sizes set after it. The scale comes last
    // because it is the window size divided by the span of the bounds.
    reset_state();
    state().map.width = 464;
    state().map.height = 199;
    set_world_bounds();
    compute_map_scale();
}

TEST(MapWindowTest, WorldScaleIsWindowSizeOverTheWholeEarth)
{
    use_map_640x350();
    const MapWindow& map = state().map;
    EXPECT_EQ(map.lat_span, 180.0F);
    EXPECT_EQ(map.lon_span, 360.0F);
    EXPECT_NEAR(map.px_per_deg_lon, 464.0 / 360.0, SCALE_TOLERANCE) << "1.2889";
    EXPECT_NEAR(map.px_per_deg_lat, 199.0 / 180.0, SCALE_TOLERANCE) << "1.1056";
}

TEST(MapWindowTest, ZoomBoundsAreCutAtTheEarthsEdgesNotShifted)
{
    struct Case {
        const char* why;
        double lat, lon;
        float north, south, east, west;
        float lat_span, lon_span;
    };
    // The full view reaches 13 degrees north and south and 26 degrees east and west of the centre.
    // A bound past the earth's edge is cut there while the opposite one stays, so latitude 85
    // gives 72 to 90. In the last case nothing is cut: rounding each bound to single precision
    // leaves them a little under 52 apart, and truncation makes the span 51.
    const std::array<Case, 6> cases = { {
        { "full size view", 10.0, 20.0, 23.0F, -3.0F, 46.0F, -6.0F, 26.0F, 52.0F },
        { "latitude 85: north cut from 98, 18 degrees over the full height", 85.0, 0.0, 90.0F,
            72.0F, 26.0F, -26.0F, 18.0F, 52.0F },
        { "latitude -80: south cut from -93", -80.0, 0.0, -67.0F, -90.0F, 26.0F, -26.0F, 23.0F,
            52.0F },
        { "longitude 170.4: east cut from 196.4, a span of 35.6 truncated to 35", 0.0, 170.4, 13.0F,
            -13.0F, 180.0F, static_cast<float>(170.4 - 26), 26.0F, 35.0F },
        { "longitude -170.4: west cut", 0.0, -170.4, 13.0F, -13.0F, static_cast<float>(-170.4 + 26),
            -180.0F, 26.0F, 35.0F },
        { "single-precision bounds 51.99999 apart give a span of 51", 0.0, -153.997, 13.0F, -13.0F,
            static_cast<float>(-153.997 + 26), static_cast<float>(-153.997 - 26), 26.0F, 51.0F },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        use_map_640x350();
        set_zoom_bounds(c.lat, c.lon);
        const MapWindow& map = state().map;
        EXPECT_EQ(map.north, c.north);
        EXPECT_EQ(map.south, c.south);
        EXPECT_EQ(map.east, c.east);
        EXPECT_EQ(map.west, c.west);
        EXPECT_EQ(map.lat_span, c.lat_span);
        EXPECT_EQ(map.lon_span, c.lon_span);
        // The scale uses the truncated span, so a cut view is stretched over the full window: 18
        // degrees of latitude give 199 / 18, about 11.06 pixels per degree.
        EXPECT_NEAR(map.px_per_deg_lat, 199.0 / static_cast<double>(c.lat_span), SCALE_TOLERANCE);
        EXPECT_NEAR(map.px_per_deg_lon, 464.0 / static_cast<double>(c.lon_span), SCALE_TOLERANCE);
    }
}

TEST(MapWindowTest, ProjectionPutsNorthUpAndTruncatesTowardZero)
{
    struct Case {
        const char* why;
        double lat, lon;
        std::int16_t x, y;
    };
    // The last two cases show that points outside the window are not clamped to it. Callers get
    // coordinates beyond the edge and must cope with them.
    const std::array<Case, 6> cases = { {
        { "north-west corner", 90.0, -180.0, 0, 0 },
        { "south-east corner", -90.0, 180.0, 464, 199 },
        { "centre: 199 - 90 * 1.1056 = 99.5", 0.0, 0.0, 232, 99 },
        { "station 42.25 N 83.75 W: 96.25 * 1.2889 = 124.06, 199 - 132.25 * 1.1056 = 52.79", 42.25,
            -83.75, 124, 52 },
        { "west of the window: -0.64 truncates to 0, not -1", 0.0, -180.5, 0, 99 },
        { "below the window: 199 - (-91 + 90) * 1.1056 = 200.1", -91.0, -179.0, 1, 200 },
    } };
    use_map_640x350();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const MapPoint p = project_to_map(c.lat, c.lon);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(MapWindowTest, ZoomProjectionOfACutViewRunsPastTheRightEdge)
{
    use_map_640x350();
    set_zoom_bounds(0.0, 170.4);
    // The west bound is 170.4 - 26 = 144.4 and the span is cut from 35.6 to 35, so the scale is
    // 464 / 35. Longitude 180 then lands at 35.6 * 464 / 35, about 471.9, which is past the edge
    // at 464.
    EXPECT_EQ(project_to_map(0.0, 179.4).x, 464) << "35 degrees east of the west bound";
    EXPECT_GT(project_to_map(0.0, 180.0).x, 464) << "the last 0.6 degrees lie outside";
}

TEST(MapWindowTest, WorldBoundsAreTheWholeEarth)
{
    use_map_640x350();
    // Zooming first makes sure the world bounds replace other values and are not merely left over
    // from the setup.
    set_zoom_bounds(40.0, 100.0);
    set_world_bounds();
    const MapWindow& map = state().map;
    EXPECT_EQ(map.north, 90.0F);
    EXPECT_EQ(map.south, -90.0F);
    EXPECT_EQ(map.east, 180.0F);
    EXPECT_EQ(map.west, -180.0F);
}

TEST(MapWindowTest, SatelliteOnABoundIsInsideAndAHairBeyondIsOutside)
{
    use_map_640x350();
    set_zoom_bounds(20.5, -60.25);
    const MapWindow& map = state().map;
    // The bounds are 33.5, 7.5, -34.25 and -86.25, which single precision holds exactly. The
    // neighbours taken by nextafter are one double step away, so a comparison done in single
    // precision would round them back onto the bound and miss them.
    const double north = map.north, south = map.south, east = map.east, west = map.west;
    const double middle_lat = 20.5, middle_lon = -60.25;
    struct Case {
        const char* why;
        double lat, lon;
        bool outside;
    };
    const std::array<Case, 9> cases = { {
        { "centre", middle_lat, middle_lon, false },
        { "on north", north, middle_lon, false },
        { "on south", south, middle_lon, false },
        { "on east", middle_lat, east, false },
        { "on west", middle_lat, west, false },
        { "a hair north", std::nextafter(north, 90.0), middle_lon, true },
        { "a hair south", std::nextafter(south, -90.0), middle_lon, true },
        { "a hair east", middle_lat, std::nextafter(east, 180.0), true },
        { "a hair west", middle_lat, std::nextafter(west, -180.0), true },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        state().look_angles.latitude = c.lat;
        state().look_angles.longitude = c.lon;
        EXPECT_EQ(satellite_outside_view(), c.outside);
    }
}

} // namespace
