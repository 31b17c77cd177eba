// The orbit model chosen for the whole run reaches the tracking screen: --model kepler draws the
// default's pixels, --model sgp4 moves the satellites by the models' gap and nothing else.

#include "e2e/sample_run.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

PngImage screen_with(const std::vector<std::string>& model_args)
{
    SampleRun run;
    const ProgramResult result
        = run.run("wait:3 snap:screen.png End", "2018-01-21T00:00:00Z", model_args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return run.snap("screen.png");
}

int differing_pixels(const PngImage& a, const PngImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            count += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return count;
}

TEST(OrbitModel, TheTrackingScreenDrawsWithTheRunsModel)
{
    const PngImage plain = screen_with({});
    const PngImage kepler = screen_with({ "--model", "kepler" });
    const PngImage sgp4 = screen_with({ "--model", "sgp4" });
    ASSERT_EQ(kepler.width, plain.width);
    ASSERT_EQ(sgp4.width, plain.width);
    EXPECT_EQ(differing_pixels(kepler, plain), 0);
    // The markers and the selected satellite's figures move by a few km: some pixels, a small
    // part of the screen.
    const int moved = differing_pixels(sgp4, plain);
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, plain.width * plain.height / 50);
}

} // namespace
