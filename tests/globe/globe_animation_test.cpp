// The globe animation (Shift-F3) and its keys: a key read by a grid pass only cuts that frame
// short, a key waiting between frames ends the animation unread.
//
// Script times are whole milliseconds and each poll moves the virtual clock by 1 us: the test
// first polls the clock to 0.990 ms, so that the key due at 1 ms falls among the grid pass's
// polls (0.992 to 1.018 ms), not before the frame.

#include "globe/globe_modes.h"
#include "globe_fixture.h"
#include "platform/graphics/colors.h"
#include "platform/keyboard/keyboard.h"
#include "support/png_image.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int POLLS_TO_0_990_MS = 990;

TEST(GlobeAnimation, AKeyInTheGridPassIsConsumedAndAKeyBetweenFramesEndsIt)
{
    start_tracking_screen(GraphicsMode::FULL);
    TempDir dir;
    const std::string during = (dir.path() / "during.png").string();
    // Snaps name files of the working directory.
    const ScopedWorkingDirectory in_dir(dir.path());
    auto script = platform::parse_key_script(
        "wait:0.001 \"x\" wait:0.3 snap:during.png wait:0.3 \"y\" wait:1000 End");
    platform::start_headless_keys(std::get<platform::KeyScript>(std::move(script)));
    for (int i = 0; i < POLLS_TO_0_990_MS; ++i)
        ASSERT_EQ(kbhit(), 0);
    run_globe_animation();
    EXPECT_NE(kbhit(), 0) << "the key that ended it is left waiting";
    EXPECT_EQ(getch(), 'y') << "the grid pass consumed the x";
    EXPECT_EQ(state().display_mode, DisplayMode::MODE_GLOBE);
    // The one-page mode keeps drawing on its only page: the disk was on it.
    const auto shot = load_png(during);
    ASSERT_TRUE(shot);
    EXPECT_GT(count_color(*shot, 0, 0, 639, 479, BLUE), 30000);
}

} // namespace
