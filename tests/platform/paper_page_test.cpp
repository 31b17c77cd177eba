/*
 * Checks the printed page: how dots become black pixels, how the sheet is cleared and how it is
 * saved as PNG. Dot shapes are compared as text art of a small window of the page, while at the
 * sheet's edges the inked pixels are counted. The PNG test loads the written file again and
 * compares it with the page in memory.
 */
#include "platform/printer/paper_page.h"
#include "support/paper_sampling.h"
#include "support/temp_dir.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

using platform::PaperPage;

// Trims the indentation of raw-string art.
std::string art(const char* text)
{
    std::string out;
    std::string line;
    // The loop has no end condition because the closing NUL must still flush the last line, which
    // has no newline of its own.
    for (const char* c = text;; ++c) {
        if (*c == '\n' || *c == '\0') {
            const auto first = line.find_first_not_of(' ');
            // Blank lines are dropped, such as the one each raw string starts with.
            if (first != std::string::npos)
                out += line.substr(first) + '\n';
            line.clear();
            if (*c == '\0')
                return out;
        } else {
            line += *c;
        }
    }
}

TEST(PaperPageTest, ADotIsRoundAboutItsExactPlace)
{
    struct Case {
        const char* why;
        int x_subpixels, y_subpixels;
        int left, top; // of the art
        const char* art;
    };
    // With ten subpixels to a pixel, 100 is pixel 10, which is column 3 of a window that starts at
    // 7. 105 lies at 10.5, so the widest row covers pixels 9 to 12.
    const std::array<Case, 4> cases = { {
        { "on a whole pixel: centred on it", 100, 100, 7, 7, R"(
            .......
            .......
            ..###..
            ..###..
            ..###..
            .......
            .......)" },
        { "half a pixel right: between two columns", 105, 100, 7, 7, R"(
            .......
            .......
            ...##..
            ..####.
            ...##..
            .......
            .......)" },
        { "three tenths right and down: leans that way", 103, 103, 7, 7, R"(
            .......
            .......
            ...##..
            ..###..
            ..###..
            .......
            .......)" },
        { "a whole pixel on: the same dot one pixel on", 110, 90, 7, 7, R"(
            .......
            ...###.
            ...###.
            ...###.
            .......
            .......
            .......)" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PaperPage page;
        platform::put_dot(page, c.x_subpixels, c.y_subpixels);
        EXPECT_EQ(paper_art(page, c.left, c.top, 7, 7), art(c.art));
    }
}

TEST(PaperPageTest, DotsOverTheEdgesKeepOnlyTheirPartOnTheSheet)
{
    const int right = (platform::PAPER_WIDTH_PX - 1) * platform::SUBPIXELS_PER_PIXEL;
    const int bottom = (platform::PAPER_HEIGHT_PX - 1) * platform::SUBPIXELS_PER_PIXEL;
    struct Case {
        const char* why;
        int x_subpixels, y_subpixels;
        long inked;
    };
    // A whole dot centred on a pixel is 3x3. On a corner 2x2 of it remain, on the top edge 3x2. At
    // x = -10 its centre is column -1, so column 0 is all that is left, 3 pixels.
    const std::array<Case, 6> cases = { {
        { "top-left corner: a quarter of it", 0, 0, 4 },
        { "bottom-right corner", right, bottom, 4 },
        { "on the top edge: the lower part", 500, 0, 6 },
        { "one pixel off the left edge: its right column on the sheet", -10, 500, 3 },
        { "wholly above the sheet", 500, -30, 0 },
        { "wholly right of the sheet", right + 30, 500, 0 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PaperPage page;
        platform::put_dot(page, c.x_subpixels, c.y_subpixels);
        EXPECT_EQ(ink_summary(page).pixels, c.inked);
    }
}

TEST(PaperPageTest, ClearingMakesTheSheetBlankAgain)
{
    PaperPage page;
    platform::put_dot(page, 100, 100);
    platform::put_dot(page, 15000, 20000);
    // The dots are centred on rows 10 and 2000 and reach one row further each way.
    EXPECT_EQ(page.inked_top, 9);
    EXPECT_EQ(page.inked_bottom, 2001);
    platform::clear_paper(page);
    EXPECT_EQ(ink_summary(page).pixels, 0);
    // A blank sheet has an empty range of inked rows, its top greater than its bottom.
    EXPECT_GT(page.inked_top, page.inked_bottom);
}

TEST(PaperPageTest, PngIsOneBitBlackOnWhiteAndReadsBackTheSame)
{
    TempDir dir;
    PaperPage page;
    // Steps of 37 and 53 subpixels take the dots through all ten fractional positions in both
    // directions.
    for (int i = 0; i < 50; ++i)
        platform::put_dot(page, 500 + 37 * i, 700 + 53 * i);
    const std::string path = (dir.path() / "page.png").string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(platform::write_paper_png(out, page));
    ASSERT_EQ(std::fclose(out), 0);

    const PaperPage back = load_paper_png(path);
    EXPECT_EQ(back.pixels, page.pixels);
    // The IHDR chunk: width, height, bit depth 1, colour type 3 (palette).
    const std::string png = dir.read("page.png");
    // The signature takes 8 bytes, the chunk's length and type 8 more, and width and height
    // another 8, so the bit depth is at byte 24.
    ASSERT_GT(png.size(), 26U);
    EXPECT_EQ(png[24], 1);
    EXPECT_EQ(png[25], 3);
}

} // namespace
