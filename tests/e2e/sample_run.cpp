/*
 * Gives a test its own working directory filled with sample files, runs the program there on a key
 * script, and loads the screenshots it leaves for pixel checks. The order is construct, run(),
 * then snap(), because a screenshot exists only once a script has saved it. Unreadable files end
 * in exceptions, while a timeout is recorded as a test failure and the result is still returned.
 */
#include "e2e/sample_run.h"

#include "platform/graphics/colors.h"
#include "support/screen_geometry.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>

namespace {

// The satellite list at 640x480: rows a row height apart from the map window's top edge.
const ListBox LIST = tracking_list_box(MAX_SATELLITES);
const int LIST_ROW_HEIGHT = tracking_list_row_height();
constexpr int SELECTED_COLOR = LIGHTRED;

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

std::string sample_file(const std::string& name)
{
    // The name is joined to the data directory as a relative path, so it may climb out of it with
    // "../".
    return read_file(std::filesystem::path(TARVIK_SOURCE_DIR) / "data" / name);
}

SampleRun::SampleRun()
    : SampleRun({ "tarv.dat", "nest.dat", "MWDB3.ALL", "MWDB5.CCI" })
{
}

SampleRun::SampleRun(std::initializer_list<const char*> sample_files)
{
    for (const char* name : sample_files)
        dir_.write(name, sample_file(name));
}

ProgramResult SampleRun::run(
    const std::string& keys, const std::string& clock, std::vector<std::string> extra_args)
{
    // Each run overwrites the script but keeps the directory, so a second run finds what the first
    // one left, such as printed pages.
    dir_.write("test.keys", keys);
    std::vector<std::string> args { "--headless", "--clock", clock, "--keys", "test.keys" };
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    ProgramResult result = run_tarvik(args, dir_.path());
    EXPECT_FALSE(result.timed_out);
    return result;
}

PngImage SampleRun::snap(const std::string& name) const
{
    auto image = load_png((dir_.path() / name).string());
    if (!image)
        throw std::runtime_error("no screenshot " + name);
    return *image;
}

PngImage golden(const std::string& name)
{
    const auto path = std::filesystem::path(TARVIK_SOURCE_DIR) / "tests" / "golden" / name;
    auto image = load_png(path.string());
    if (!image)
        throw std::runtime_error("no golden screenshot " + path.string());
    return *image;
}

int selected_list_row(const PngImage& image, int count)
{
    int found = 0;
    for (int row = 1; row <= count; ++row) {
        // Rows count from 1, so the first is centred one row height below the list's top; a band
        // of 11 pixel lines around that centre is searched.
        const int y = LIST.top + row * LIST_ROW_HEIGHT;
        const ListColumns inside = list_inside_columns(LIST);
        if (count_color(image, inside.left, y - 5, inside.right, y + 5, SELECTED_COLOR) > 0) {
            if (found != 0)
                return 0;
            found = row;
        }
    }
    return found;
}

bool same_pixels(const PngImage& a, int a_left, int a_top, const PngImage& b, int b_left, int b_top,
    int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.at(a_left + x, a_top + y) != b.at(b_left + x, b_top + y))
                return false;
    return true;
}

bool same_map_area(const PngImage& a, const PngImage& b)
{
    constexpr int LEFT = 1;
    constexpr int TOP = 55;
    constexpr int RIGHT = 519;
    constexpr int BOTTOM = 428;
    // Both corners belong to the area, hence the added ones: 519 by 374 pixels.
    return same_pixels(a, LEFT, TOP, b, LEFT, TOP, RIGHT - LEFT + 1, BOTTOM - TOP + 1);
}
