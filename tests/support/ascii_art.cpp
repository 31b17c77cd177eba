/*
 * Turns framebuffer regions into text and compares them with pictures written in tests. The
 * expected art is trimmed into rows, and its own size decides which region is read. Once the shape
 * and position are known to be valid, the region is rendered, split the same way and compared row
 * by row. Both sides use one spelling for each digit, so '0' equals '.' and 'A' equals 'a'. The
 * report is built along the way and returned only if a row differs.
 */
#include "support/ascii_art.h"

#include "platform/graphics/framebuffer.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

constexpr char ZERO_DOT = '.';
constexpr const char* HEX_DIGITS = "0123456789abcdef";

std::vector<std::string> art_rows(std::string_view art)
{
    std::vector<std::string> rows;
    std::istringstream in { std::string(art) };
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        const auto last = line.find_last_not_of(" \t\r");
        // For two spaces, ".1f." and a CR, first is 2 and last is 5, so 5 - 2 + 1 = 4 characters
        // are kept.
        rows.push_back(line.substr(first, last - first + 1));
    }
    return rows;
}

// The art character normalised: lower-case hex digit, '.' for 0.
char normalised(char c)
{
    if (c == '0')
        return ZERO_DOT;
    if (c >= 'A' && c <= 'F')
        return static_cast<char>(c - 'A' + 'a');
    // Other characters pass unchanged, so a typing slip in the art shows up as a difference.
    return c;
}

bool on_screen(int page, int left, int top, int width, int height)
{
    const Framebuffer& fb = framebuffer();
    // A region may end exactly at the edge: left 10 and width 20 fit a screen 30 wide.
    return page >= 0 && page < fb.page_count && left >= 0 && top >= 0 && left + width <= fb.width
        && top + height <= fb.height;
}

} // namespace

std::string ascii_art_of(int page, int left, int top, int width, int height)
{
    std::string art;
    for (int y = top; y < top + height; ++y) {
        // The mask keeps the index within the 16 digits.
        for (int x = left; x < left + width; ++x)
            art += normalised(HEX_DIGITS[platform::raw_pixel(page, x, y) & 0x0F]);
        art += '\n';
    }
    return art;
}

::testing::AssertionResult matches_ascii_art(int page, int left, int top, std::string_view art)
{
    const std::vector<std::string> expected = art_rows(art);
    // Has to come before front() below, which needs at least one row.
    if (expected.empty())
        return ::testing::AssertionFailure() << "the art is empty";
    const int width = static_cast<int>(expected.front().size());
    const int height = static_cast<int>(expected.size());
    for (const std::string& row : expected)
        if (static_cast<int>(row.size()) != width)
            return ::testing::AssertionFailure() << "art rows differ in width: \"" << row << "\"";
    // Must precede the rendering, which reads pixels without checking their position.
    if (!on_screen(page, left, top, width, height))
        return ::testing::AssertionFailure() << "art of " << width << "x" << height << " at ("
                                             << left << ", " << top << ") is not on page " << page;

    const std::vector<std::string> actual = art_rows(ascii_art_of(page, left, top, width, height));
    std::ostringstream report;
    // -1 means no difference yet; real screen coordinates are never negative here.
    int first_x = -1;
    int first_y = -1;
    report << "region at (" << left << ", " << top << ") on page " << page << ":\n"
           << std::string(static_cast<std::size_t>(width), ' ') << "  expected | actual\n";
    for (int r = 0; r < height; ++r) {
        std::string want = expected[static_cast<std::size_t>(r)];
        std::transform(want.begin(), want.end(), want.begin(), normalised);
        const std::string& got = actual[static_cast<std::size_t>(r)];
        const bool same = want == got;
        if (!same && first_x < 0) {
            first_y = top + r;
            // This form of mismatch needs the second row to be no shorter than the first; both are
            // width characters long.
            const auto column
                = std::mismatch(want.begin(), want.end(), got.begin()).first - want.begin();
            first_x = left + static_cast<int>(column);
        }
        report << want << (same ? "   " : " < ") << got << (same ? "" : "  <") << "\n";
    }
    if (first_x < 0)
        return ::testing::AssertionSuccess();
    report << "first difference at (" << first_x << ", " << first_y << ")";
    return ::testing::AssertionFailure() << report.str();
}
