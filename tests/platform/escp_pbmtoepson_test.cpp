// The emulated printer against an independent maker of 9-pin graphics: netpbm's pbmtoepson turns
// a PBM picture into ESC/P bit-image lines (8/72-inch spacing, one LF a strip, a form feed), and
// the printed page must show exactly the picture's dots at the density's pitch.

#include "platform/printer/escp_interpreter.h"
#include "support/file_bytes.h"
#include "support/paper_sampling.h"
#include "support/temp_dir.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<bool> dots; // row-major, true for black

    bool at(int x, int y) const
    {
        return dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
            + static_cast<std::size_t>(x)];
    }
};

Picture picture(int width, int height, const std::function<bool(int, int)>& black)
{
    Picture p { width, height, {} };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.dots.push_back(black(x, y));
    return p;
}

Picture random_dots()
{
    std::mt19937 generator(20261224);
    std::bernoulli_distribution black(0.4);
    return picture(97, 29, [&](int, int) { return black(generator); });
}

Picture frame()
{
    return picture(60, 20, [](int x, int y) { return x == 0 || y == 0 || x == 59 || y == 19; });
}

// An R, which shows a flip or a turn at once, drawn three dots to its pixel.
Picture letter()
{
    constexpr std::array<const char*, 7> R = {
        "####.",
        "#...#",
        "#...#",
        "####.",
        "#.#..",
        "#..#.",
        "#...#",
    };
    constexpr int SCALE = 3;
    return picture(5 * SCALE, 7 * SCALE, [&](int x, int y) {
        return R[static_cast<std::size_t>(y / SCALE)][static_cast<std::size_t>(x / SCALE)] == '#';
    });
}

std::string pbm_text(const Picture& p)
{
    std::string text = "P1\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n";
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x)
            text += p.at(x, y) ? '1' : '0';
        text += '\n';
    }
    return text;
}

std::string pbmtoepson(const TempDir& dir, const Picture& p, int dots_per_inch)
{
    dir.write("picture.pbm", pbm_text(p));
    const std::string command = std::string(PBMTOEPSON_BINARY)
        + " -protocol=escp9 -dpi=" + std::to_string(dots_per_inch) + " "
        + (dir.path() / "picture.pbm").string() + " > " + (dir.path() / "picture.prn").string();
    if (std::system(command.c_str()) != 0)
        return {};
    return dir.read("picture.prn");
}

struct Density {
    int dots_per_inch;
    int mode; // the ESC "*" mode pbmtoepson must choose
    // Whether a left-out dot's place stays white: true while neighbouring dots stand farther
    // apart than a dot's radius plus half a pixel.
    bool gaps_visible;
};

//  dpi mode gaps
constexpr std::array<Density, 7> DENSITIES = { {
    { 60, 0, true },
    { 72, 5, true },
    { 80, 4, true },
    { 90, 6, true },
    { 120, 1, false },
    { 144, 7, false },
    { 240, 3, false },
} };

class PbmtoepsonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string(PBMTOEPSON_BINARY).empty() || !std::filesystem::exists(PBMTOEPSON_BINARY))
            GTEST_SKIP() << "pbmtoepson is not installed (scripts/install-deps installs netpbm)";
    }

    TempDir dir;
};

TEST_F(PbmtoepsonTest, PrintedPageShowsExactlyThePicturesDotsAtTheDensitysPitch)
{
    struct Case {
        const char* why;
        Picture picture;
    };
    const std::array<Case, 3> cases = { {
        { "random dots, not a whole number of strips high", random_dots() },
        { "a one-pixel frame: edges and corners of every strip", frame() },
        { "an asymmetric letter", letter() },
    } };
    for (const Case& c : cases) {
        for (const Density& density : DENSITIES) {
            SCOPED_TRACE(std::string(c.why) + ", " + std::to_string(density.dots_per_inch)
                + " dots per inch");
            const std::string stream = pbmtoepson(dir, c.picture, density.dots_per_inch);
            ASSERT_FALSE(stream.empty());
            ASSERT_NE(stream.find(std::string { '\x1B', '*', static_cast<char>(density.mode) }),
                std::string::npos);

            platform::PaperPage page;
            const platform::PageRun run = platform::print_page(stream, {}, &page);
            ASSERT_TRUE(run.next_page) << "the form feed ends the page";

            // Column x at x/dpi inch, row y on pin y % 8 of strip y / 8: y/72 inch down.
            std::vector<DotPlace> black;
            int misplaced = 0;
            for (int y = 0; y < c.picture.height; ++y)
                for (int x = 0; x < c.picture.width; ++x) {
                    const DotPlace place
                        = place_at_inches(static_cast<double>(x) / density.dots_per_inch, y / 72.0);
                    const bool dot = c.picture.at(x, y);
                    if (dot)
                        black.push_back(place);
                    if (dot ? !inked_at(page, place)
                            : density.gaps_visible && inked_at(page, place))
                        ++misplaced;
                }
            EXPECT_EQ(misplaced, 0);
            EXPECT_EQ(stray_ink(page, black), 0);
        }
    }
}

} // namespace
