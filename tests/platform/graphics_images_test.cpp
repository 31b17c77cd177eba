// Screen blocks (getimage/putimage), display pages and screenshots.

#include "graphics_fixture.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screenshot.h"
#include "support/ascii_art.h"
#include "support/png_image.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

using ImageTest = GraphicsTest;

// An asymmetric 6 x 5 letter in red and yellow on blue: a flip, a transposition or a colour
// mix-up shows.
constexpr const char* LETTER = R"(
    111111
    144441
    141111
    14ee11
    141111)";

void draw_letter(int left, int top)
{
    // These rows repeat LETTER and have to change together with it, because the tests draw with
    // this function and compare with that picture.
    const char* rows[] = { "111111", "144441", "141111", "14ee11", "141111" };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // The letters are hexadecimal colour digits. Only e occurs above 9, so it is the one
            // special case; '4' - '0' gives 4.
            const char c = rows[y][x];
            putpixel(left + x, top + y, c == 'e' ? 14 : c - '0');
        }
}

std::vector<unsigned char> saved_block(int left, int top, int right, int bottom)
{
    // getimage writes straight into the caller's memory, so the buffer must have its full size
    // first. The corners are inclusive: columns 10 to 15 and rows 20 to 24 make a 6 x 5 block.
    std::vector<unsigned char> buffer(imagesize(left, top, right, bottom));
    getimage(left, top, right, bottom, buffer.data());
    return buffer;
}

TEST_F(ImageTest, ABlockIsItsSizeInAHeaderThenItsPixelsRowByRow)
{
    draw_letter(10, 20);
    const std::vector<unsigned char> block = saved_block(10, 20, 15, 24);
    ASSERT_EQ(block.size(), 4u + 6u * 5u);
    EXPECT_EQ(block[0], 5); // width - 1, little-endian
    EXPECT_EQ(block[1], 0);
    EXPECT_EQ(block[2], 4); // height - 1
    EXPECT_EQ(block[3], 0);
    // Row 3, column 2 of the letter is the first e of "14ee11". Rows are 6 bytes long, so it is at
    // 4 + 18 + 2 = 24; a block stored column by column would have another colour there.
    EXPECT_EQ(block[4 + 6 * 3 + 2], 14);
    // The size is 90004 bytes, more than 16 bits can hold, so a result cut to 16 bits would fail
    // here.
    EXPECT_EQ(imagesize(0, 0, 299, 299), 4u + 300u * 300u);
}

TEST_F(ImageTest, ACopiedBlockPutElsewhereReproducesThePicture)
{
    draw_letter(10, 20);
    const std::vector<unsigned char> block = saved_block(10, 20, 15, 24);
    cleardevice();
    putimage(100, 50, block.data(), COPY_PUT);
    EXPECT_TRUE(matches_ascii_art(0, 100, 50, LETTER));
    // The letter has 6 x 5 = 30 pixels. Counting its three colours over the whole page shows that
    // the block was written once and nothing is left at the old place.
    EXPECT_EQ(pixels_of(0, 1).count + pixels_of(0, 4).count + pixels_of(0, 14).count, 30);
}

TEST_F(ImageTest, APutBackBlockRestoresTheScreenExactly)
{
    // The marker cycle: save the box under a marker, draw the marker, put the box back.
    draw_letter(30, 30);
    setcolor(LIGHTGREEN);
    line(20, 45, 50, 25);
    const std::vector<std::uint8_t> before = page_copy(0);
    // The box is the exact extent of the circle drawn below: centre (34, 33) and radius 8 reach
    // columns 26 to 42 and rows 25 to 41. It has to be saved before the marker is drawn, and it
    // holds the letter and a piece of the green line.
    const std::vector<unsigned char> box = saved_block(26, 25, 42, 41);
    setcolor(LIGHTRED);
    circle(34, 33, 8);
    setfillstyle(SOLID_FILL, LIGHTCYAN);
    floodfill(36, 31, LIGHTRED);
    setcolor(LIGHTBLUE);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(34, 33, " 7");
    // If the marker had drawn nothing, the comparison after putimage would succeed without proving
    // anything.
    ASSERT_NE(page_copy(0), before);
    putimage(26, 25, box.data(), COPY_PUT);
    EXPECT_EQ(page_copy(0), before);
}

