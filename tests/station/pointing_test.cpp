// Where the rotator is sent: a pass put into the rotator's travel once, flipped over when that
// keeps it off the stop, and each direction then following on from the last position.

#include "station/pointing.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double HUNDREDTH_DEG = 0.01;
constexpr RotatorRange ONE_TURN { 0.0, 360.0, 0.0, 90.0 };
constexpr RotatorRange HALF_TURNS { -180.0, 180.0, 0.0, 90.0 };
constexpr RotatorRange OVERLAP { -180.0, 450.0, 0.0, 90.0 };
constexpr RotatorRange FLIPPING { 0.0, 360.0, 0.0, 180.0 };

// A pass from the north-west over the zenith side to the north-east, through north: it crosses
// the stop of a 0..360 rotator.
std::vector<SkyDirection> pass_through_north()
{
    std::vector<SkyDirection> pass;
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        pass.push_back({ std::fmod(300.0 + 120.0 * t, 360.0), 60.0 * std::sin(M_PI * t) });
    }
    return pass;
}

// The positions the rotator is sent through the pass under its plan.
std::vector<RotatorPosition> positions_through(
    const std::vector<SkyDirection>& pass, const RotatorRange& range, double last_azimuth)
{
    const PassPlan plan = plan_pass(pass, range, last_azimuth);
    std::vector<RotatorPosition> positions;
    std::optional<double> previous;
    for (const SkyDirection& direction : pass) {
        positions.push_back(rotator_position(direction, range, plan, previous));
        previous = positions.back().azimuth_deg;
    }
    return positions;
}

// The largest azimuth step between neighbouring positions.
double largest_step(const std::vector<RotatorPosition>& positions)
{
    double largest = 0.0;
    for (std::size_t i = 1; i < positions.size(); ++i)
        largest
            = std::max(largest, std::fabs(positions[i].azimuth_deg - positions[i - 1].azimuth_deg));
    return largest;
}

TEST(Pointing, EveryPositionLiesInTheTravelAndPointsWhereThePassIs)
{
    struct Case {
        const char* why;
        RotatorRange range;
        bool flips;
        bool turns_back; // the pass crosses a stop no plan avoids
    };
    const std::array<Case, 4> cases { {
        { "a one-turn rotator turns back once at its stop", ONE_TURN, false, true },
        { "a -180..180 rotator takes the pass through north inside its travel", HALF_TURNS, false,
            false },
        { "an overlap rotator uses its overlap instead of a full turn", OVERLAP, false, false },
        { "a rotator reaching 180 degrees flips over for the whole pass", FLIPPING, true, false },
    } };
    const std::vector<SkyDirection> pass = pass_through_north();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<RotatorPosition> positions = positions_through(pass, c.range, 0.0);
        for (std::size_t i = 0; i < pass.size(); ++i) {
            const RotatorPosition p = positions[i];
            EXPECT_GE(p.azimuth_deg, c.range.min_azimuth_deg);
            EXPECT_LE(p.azimuth_deg, c.range.max_azimuth_deg);
            EXPECT_GE(p.elevation_deg, c.range.min_elevation_deg);
            EXPECT_LE(p.elevation_deg, c.range.max_elevation_deg);
            EXPECT_LT(angle_between_deg(direction_of(p), pass[i]), HUNDREDTH_DEG);
            // One side for the whole pass: every position flipped, or none.
            EXPECT_EQ(p.elevation_deg > 90.0 || (c.flips && p.elevation_deg == 90.0), c.flips);
        }
        if (c.turns_back)
            EXPECT_GT(largest_step(positions), 180.0);
        else
            EXPECT_LT(largest_step(positions), 10.0);
    }
}

TEST(Pointing, APassThatFitsIsNotFlippedAndStartsNearTheLastPosition)
{
    // East to south: no stop in the way of a 0..360 rotator.
    const std::vector<SkyDirection> pass { { 80.0, 5.0 }, { 120.0, 40.0 }, { 170.0, 5.0 } };
    const PassPlan plan = plan_pass(pass, FLIPPING, 0.0);
    EXPECT_FALSE(plan.flip);
    EXPECT_DOUBLE_EQ(plan.start_azimuth_deg, 80.0);
    // The overlap rotator parked at 400 starts the same pass at 440, one turn on.
    EXPECT_DOUBLE_EQ(plan_pass(pass, { -180.0, 540.0, 0.0, 90.0 }, 400.0).start_azimuth_deg, 440.0);
}

TEST(Pointing, AzimuthsOutsideATurnAreBroughtIntoTheTravel)
{
    const PassPlan plan { false, 0.0 };
    EXPECT_DOUBLE_EQ(
        rotator_position({ 270.0, 10.0 }, HALF_TURNS, plan, std::nullopt).azimuth_deg, -90.0);
    EXPECT_DOUBLE_EQ(rotator_position({ 10.0, 10.0 }, OVERLAP, plan, 355.0).azimuth_deg, 370.0);
    // A rotator with less than a turn stops at its end.
    EXPECT_DOUBLE_EQ(
        rotator_position({ 300.0, 10.0 }, { 0.0, 270.0, 0.0, 90.0 }, plan, 200.0).azimuth_deg,
        270.0);
    EXPECT_DOUBLE_EQ(park_position({ 0.0, 0.0 }, HALF_TURNS).azimuth_deg, 0.0);
    EXPECT_DOUBLE_EQ(park_position({ 270.0, 0.0 }, HALF_TURNS).azimuth_deg, -90.0);
    EXPECT_DOUBLE_EQ(park_position({ 180.0, -5.0 }, ONE_TURN).elevation_deg, 0.0);
}

TEST(Pointing, TheAngleBetweenDirectionsIsMeasuredOnTheSky)
{
    EXPECT_NEAR(angle_between_deg({ 10.0, 0.0 }, { 13.0, 0.0 }), 3.0, 1e-9);
    // Near the zenith a large turn of azimuth is a small angle.
    EXPECT_LT(angle_between_deg({ 0.0, 89.0 }, { 90.0, 89.0 }), 1.5);
    EXPECT_NEAR(angle_between_deg({ 359.0, 0.0 }, { 1.0, 0.0 }), 2.0, 1e-9);
}

} // namespace
