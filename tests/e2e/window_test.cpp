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

TEST(ProgramWindow, F1ShowsHelpInTheWindowAndEndSaysGoodbye)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    SampleRun run;
    ProgramRequest request;
    request.binary = "/usr/bin/xvfb-run";
    request.args = { "-a", "-s", "-screen 0 800x600x24", "sh",
        TARVIK_SOURCE_DIR "/tests/e2e/window_driver.sh", TARVIK_BINARY, run.dir().path().string() };
    request.environment = { { "SDL_VIDEODRIVER", std::nullopt }, { "SDL_AUDIODRIVER", "dummy" },
        { "ASAN_OPTIONS", "detect_leaks=0" } };
    request.timeout = std::chrono::seconds(90);
    const ProgramResult driver = run_program(request);
    ASSERT_EQ(driver.status, 0) << driver.err;
    EXPECT_NE(driver.out.find("tarvik status 0"), std::string::npos) << driver.out;
    EXPECT_EQ(run.dir().read("out.txt"), FAREWELL);

    // At scale 1 the window shows the screen pixel for pixel: the reviewed help screen.
    auto geometry = window_geometry(run.dir().read("geometry.txt"));
    const PngImage screen = run.snap("screen.png");
    const PngImage help = golden("help.png");
    ASSERT_GE(screen.width, geometry["X"] + help.width);
    ASSERT_GE(screen.height, geometry["Y"] + help.height);
    EXPECT_TRUE(same_pixels(screen, geometry["X"], geometry["Y"], help, 0, 0, help.width, help.height));
}

} // namespace