TEST_F(ImageTest, XorPutCombinesWithTheScreenAndTwiceRestoresIt)
{
    draw_letter(10, 10);
    const std::vector<unsigned char> block = saved_block(10, 10, 15, 14);
    // The block goes onto a ground of colour 3 exactly its own size, so that the result differs
    // from both the block and the ground.
    for (int x = 50; x < 56; ++x)
        for (int y = 50; y < 55; ++y)
            putpixel(x, y, CYAN);
    const std::vector<std::uint8_t> before = page_copy(0);
    putimage(50, 50, block.data(), XOR_PUT);
    // 1 ^ 3 = 2, 4 ^ 3 = 7, 14 ^ 3 = 13
    EXPECT_TRUE(matches_ascii_art(0, 50, 50, R"(
        222222
        277772
        272222
        27dd22
        272222)"));
    // The second put cancels the first: where 1 ^ 3 gave 2, 2 ^ 1 gives 3 again.
    putimage(50, 50, block.data(), XOR_PUT);
    EXPECT_EQ(page_copy(0), before);
}

TEST_F(ImageTest, PixelsOffTheScreenReadAsZero)
{
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            putpixel(x, y, LIGHTGRAY);
    // The block is 4 x 3 and starts two columns left of the screen and one row above it. Its first
    // row is therefore all zero, and the other two are two zeros followed by two pixels of colour
    // 7.
    const std::vector<unsigned char> block = saved_block(-2, -1, 1, 1);
    // The four header bytes are skipped, so that only pixels are compared.
    const std::vector<unsigned char> pixels(block.begin() + 4, block.end());
    EXPECT_EQ(pixels, (std::vector<unsigned char> { 0, 0, 0, 0, 0, 0, 7, 7, 0, 0, 7, 7 }));
}

TEST_F(ImageTest, PutimageWritesOnlyWhatFallsOnTheScreenOrInTheViewport)
{
    draw_letter(0, 0);
    const std::vector<unsigned char> block = saved_block(0, 0, 5, 4);
    cleardevice();
    // Only columns 636 to 639 and rows 477 to 479 exist, so 4 x 3 = 12 pixels are drawn. The
    // page-wide count would show pixels that wrapped round to another row or to the left edge.
    putimage(636, 477, block.data(), COPY_PUT);
    EXPECT_TRUE(matches_ascii_art(0, 636, 477, R"(
        1111
        1444
        1411)"));
    EXPECT_EQ(pixels_of(0, 1).count + pixels_of(0, 4).count, 12);

    cleardevice();
    setviewport(100, 100, 103, 102, 1);
    // The block's corner falls on the screen point (99, 99), one pixel outside the 4 x 3 viewport.
    // Columns 1 to 4 and rows 1 to 3 of the letter remain, and the compared region has a margin on
    // each side to show any spill.
    putimage(-1, -1, block.data(), COPY_PUT);
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    EXPECT_TRUE(matches_ascii_art(0, 99, 99, R"(
        ......
        .4444.
        .4111.
        .4ee1.
        ......)"));
}

TEST_F(ImageTest, BlocksAreViewportRelative)
{
    draw_letter(110, 120);
    setviewport(100, 100, 300, 300, 1);
    // With the origin at (100, 100), (10, 20) means the letter at (110, 120), and the put at (50,
    // 50) lands on (150, 150). Taken as screen coordinates, the block would be read from a black
    // area.
    const std::vector<unsigned char> block = saved_block(10, 20, 15, 24);
    putimage(50, 50, block.data(), COPY_PUT);
    EXPECT_TRUE(matches_ascii_art(0, 150, 150, LETTER));
}

TEST(PageTest, DrawingOnTheHiddenPageLeavesTheVisualPageUnchanged)
{
    start_graphics(VGAMED);
    draw_letter(10, 10);
    const std::vector<std::uint8_t> shown = page_copy(0);
    setactivepage(1);
    setcolor(YELLOW);
    line(0, 0, 639, 349);
    // The active page is 1 by now, so this has to wipe the yellow line there and leave the letter
    // on page 0.
    cleardevice();
    draw_letter(20, 20);
    EXPECT_EQ(page_copy(0), shown);
    EXPECT_EQ(framebuffer().visual_page, 0);
    EXPECT_TRUE(matches_ascii_art(1, 20, 20, LETTER));
    // Showing a page does not change where drawing goes: the active page is 1 because of the
    // earlier call, not because of this one.
    setvisualpage(1);
    EXPECT_EQ(framebuffer().visual_page, 1);
    EXPECT_EQ(framebuffer().active_page, 1);
}

TEST(PageTest, TheOnePageModeHasNoPageOne)
{
    start_graphics(VGAHI);
    // Reading the result also resets it, so each later read reports only the page call just before
    // it.
    EXPECT_EQ(graphresult(), grOk);
    setactivepage(1);
    EXPECT_EQ(graphresult(), grError);
    setvisualpage(1);
    EXPECT_EQ(graphresult(), grError);
    EXPECT_EQ(framebuffer().active_page, 0);
    EXPECT_EQ(framebuffer().visual_page, 0);
}

TEST(ScreenshotTest, APngOfTheVisualPageReadsBackPixelForPixel)
{
    start_graphics(VGAMED);
    draw_letter(0, 0);
    setactivepage(1);
    // One pixel of each colour goes on page 1, so the whole palette takes part. Page 0 holds a
    // different picture, and saving the wrong page would show.
    for (int color = 0; color < 16; ++color)
        putpixel(100 + color, 200, color);
    // The letter ends at column 639 and row 349, the last pixel of the page, so a lost last row or
    // column would be noticed.
    draw_letter(634, 345);
    setvisualpage(1);
    const TempDir dir;
    const std::string path = (dir.path() / "shot.png").string();
    ASSERT_TRUE(platform::save_png(path));

    const std::optional<PngImage> image = load_png(path);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 640);
    ASSERT_EQ(image->height, 350);
    // The differences are counted first, so that a bad image gives one failure with a number and
    // not up to 224000 separate ones.
    int differences = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            differences += image->at(x, y) != platform::raw_pixel(1, x, y) ? 1 : 0;
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(image->at(114, 200), 14);

    // A palette image: colour type 3 in the IHDR chunk.
    std::ifstream file(path, std::ios::binary);
    // The colour type is byte 25: 8 bytes of signature, 4 of chunk length, 4 of chunk name, 4 each
    // of width and height, and 1 of bit depth come before it.
    std::vector<char> header(26);
    file.read(header.data(), 26);
    EXPECT_EQ(header[25], 3);
}

TEST(ScreenshotTest, AnUnwritablePathIsRefused)
{
    start_graphics(VGAHI);
    EXPECT_FALSE(platform::save_png("/nonexistent-directory/shot.png"));
}

} // namespace
