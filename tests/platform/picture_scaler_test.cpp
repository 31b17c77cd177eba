/*
 * Draws pictures of a few pixels with draw_scaled_changes and compares the output buffer as text,
 * so that both the drawn and the untouched pixels show. The vector named last carries the state
 * between draws: it starts empty, the first call draws the whole picture and leaves a copy in it,
 * and later calls draw just the rows that differ from that copy. The returned bands must name the
 * same part of the output. fit_rect is checked by itself, on numbers alone.
 */
#include "platform/graphics/picture_scaler.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::PixelRect;

// Colour n of the table is the number n, so the output reads back as palette indexes.
constexpr std::array<std::uint32_t, 16> INDEX_COLORS
    = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
// Must lie outside 0 to 15, or an untouched pixel would read as a drawn one.
constexpr std::uint32_t UNTOUCHED = 99;

// The output as rows of hex digits, '-' for untouched pixels.
std::string rows_of(const std::vector<std::uint32_t>& pixels, int width)
{
    std::string text;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        text += pixels[i] == UNTOUCHED ? '-' : "0123456789abcdef"[pixels[i] & 15];
        if ((i + 1) % static_cast<std::size_t>(width) == 0)
            text += '\n';
    }
    return text;
}

TEST(PictureScalerTest, DoublesEveryPixelAtScaleTwoInsideTheDestination)
{
    // An asymmetric 3x2 picture, so that a flip or transposition shows.
    const std::vector<std::uint8_t> picture = { 1, 2, 3, 4, 5, 6 };
    std::vector<std::uint8_t> last;
    // The 6x4 destination at (1, 1) leaves a free column on either side and a free row on top,
    // where stray writes would show.
    std::vector<std::uint32_t> out(8 * 5, UNTOUCHED);
    const auto bands = platform::draw_scaled_changes(
        { picture.data(), 3, 2 }, last, out.data(), 8, PixelRect { 1, 1, 6, 4 }, INDEX_COLORS);
    EXPECT_EQ(rows_of(out, 8),
        "--------\n"
        "-112233-\n"
        "-112233-\n"
        "-445566-\n"
        "-445566-\n");
    EXPECT_EQ(bands, (std::vector<PixelRect> { { 1, 1, 6, 4 } }));
    EXPECT_EQ(last, picture);
}

TEST(PictureScalerTest, StretchesRowsUnevenlyLike350To480)
{
    const std::vector<std::uint8_t> picture = { 1, 2, 3 };
    std::vector<std::uint8_t> last;
    std::vector<std::uint32_t> out(1 * 4, UNTOUCHED);
    // Output row y takes source row y * 3 / 4 rounded down, that is 0, 0, 1, 2, so the first row
    // is the doubled one.
    platform::draw_scaled_changes(
        { picture.data(), 1, 3 }, last, out.data(), 1, PixelRect { 0, 0, 1, 4 }, INDEX_COLORS);
    EXPECT_EQ(rows_of(out, 1), "1\n1\n2\n3\n");
}

TEST(PictureScalerTest, RedrawsOnlyTheRowsThatChanged)
{
    std::vector<std::uint8_t> picture = { 1, 1, 2, 2, 3, 3 };
    std::vector<std::uint8_t> last;
    std::vector<std::uint32_t> out(4 * 6, UNTOUCHED);
    const PixelRect dest { 0, 0, 4, 6 };
    platform::draw_scaled_changes(
        { picture.data(), 2, 3 }, last, out.data(), 4, dest, INDEX_COLORS);
    // Wiping the output but keeping last makes the second draw show only what it writes itself.
    std::fill(out.begin(), out.end(), UNTOUCHED);
    // Index 3 is row 1, column 1. Row 1 covers output rows 2 and 3, and its unchanged 2 is redrawn
    // along with the 7.
    picture[3] = 7;
    const auto bands = platform::draw_scaled_changes(
        { picture.data(), 2, 3 }, last, out.data(), 4, dest, INDEX_COLORS);
    EXPECT_EQ(rows_of(out, 4), "----\n----\n2277\n2277\n----\n----\n");
    EXPECT_EQ(bands, (std::vector<PixelRect> { { 0, 2, 4, 2 } }));
    EXPECT_TRUE(platform::draw_scaled_changes(
        { picture.data(), 2, 3 }, last, out.data(), 4, dest, INDEX_COLORS)
                    .empty())
        << "nothing changed, nothing drawn";
}

TEST(PictureScalerTest, FitsFourByThreeIntoAnyWindow)
{
    EXPECT_EQ(platform::fit_rect(1280, 960, 4, 3), (PixelRect { 0, 0, 1280, 960 }));
    // 600 * 4 / 3 is 800 wide; the 200 columns left over are split evenly.
    EXPECT_EQ(platform::fit_rect(1000, 600, 4, 3), (PixelRect { 100, 0, 800, 600 }))
        << "wide: bars left and right";
    EXPECT_EQ(platform::fit_rect(640, 800, 4, 3), (PixelRect { 0, 160, 640, 480 }))
        << "tall: bars above and below";
}

} // namespace
