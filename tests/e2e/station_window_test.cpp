// The rotator's daemon killed in the middle of a pass and started again while the program runs
// in its window on a virtual X display, in real time: the tracking goes on, the loss and the
// return are reported once each, the positions resume and the end parks the rotator.

#include "e2e/sample_run.h"
#include "support/hamlib_daemons.h"

#include <gtest/gtest.h>

namespace {

// In the ISS pass over the sample station, two minutes before its culmination.
constexpr const char* IN_ISS_PASS = "2018-01-10T13:21:00Z";

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(StationWindow, ARotatorDaemonKilledMidPassIsReportedOnceEachWayAndTheCommandsResume)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0 || !hamlib_daemons_installed())
        GTEST_SKIP() << "xvfb-run or rotctld is not installed";
    SampleRun run;
    const std::uint16_t port = free_local_port();
    ProgramRequest request;
    request.binary = "/usr/bin/xvfb-run";
    request.args = { "-a", "-s", "-screen 0 800x600x24", "sh",
        TARVIK_SOURCE_DIR "/tests/e2e/station_window_driver.sh", TARVIK_BINARY,
        run.dir().path().string(), std::to_string(port), IN_ISS_PASS };
    request.environment = { { "SDL_VIDEODRIVER", std::nullopt }, { "SDL_AUDIODRIVER", "dummy" },
        { "ASAN_OPTIONS", "detect_leaks=0" } };
    request.timeout = std::chrono::seconds(120);
    const ProgramResult driver = run_program(request);
    ASSERT_EQ(driver.status, 0) << driver.err;
    EXPECT_NE(driver.out.find("tarvik status 0"), std::string::npos) << driver.out;

    const std::string err = run.dir().read("err.txt");
    const std::string daemon = "tarvik: rotator 127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(occurrences(err, daemon + ": "), 1) << err;
    EXPECT_EQ(occurrences(err, daemon + " answers again\n"), 1) << err;
    EXPECT_EQ(run.dir().read("out.txt"), FAREWELL);
    // The daemon started again was sent the pass, then the park of the end.
    const std::string second = run.dir().read("rot2.log");
    const std::string given = "rot_set_position called az=";
    EXPECT_GE(occurrences(second, given), 3) << second;
    const std::size_t last = second.rfind(given);
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(second.substr(last, given.size() + 13), given + "0.00 el=0.00\n");
}

} // namespace
