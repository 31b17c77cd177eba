// The real window on a virtual X display: keys typed with xdotool arrive as the PC's key
// bytes, and the screen shows the drawing at the window scale.

#include "platform/graphics/colors.h"
#include "support/png_image.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr int WINDOW_SCALE = 2;
constexpr int BLOCK_LEFT = 300; // as window_probe draws it
constexpr int BLOCK_TOP = 200;
constexpr int BLOCK_WIDTH = 20;
constexpr int BLOCK_HEIGHT = 10;
constexpr int BLOCK_COLOR = LIGHTRED;
constexpr std::chrono::seconds RUN_TIMEOUT { 90 };

bool on_path(const std::string& program)
{
    // The name goes into a shell command as it stands, so pass a bare program name. The shell's
    // "command -v" exits with 0 only when it finds the program, and its output is discarded.
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string read_text(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, not an error, so a missing keys.txt
    // shows up as a failed comparison in the test that reads it.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "X=12\nY=34\n..." as a map.
std::map<std::string, int> shell_values(const std::string& text)
{
    std::map<std::string, int> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        // The value starts one past the equals sign: in "X=12" the sign is at 1 and atoi reads
        // from 2, giving 12. Lines without a sign and the WINDOW line are skipped; a repeated name
        // keeps its last value, and text that is not a number becomes 0.
        if (equals != std::string::npos && line.substr(0, equals) != "WINDOW")
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    }
    return values;
}

// Runs window_driver.sh on a virtual display in the mode ("keys" or "quit").
ProgramResult run_driver(const TempDir& dir, const char* mode)
{
    ProgramRequest request;
    request.binary = "/usr/bin/xvfb-run";
    // The option -a picks a free display number, so runs side by side do not collide. The virtual
    // screen must be larger than the scaled window of 1280 by 960, or the screenshot would miss
    // part of it. The mode goes last: "keys", "pace" or "quit".
    request.args = { "-a", "-s", "-screen 0 1400x1100x24", "sh",
        TARVIK_SOURCE_DIR "/tests/platform/window_driver.sh", WINDOW_PROBE_BINARY,
        dir.path().string(), mode };
    // In a sanitizer build the leak check would report the D-Bus connection SDL never frees.
    request.environment = { { "SDL_VIDEODRIVER", std::nullopt }, { "SDL_AUDIODRIVER", "dummy" },
        { "ASAN_OPTIONS", "detect_leaks=0" } };
    request.timeout = RUN_TIMEOUT;
    return run_program(request);
}

TEST(WindowTest, RealKeysArriveAsPcBytesAndTheScreenShowsTheDrawing)
{
    if (!on_path("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const ProgramResult run = run_driver(dir, "keys");
    ASSERT_FALSE(run.timed_out) << run.err;
    // The driver's own status is checked here and the probe's on the next line, from the text the
    // driver prints, so either one failing is noticed.
    ASSERT_EQ(run.status, 0) << run.out << run.err << read_text(dir.path() / "probe-stderr.txt");
    EXPECT_NE(run.out.find("probe status 0"), std::string::npos) << run.out;

    // F1, Shift-F4, Ctrl-F4, Up, "P", Esc.
    EXPECT_EQ(read_text(dir.path() / "keys.txt"), "ready\n0\n59\n0\n87\n0\n97\n0\n72\n80\n27\n");

    const auto geometry = shell_values(read_text(dir.path() / "geometry.txt"));
    // The pixel positions below are only right at this scale, so a wrong size stops the test here.
    // A name missing from the map makes at() throw, which also fails the test.
    ASSERT_EQ(geometry.at("WIDTH"), 640 * WINDOW_SCALE);
    ASSERT_EQ(geometry.at("HEIGHT"), 480 * WINDOW_SCALE);
    const auto screen = load_png((dir.path() / "screen.png").string());
    ASSERT_TRUE(screen);
    const int left = geometry.at("X") + BLOCK_LEFT * WINDOW_SCALE;
    const int top = geometry.at("Y") + BLOCK_TOP * WINDOW_SCALE;
    // The last pixel inside the block, hence the -1: 20 units at scale 2 are 40 pixels, left to
    // left + 39.
    const int right = left + BLOCK_WIDTH * WINDOW_SCALE - 1;
    const int bottom = top + BLOCK_HEIGHT * WINDOW_SCALE - 1;
    EXPECT_EQ(screen->at(left, top), BLOCK_COLOR);
    EXPECT_EQ(screen->at(right, bottom), BLOCK_COLOR);
    EXPECT_EQ(screen->at(left - 1, top), 0) << "the block starts at its scaled left edge";
    // One pixel past the far corner must be background, so a block drawn too large fails as surely
    // as one that is shifted.
    EXPECT_EQ(screen->at(right + 1, bottom + 1), 0);
}

TEST(WindowTest, APacingWaitAndAPollingLoopEachEndOnARealKey)
{
    if (!on_path("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const ProgramResult run = run_driver(dir, "pace");
    ASSERT_FALSE(run.timed_out) << run.err;
    ASSERT_EQ(run.status, 0) << run.out << run.err << read_text(dir.path() / "probe-stderr.txt");
    // The minute's wait ended at "x" without reading it; the polls saw "y", which getch read.
    EXPECT_EQ(read_text(dir.path() / "keys.txt"), "ready\npaced key\n120\npolled\n121\n27\n");
}

TEST(WindowTest, ClosingTheWindowRunsTheQuitHandlerAndEndsWithStatus0)
{
    if (!on_path("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const ProgramResult run = run_driver(dir, "quit");
    ASSERT_FALSE(run.timed_out) << run.err;
    EXPECT_NE(run.out.find("probe status 0"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(read_text(dir.path() / "keys.txt"), "ready\nquit\n");
}

TEST(WindowTest, WithoutADisplayGraphicsIsNotDetectedAndHeadlessIsSuggested)
{
    TempDir dir;
    ProgramRequest request;
    request.binary = WINDOW_PROBE_BINARY;
    request.working_dir = dir.path();
    // Clearing the X and Wayland displays and the driver choice keeps the developer's own desktop
    // from giving the probe a window.
    request.environment = { { "DISPLAY", std::nullopt }, { "WAYLAND_DISPLAY", std::nullopt },
        { "SDL_VIDEODRIVER", std::nullopt } };
    request.timeout = RUN_TIMEOUT;
    const ProgramResult run = run_program(request);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "no graphics\n");
    EXPECT_EQ(run.err, "tarvik: no display found; use --headless to run without a window\n");
}

TEST(WindowTest, HeadlessNeedsNoDisplay)
{
    TempDir dir;
    ProgramRequest request;
    request.binary = WINDOW_PROBE_BINARY;
    request.args = { "--headless", "--keys", "-" };
    // The key script comes through standard input, named by "-" in the arguments; its two keys
    // must give the same bytes, 80 and 27, as real ones do in a window.
    request.stdin_bytes = "\"P\" Esc";
    request.environment = { { "DISPLAY", std::nullopt } };
    request.timeout = RUN_TIMEOUT;
    const ProgramResult run = run_program(request);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "ready\n80\n27\n");
}

} // namespace
