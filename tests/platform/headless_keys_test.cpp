#include "headless_fixture.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless_keys.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int SCAN_F1 = 59;
constexpr int SCAN_F2 = 60;
constexpr int ESC = 27;

TEST(VirtualClockTest, StartsAtTheGivenClock)
{
    start_headless("");
    EXPECT_EQ(platform::time_now(), TEST_CLOCK_START_S);
}

TEST(VirtualClockTest, DelayOfOneSecondAdvancesExactlyOneSecond)
{
    start_headless("");
    delay(1000);
    EXPECT_EQ(elapsed_ms(), 1000);
    EXPECT_EQ(platform::time_now(), TEST_CLOCK_START_S + 1);
    delay(0);
    EXPECT_EQ(elapsed_ms(), 1000);
}

TEST(VirtualClockTest, EachKeyPollAdvancesOneMillisecond)
{
    start_headless("wait:0.005 Esc");
    std::vector<int> answers;
    for (int poll = 0; poll < 6; ++poll)
        answers.push_back(kbhit());
    EXPECT_EQ(answers, (std::vector<int> { 0, 0, 0, 0, 1, 1 }));
    EXPECT_EQ(elapsed_ms(), 6);
}

TEST(VirtualClockTest, BlockingForAKeyJumpsToItsTime)
{
    start_headless("F1 wait:60 Esc");
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), SCAN_F1);
    EXPECT_EQ(elapsed_ms(), 0);
    EXPECT_EQ(kbhit(), 0) << "the key after wait:60 is not there yet";
    EXPECT_EQ(getch(), ESC);
    EXPECT_EQ(elapsed_ms(), 60000);
}

TEST(VirtualClockTest, AKeyAlreadyDueDoesNotMoveTheClock)
{
    start_headless("wait:2 F2");
    delay(5000);
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), SCAN_F2);
    EXPECT_EQ(elapsed_ms(), 5001);
}

class SnapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        closegraph();
        platform::reset_teletype();
        clrscr();
    }
    TempDir dir;
    ScopedWorkingDirectory cwd { dir.path() };
    bool exists(const char* name) const { return std::filesystem::exists(dir.path() / name); }
};

TEST_F(SnapTest, SnapInsideADelayFiresWhenTheClockPassesIt)
{
    start_headless("wait:0.5 snap:half.txt wait:1");
    platform::console_write("before");
    delay(400);
    EXPECT_FALSE(exists("half.txt"));
    delay(200);
    ASSERT_TRUE(exists("half.txt"));
    EXPECT_EQ(dir.read("half.txt").substr(0, 7), "before\n");
}

TEST_F(SnapTest, SnapWaitsUntilTheKeysBeforeItAreRead)
{
    start_headless("Esc snap:after.txt");
    delay(1000);
    EXPECT_FALSE(exists("after.txt")) << "Esc has not been read yet";
    EXPECT_EQ(getch(), ESC);
    delay(0);
    EXPECT_TRUE(exists("after.txt"));
}

TEST_F(SnapTest, TextSnapHoldsTheWholeTextScreen)
{
    start_headless("snap:screen.txt wait:1");
    platform::console_write("one\n  two");
    kbhit();
    const std::string text = dir.read("screen.txt");
    EXPECT_EQ(text, "one\n  two\n" + std::string(platform::TEXT_ROWS - 2, '\n'));
}

using EndOfScriptDeathTest = SnapTest;

TEST_F(EndOfScriptDeathTest, BlockingWithNoKeysLeftTakesTheSnapsAndEndsWithStatus3)
{
    EXPECT_EXIT(
        {
            start_headless("Esc wait:10 snap:last.txt");
            getch();
            getch();
        },
        ::testing::ExitedWithCode(3), "^key script ran out\n$");
    EXPECT_TRUE(exists("last.txt"));
}

TEST_F(EndOfScriptDeathTest, PollingPastTheScriptsEndEndsWithStatus3)
{
    // After Esc at 0 ms the script ends at 1000 ms: the poll that reaches 1000 ms still
    // returns, the one at 1001 ms ends the run.
    EXPECT_EXIT(
        {
            start_headless("Esc wait:1");
            getch();
            for (int poll = 0; poll < 1000; ++poll)
                kbhit();
            std::fputs("survived\n", stderr);
            kbhit();
        },
        ::testing::ExitedWithCode(3), "^survived\nkey script ran out\n$");
}

TEST_F(EndOfScriptDeathTest, AnEmptyScriptEndsAtTheFirstKeyWait)
{
    EXPECT_EXIT(
        {
            start_headless("");
            getch();
        },
        ::testing::ExitedWithCode(3), "key script ran out");
}

TEST_F(EndOfScriptDeathTest, DelaysAloneNeverEndTheRun)
{
    start_headless("");
    delay(100000);
    EXPECT_EQ(elapsed_ms(), 100000);
}

} // namespace
