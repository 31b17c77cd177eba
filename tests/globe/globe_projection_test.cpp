// The globe's geometry: the worked numbers of the 640x350 view, the centre, the directions and
// the edge of the visible cap.

#include "globe_fixture.h"
#include "platform/graphics/colors.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr float A_TENTH_UNIT = 0.1F; // view units
constexpr float A_THOUSANDTH_PX = 0.001F;
constexpr double A_HUNDREDTH_PX = 0.01;

TEST(GlobeProjection, TheWorkedNumbersOfThe640x350View)
{
    start_globe(0.0F, 0.0F);
    const GlobeView& view = globe_view();
    // sqrt((2 x 3432 + 30000) x 30000) and 3432 x sqrt(33432^2 - 3432^2) / 33432.
    EXPECT_NEAR(view.horizon_distance, 33255.4F, A_TENTH_UNIT);
    EXPECT_NEAR(view.disk_radius, 3413.9F, A_TENTH_UNIT);
    EXPECT_EQ(view.centre_x, 244);
    EXPECT_EQ(view.centre_y, 174);
    // The disk is max_y / 3 pixels high on each side of the centre, and 7292:10000 pixels make
    // it wider than high by the aspect ratio.
    EXPECT_NEAR(view.disk_radius * view.scale, 349.0 / 3.0, A_HUNDREDTH_PX);
    EXPECT_NEAR(view.aspect, 10000.0F / 7292.0F, 1e-5F);
    EXPECT_NEAR(view.disk_radius_px, 349.0F / 3.0F * 10000.0F / 7292.0F, 0.01F);
}

TEST(GlobeProjection, TheSetUpSetsTheViewportAndDrawsTheBorderInsideIt)
{
    start_globe(10.0F, 20.0F);
    viewporttype viewport {};
    getviewsettings(&viewport);
    EXPECT_EQ(viewport.left, 1);
    EXPECT_EQ(viewport.top, 1);
    EXPECT_EQ(viewport.right, 639);
    EXPECT_EQ(viewport.bottom, 349);
    EXPECT_NE(viewport.clip, 0);
    // The border's corners are (1, 1) and (max_x - 1, max_y - 1) of the viewport.
    EXPECT_EQ(getpixel(1, 1), LIGHTBLUE);
    EXPECT_EQ(getpixel(638, 348), LIGHTBLUE);
    EXPECT_EQ(getpixel(0, 0), BLACK);
    EXPECT_EQ(getpixel(2, 2), BLACK);
}

struct Centre {
    const char* why;
    float lat_deg;
    float lon_deg;
};

constexpr std::array<Centre, 5> CENTRES { {
    { "on the equator at Greenwich", 0.0F, 0.0F },
    { "northern mid-latitudes, west", 45.0F, -120.0F },
    { "far south, near the date line", -60.0F, 170.0F },
    { "near the north pole", 80.5F, 33.0F },
    { "just east of the date line", 12.0F, -179.5F },
} };

TEST(GlobeProjection, TheCentrePointLandsOnTheDiskCentre)
{
    for (const Centre& c : CENTRES) {
        SCOPED_TRACE(c.why);
        start_globe(c.lat_deg, c.lon_deg);
        const GlobePoint p = project_degrees_for_test(c.lat_deg, c.lon_deg);
        EXPECT_TRUE(p.visible);
        EXPECT_NEAR(p.x, 244.0F, A_THOUSANDTH_PX * 100.0F);
        EXPECT_NEAR(p.y, 174.0F, A_THOUSANDTH_PX * 100.0F);
    }
}

