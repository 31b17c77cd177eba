// The pass rules step by step, and the acquisition window's outline.

#include "predict/pass_detector.h"
#include "state/records.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The world map window at 640x480: origin (40, 70), 464 by 329 pixels.
MapWindow world_map()
{
    // Only the size and scale are set. The origin and the bounds stay at MapWindow's defaults, and
    // the expected corners further down rely on them: left 40, top 70, west -180, south -90.
    MapWindow map;
    map.width = 464;
    map.height = 329;
    map.px_per_deg_lon = 464.0 / 360.0;
    map.px_per_deg_lat = 329.0 / 180.0;
    return map;
}

PassStep in_sky(double elevation, float lat, float lon)
{
    return { true, elevation, lat, lon };
}

PassStep refused()
{
    // The elevation of 50 would count as in view if it were read, so these steps show that the
    // refusal flag decides and not the number beside it.
    return { false, 50.0, 0.0F, 0.0F };
}

// What each step calls for, one word a step: "-" nothing, "R" a record, "RF" a record and a
// flash, and at the end test "W" when the window is drawn (with its separator), "E" when its
// two ends are too close to draw.
std::string events_of(PassDetector& detector, const std::vector<PassStep>& steps)
{
    std::string words;
    for (const PassStep& step : steps) {
        // The detector belongs to the caller and carries its state from step to step, so the order
        // of the steps matters and a second call would go on from where the first stopped.
        const PassEvents events = track_pass(detector, step);
        std::string word;
        if (events.in_view)
            word += "R";
        if (events.flash)
            word += "F";
        // The window is asked for at once, while the detector still holds this pass's ends; a
        // later pass would replace them. "E" depends on whole pixels: latitudes 30 and 31.8 fall
        // on rows 179 and 176, 3 apart and not drawn, while 30 and 32.5 fall on 179 and 175, 4
        // apart and drawn.
        if (events.pass_ended)
            word += acquisition_window(detector, world_map()).drawn ? "W" : "E";
        words += (words.empty() ? "" : " ") + (word.empty() ? std::string("-") : word);
    }
    return words;
}

