// The real program in its window on a virtual X display, driven with real key events.

#include "e2e/sample_run.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

std::map<std::string, int> window_geometry(const std::string& text)
{
    std::map<std::string, int> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    }
    return values;
}

// Runs window_driver.sh in the mode on a virtual display of the size, in the run's directory.
ProgramResult drive_window(SampleRun& run, const char* mode, const char* screen = "800x600x24")
{
    ProgramRequest request;
    request.binary = "/usr/bin/xvfb-run";
    request.args = { "-a", "-s", std::string("-screen 0 ") + screen, "sh",
        TARVIK_SOURCE_DIR "/tests/e2e/window_driver.sh", TARVIK_BINARY, run.dir().path().string(),
        mode };
    request.environment = { { "SDL_VIDEODRIVER", std::nullopt }, { "SDL_AUDIODRIVER", "dummy" },
        { "ASAN_OPTIONS", "detect_leaks=0" } };
    request.timeout = std::chrono::seconds(90);
    return run_program(request);
}

// Drives the view of the mode ("zoom" or "globe") in the window and gives the share of one core
// the program used in the five seconds the driver measured.
double processor_share(SampleRun& run, const char* mode)
{
    const ProgramResult driver = drive_window(run, mode);
    EXPECT_EQ(driver.status, 0) << driver.err;
    EXPECT_NE(driver.out.find("tarvik status 0"), std::string::npos) << driver.out;
    std::istringstream cpu(run.dir().read("cpu.txt"));
    long ticks = -1;
    long ticks_per_second = 0;
    cpu >> ticks >> ticks_per_second;
    EXPECT_GT(ticks_per_second, 0);
    EXPECT_GE(ticks, 0);
    if (ticks_per_second <= 0 || ticks < 0)
        return 1.0;
    constexpr double MEASURED_S = 5.0;
    return static_cast<double>(ticks) / static_cast<double>(ticks_per_second) / MEASURED_S;
}

TEST(ProgramWindow, F1ShowsHelpInTheWindowAndEndSaysGoodbye)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    SampleRun run;
    const ProgramResult driver = drive_window(run, "help");
    ASSERT_EQ(driver.status, 0) << driver.err;
    EXPECT_NE(driver.out.find("tarvik status 0"), std::string::npos) << driver.out;
    EXPECT_EQ(run.dir().read("out.txt"), FAREWELL);

    // At scale 1 the window shows the screen pixel for pixel: the reviewed help screen.
    auto geometry = window_geometry(run.dir().read("geometry.txt"));
    const PngImage screen = run.snap("screen.png");
    const PngImage help = golden("help.png");
    ASSERT_GE(screen.width, geometry["X"] + help.width);
    ASSERT_GE(screen.height, geometry["Y"] + help.height);
    EXPECT_TRUE(
        same_pixels(screen, geometry["X"], geometry["Y"], help, 0, 0, help.width, help.height));
}

TEST(ProgramWindow, WithoutAScaleTheWindowFitsALaptopScreen)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    SampleRun run;
    const ProgramResult driver = drive_window(run, "fit", "1366x768x24");
    ASSERT_EQ(driver.status, 0) << driver.err;
    auto geometry = window_geometry(run.dir().read("geometry.txt"));
    EXPECT_GE(geometry["X"], 0);
    EXPECT_GE(geometry["Y"], 0);
    EXPECT_LE(geometry["X"] + geometry["WIDTH"], 1366);
    EXPECT_LE(geometry["Y"] + geometry["HEIGHT"], 768);
    EXPECT_EQ(geometry["WIDTH"], 640) << "1280x960 would not fit";
}

// The mode waits between its steps: less than 2% of a core in five seconds of it.
void expect_waiting_without_the_processor(const char* mode)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    SampleRun run;
    constexpr double MOST_OF_A_CORE = 0.02;
    EXPECT_LT(processor_share(run, mode), MOST_OF_A_CORE);
}

TEST(ProgramWindow, TheGlobeViewUsesLittleOfTheProcessor)
{
    // A frame takes milliseconds and starts at most every quarter second: in five seconds of
    // the view the program may use less than 5% of a core.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    SampleRun run;
    constexpr double FIVE_PERCENT_OF_A_CORE = 0.05;
    EXPECT_LT(processor_share(run, "globe"), FIVE_PERCENT_OF_A_CORE);
}

TEST(ProgramWindow, TheZoomViewWaitsWithoutUsingTheProcessor)
{
    // Between its passes the view only waits: in five seconds of it the program may use less
    // than 2% of a core.
    expect_waiting_without_the_processor("zoom");
}

TEST(ProgramWindow, TimeSteppingWaitsWithoutUsingTheProcessor)
{
    // Each stepping cycle computes every satellite at once and spends the rest of its 250 ms in
    // the pacing wait: less than 2% of a core in five seconds of it.
    expect_waiting_without_the_processor("stepping");
}

} // namespace
