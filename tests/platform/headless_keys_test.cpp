/*
 * Checks the headless machine through the calls a program makes: delay, kbhit, getch and the
 * pacing wait. A test starts the machine with a script, makes such calls and compares the virtual
 * clock with the time they should have used, so no result depends on real time. The snap tests run
 * in a temporary directory and look for the files their scripts ask for. The tests that run out of
 * script do so in a child process, because that exits with status 3.
 */
#include "headless_fixture.h"
#include "platform/console/console.h"
#include "platform/console/text_screen.h"
#include "platform/graphics/graphics.h"
#include "platform/input/clock.h"
#include "platform/keyboard/headless_keys.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/pacing.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Second byte of a function key: getch gives 0 first and this scan code on the next call.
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

TEST(VirtualClockTest, EachKeyPollAdvancesOneMicrosecond)
{
    start_headless("wait:0.001 Esc");
    std::vector<int> answers;
    for (int poll = 0; poll < 1001; ++poll)
        answers.push_back(kbhit());
    EXPECT_EQ(answers[998], 0);
    EXPECT_EQ(answers[999], 1) << "the thousandth poll reaches 1 ms";
    EXPECT_EQ(answers[1000], 1);
    // A poll that finds a key costs its microsecond too.
    EXPECT_EQ(elapsed_us(), 1001);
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
    // The delay gives 5,000,000 us and the one poll adds 1; the two reads add nothing, as both
    // bytes were due at 2 s.
    EXPECT_EQ(elapsed_us(), 5'000'001);
}

TEST(PacingTest, AWaitReturnsAtItsInstant)
{
    start_headless("wait:10 Esc");
    const std::int64_t start_ms = platform::pacing_now_ms();
    EXPECT_FALSE(platform::wait_until_ms(start_ms + 250));
    EXPECT_EQ(elapsed_us(), 250'000);
    EXPECT_FALSE(platform::wait_until_ms(start_ms + 100)) << "an instant already past";
    EXPECT_EQ(elapsed_us(), 250'000);
}

TEST(PacingTest, AKeyDueBeforeTheInstantEndsTheWaitAtItsTime)
{
    // Both keys fall at 100 ms, since a key takes up no script time.
    start_headless("wait:0.1 Esc F1");
    const std::int64_t start_ms = platform::pacing_now_ms();
    EXPECT_TRUE(platform::wait_until_ms(start_ms + 500));
    EXPECT_EQ(elapsed_ms(), 100);
    EXPECT_TRUE(platform::wait_until_ms(start_ms + 500)) << "the key is still waiting";
    EXPECT_EQ(elapsed_ms(), 100);
    EXPECT_EQ(getch(), ESC) << "the wait does not read the key";
    EXPECT_TRUE(platform::wait_until_ms(start_ms + 500)) << "F1 is due too";
    EXPECT_EQ(getch(), 0);
    EXPECT_TRUE(platform::wait_until_ms(start_ms + 500)) << "F1's scan code waits";
    EXPECT_EQ(getch(), SCAN_F1);
    EXPECT_EQ(elapsed_ms(), 100);
}

class SnapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screen is shared by the whole process, so text left by an earlier test could
        // otherwise end up in a snap.
        closegraph();
        platform::reset_teletype();
        clrscr();
    }
    // dir must stay above cwd: members are built in this order and cwd needs the path, and cwd is
    // destroyed first, while the directory still exists.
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
    // The snap's time, 0 ms, is already past, so a delay of no length is enough to have it taken.
    delay(0);
    EXPECT_TRUE(exists("after.txt"));
}

TEST_F(SnapTest, TextSnapHoldsTheWholeTextScreen)
{
    // The closing wait puts the script's end at 1000 ms; without it the poll below would pass an
    // end at 0 ms and stop the run.
    start_headless("snap:screen.txt wait:1");
    platform::console_write("one\n  two");
    kbhit();
    const std::string text = dir.read("screen.txt");
    // Blanks at the end of a row are dropped, and a row with no text is a bare newline.
    EXPECT_EQ(text, "one\n  two\n" + std::string(platform::TEXT_ROWS - 2, '\n'));
}

TEST_F(SnapTest, ASnapInsideAPacingWaitIsTakenAtItsTime)
{
    start_headless("wait:0.3 snap:paced.txt wait:1 Esc");
    platform::console_write("paced");
    const std::int64_t start_ms = platform::pacing_now_ms();
    EXPECT_FALSE(platform::wait_until_ms(start_ms + 200));
    EXPECT_FALSE(exists("paced.txt"));
    EXPECT_FALSE(platform::wait_until_ms(start_ms + 400));
    EXPECT_TRUE(exists("paced.txt"));
}

using EndOfScriptDeathTest = SnapTest;

TEST_F(EndOfScriptDeathTest, BlockingWithNoKeysLeftTakesTheSnapsAndEndsWithStatus3)
{
    // The first getch reads Esc and the second finds no key to wait for. The child uses this
    // process's directory, so its snap can be checked after it has exited.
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
    // After Esc at 0 ms the script ends at 1 ms: the poll that reaches 1000 us still returns,
    // the one at 1001 us ends the run.
    EXPECT_EXIT(
        {
            start_headless("Esc wait:0.001");
            getch();
            for (int poll = 0; poll < 1000; ++poll)
                kbhit();
            std::fputs("survived\n", stderr);
            kbhit();
        },
        ::testing::ExitedWithCode(3), "^survived\nkey script ran out\n$");
}

TEST_F(EndOfScriptDeathTest, PacingPastTheScriptsEndEndsWithStatus3)
{
    // Esc has to be read first, or both waits would return at once for the waiting key. An instant
    // exactly at the end, 1000 ms, still returns; 1001 ms is past it.
    EXPECT_EXIT(
        {
            start_headless("Esc wait:1");
            getch();
            const std::int64_t start_ms = platform::pacing_now_ms();
            platform::wait_until_ms(start_ms + 1000);
            std::fputs("survived\n", stderr);
            platform::wait_until_ms(start_ms + 1001);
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
    // The clock runs 100 s beyond the script's end at 0 ms: a key poll, a key read or a pacing
    // wait notices the end, a delay does not.
    start_headless("");
    delay(100000);
    EXPECT_EQ(elapsed_ms(), 100000);
}

} // namespace