TEST(GlobeProjection, EastIsToTheRightAndNorthIsUp)
{
    constexpr float STEP_DEG = 10.0F;
    for (const Centre& c : CENTRES) {
        SCOPED_TRACE(c.why);
        start_globe(c.lat_deg, c.lon_deg);
        const GlobePoint centre = project_degrees_for_test(c.lat_deg, c.lon_deg);
        const GlobePoint east = project_degrees_for_test(c.lat_deg, c.lon_deg + STEP_DEG);
        const GlobePoint west = project_degrees_for_test(c.lat_deg, c.lon_deg - STEP_DEG);
        EXPECT_GT(east.x, centre.x + 1.0F);
        EXPECT_LT(west.x, centre.x - 1.0F);
        if (c.lat_deg < 80.0F) {
            const GlobePoint north = project_degrees_for_test(c.lat_deg + STEP_DEG, c.lon_deg);
            EXPECT_LT(north.y, centre.y - 1.0F);
            EXPECT_NEAR(north.x, centre.x, 0.01F) << "straight up";
        }
        const GlobePoint south = project_degrees_for_test(c.lat_deg - STEP_DEG, c.lon_deg);
        EXPECT_GT(south.y, centre.y + 1.0F);
    }
}

TEST(GlobeProjection, TheCapReachesAbout84Point1DegreesFromTheCentre)
{
    // arccos(3432 / 33432) = 84.108 degrees: a point 84.0 degrees away along the equator or a
    // meridian is visible, one 84.2 degrees away is not; both project near the disk's rim.
    struct Case {
        const char* why;
        float centre_lat_deg;
        float dlat_deg;
        float dlon_deg;
        bool visible;
    };
    constexpr std::array<Case, 6> cases { {
        { "84.0 east along the equator", 0.0F, 0.0F, 84.0F, true },
        { "84.2 east along the equator", 0.0F, 0.0F, 84.2F, false },
        { "84.0 west along the equator", 0.0F, 0.0F, -84.0F, true },
        { "84.2 west along the equator", 0.0F, 0.0F, -84.2F, false },
        { "84.0 north along the meridian", 0.0F, 84.0F, 0.0F, true },
        { "84.2 south along the meridian", 0.0F, -84.2F, 0.0F, false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_globe(c.centre_lat_deg, 0.0F);
        const GlobePoint p = project_degrees_for_test(c.centre_lat_deg + c.dlat_deg, c.dlon_deg);
        EXPECT_EQ(p.visible, c.visible);
        const GlobeView& view = globe_view();
        const float dx_px = (p.x - 244.0F) / view.aspect;
        const float dy_px = p.y - 174.0F;
        EXPECT_NEAR(std::hypot(dx_px, dy_px), 349.0F / 3.0F, 0.5F) << "on the rim";
    }
}

TEST(GlobeProjection, APointExactlyAtTheHorizonDistanceIsVisible)
{
    // A hand-made view whose viewpoint lies 30000 units straight above (0, 0): that point is at
    // exactly 30000 from it, which every step represents exactly.
    start_globe(0.0F, 0.0F);
    GlobeView& view = globe_view();
    view.view_x = 0.0F;
    view.view_y = GLOBE_EARTH_RADIUS + 30000.0F;
    view.view_z = 0.0F;
    view.horizon_distance = 30000.0F;
    EXPECT_TRUE(project_to_globe(0.0F, 0.0F).visible);
    view.horizon_distance = std::nextafter(30000.0F, 0.0F);
    EXPECT_FALSE(project_to_globe(0.0F, 0.0F).visible);
}

TEST(GlobeProjection, TheSquaredReachHoldsExactlyTheSquaresWhoseRootIsWithinTheDistance)
{
    constexpr float INF = std::numeric_limits<float>::infinity();
    const std::array<float, 7> distances { 33255.4F, 30000.0F, 1.0F, 3.0F, 1e-20F, 0.0F,
        std::numeric_limits<float>::max() };
    for (const float distance : distances) {
        SCOPED_TRACE(distance);
        const float reach = horizon_reach_squared(distance);
        EXPECT_LE(std::sqrt(reach), distance);
        EXPECT_GT(std::sqrt(std::nextafter(reach, INF)), distance);
    }
    EXPECT_LT(horizon_reach_squared(-1.0F), 0.0F) << "no square is within a negative distance";
    EXPECT_EQ(horizon_reach_squared(INF), INF);
}

} // namespace
