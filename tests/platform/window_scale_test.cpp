/*
 * Checks that the window scale is the largest whole number at which both the width and the height
 * fit, and never below 1.
 */
#include "platform/window/sdl_window.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(WindowScaleTest, TheLargestScaleWhoseWindowFitsTheUsableArea)
{
    struct Case {
        const char* why;
        int width, height;
        int scale;
    };
    // A picture is 640x480, and the height must also hold 48 for the title bar. For 3840x2100 the
    // width allows 6, but (2100 - 48) / 480 allows 4.
    const std::array<Case, 7> cases { {
        { "a 1366x768 laptop with a panel: 1280x960 would run off the screen", 1366, 740, 1 },
        { "full HD with a panel", 1920, 1050, 2 },
        { "exactly two pictures high and its title bar", 1280, 960 + 48, 2 },
        { "one pixel short of that", 1280, 960 + 47, 1 },
        { "a 4K screen", 3840, 2100, 4 },
        { "a wide, low display: the height decides", 5000, 800, 1 },
        { "smaller than one picture: at least 1", 600, 400, 1 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(platform::fitting_window_scale(c.width, c.height), c.scale);
    }
}

} // namespace