TEST(PassDetector, PassesStartAndEndStepByStep)
{
    struct Case {
        const char* why;
        std::vector<PassStep> steps;
        const char* events;
    };
    // The double endings come from the elevation kept for the next step, which loses its fraction.
    // After -0.7 the kept value is 0, which still counts as a step in view, so the following step
    // at -8 ends the pass again. After -1.0 it is -1, and the following step does nothing. The
    // first in-view step of a pass gives a record alone; the flash starts with the second.
    const std::array cases {
        Case { "a pass: the first in-view step opens it, the first out of view closes it",
            { in_sky(-10, 20, -90), in_sky(5, 30, -85), in_sky(20, 35, -80), in_sky(5, 40, -75),
                in_sky(-10, 45, -70) },
            "- R RF RF W" },
        Case { "a pass of one in-view step: one record, no window",
            { in_sky(-10, 20, -90), in_sky(5, 30, -85), in_sky(-10, 35, -80),
                in_sky(-20, 40, -75) },
            "- R E -" },
        Case { "the first step out of view in (-1, 0] ends the pass twice",
            { in_sky(-10, 20, -90), in_sky(5, 30, -85), in_sky(12, 40, -80), in_sky(-0.7, 45, -75),
                in_sky(-8, 50, -70), in_sky(-20, 55, -65) },
            "- R RF W W -" },
        Case { "an elevation of exactly 0 is out of view and ends the pass twice too",
            { in_sky(5, 30, -85), in_sky(12, 40, -80), in_sky(0.0, 45, -75), in_sky(-8, 50, -70) },
            "R RF W W" },
        Case { "an elevation of -1 truncates to -1: one end",
            { in_sky(5, 30, -85), in_sky(12, 40, -80), in_sky(-1.0, 45, -75), in_sky(-8, 50, -70) },
            "R RF W -" },
        Case { "a dip to (-1, 0] with no pass before draws the stored window again",
            { in_sky(5, 30, -85), in_sky(12, 40, -80), in_sky(-10, 45, -75), in_sky(-30, 0, 0),
                in_sky(-0.3, 0, 10), in_sky(-20, 0, 20) },
            "R RF W - - W" },
        Case { "a pass whose ends lie 3 pixels apart is not drawn, 4 apart is",
            { in_sky(5, 30.0F, -85), in_sky(6, 31.8F, -84), in_sky(-5, 33, -83),
                in_sky(5, 30.0F, 0), in_sky(6, 32.5F, 1), in_sky(-5, 34, 2) },
            "R RF E R RF W" },
        Case { "a step the model refused is out of view whatever elevation was last computed",
            { in_sky(5, 30, -85), in_sky(12, 40, -80), refused(), refused(), in_sky(7, 10, 10) },
            "R RF W - R" },
        Case { "a step straight after another pass's end starts a new pass",
            { in_sky(5, 30, -85), in_sky(12, 40, -80), in_sky(-3, 45, -75), in_sky(4, 10, 30),
                in_sky(9, 20, 35) },
            "R RF W R RF" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A detector left over from the case before would bring its elevation and ends along and
        // could change the first words.
        PassDetector detector; // as every run starts
        EXPECT_EQ(events_of(detector, c.steps), c.events);
    }
}

TEST(PassDetector, BeforeAnyPassTheStoredCornersAreAllZeroAndNothingIsDrawn)
{
    PassDetector detector;
    // The first step keeps an elevation of 0, so the second one ends a pass that never began. Both
    // stored ends are the same point, which is too close to draw, hence "E" and not "W".
    EXPECT_EQ(events_of(detector, { in_sky(-0.5, 10, 10), in_sky(-20, 12, 12) }), "- E");
}

TEST(PassDetector, ThePassStateKeepsTheEndsAndTheTruncatedElevation)
{
    PassDetector detector;
    // These coordinates are sums of powers of two, so they are exact as float and double and can
    // be compared for equality below.
    track_pass(detector, in_sky(3.9, 30.5F, -85.25F));
    track_pass(detector, in_sky(17.6, 40.25F, -80.5F));
    EXPECT_TRUE(detector.in_pass);
    EXPECT_EQ(detector.aos_lat, 30.5);
    EXPECT_EQ(detector.aos_lon, -85.25);
    EXPECT_EQ(detector.last_lat, 40.25);
    EXPECT_EQ(detector.last_lon, -80.5);
    EXPECT_EQ(detector.previous_elevation, 17);
    // This step's own position, 45 and -75, must not become the end of the pass: the last position
    // in view stays.
    track_pass(detector, in_sky(-7.9, 45, -75));
    EXPECT_FALSE(detector.in_pass);
    EXPECT_EQ(detector.previous_elevation, -7) << "toward zero, not down";
    EXPECT_EQ(detector.last_lat, 40.25) << "the ends stay for the next window";
    track_pass(detector, refused());
    // A refused step leaves no usable elevation, so the marker replaces the -7 kept from the step
    // before.
    EXPECT_EQ(detector.previous_elevation, NO_ELEVATION);
}

TEST(AcquisitionWindow, CornersAreTruncatedTowardZeroAndNotWrapped)
{
    struct Case {
        const char* why;
        MapWindow map;
        double aos_lat, aos_lon, last_lat, last_lon;
        // Five corners as x, y pairs, the fifth repeating the first to close the outline. They lie
        // 20 degrees of longitude either side of an end: west and east of the first end, then east
        // and west of the last. With ends at 170 and 175 the longitudes are 150, 190, 195, 155 and
        // 150 again.
        std::array<int, 10> points;
        bool drawn;
    };
    // A zoom-like map whose west bound is -10 degrees, 10 pixels a degree both ways.
    MapWindow zoom = world_map();
    // With these bounds x is 40 + 10 * (longitude + 10) and y is 399 - 10 * latitude, so a point
    // west of -14 degrees gets a negative x. That is where truncating and rounding down differ:
    // -315.5 becomes -315, not -316.
    zoom.west = -10.0F;
    zoom.south = 0.0F;
    zoom.px_per_deg_lon = 10.0;
    zoom.px_per_deg_lat = 10.0;
    const std::array cases {
        // x(150) = 40 + 330 * 464 / 360 = 465.33; x(190) = 516.89; x(195) = 523.33;
        // x(155) = 471.78; y(30) = 399 - 120 * 329 / 180 = 179.67; y(40) = 161.39.
        Case { "near the date line the window reaches past the map's right edge (504)", world_map(),
            30, 170, 40, 175, { 465, 179, 516, 179, 523, 161, 471, 161, 465, 179 }, true },
        // x(-195) = 40 - 15 * 1.2889 = 20.67; x(-155) = 72.22; x(-160) = 65.78;
        // x(-200) = 14.22; y(-10) = 399 - 80 * 1.8278 = 252.78; y(-20) = 271.06.
        Case { "and at its left edge past 180 degrees west", world_map(), -10, -175, -20, -180,
            { 20, 252, 72, 252, 65, 271, 14, 271, 20, 252 }, true },
        // x(-45.55) = 40 - 355.5 = -315.5; x(-5.55) = 84.5; y(20.55) = 399 - 205.5 = 193.5.
        Case { "negative coordinates truncate toward zero", zoom, 20.55, -25.55, 20.55, -25.55,
            { -315, 193, 84, 193, 84, 193, -315, 193, -315, 193 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PassDetector detector;
        // The ends are set directly, not through track_pass, so the case tests the geometry alone.
        detector.aos_lat = c.aos_lat;
        detector.aos_lon = c.aos_lon;
        detector.last_lat = c.last_lat;
        detector.last_lon = c.last_lon;
        const WindowOutline outline = acquisition_window(detector, c.map);
        // The points are compared even when the window is not drawn, since they are computed in
        // both cases.
        EXPECT_EQ(outline.points, c.points);
        EXPECT_EQ(outline.drawn, c.drawn);
    }
}

} // namespace
