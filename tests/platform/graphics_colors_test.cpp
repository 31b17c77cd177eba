// The colour names: each is the palette number whose default RGB the name says.

#include "platform/graphics/colors.h"
#include "platform/graphics/palette.h"

#include <array>
#include <cstddef>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* why;
    int color;
    Rgb rgb; // the EGA/VGA default palette: 0x00, 0x55, 0xAA and 0xFF levels, brown's green halved
};

// Listed out of palette order, so that a name given the number of its neighbour shows.
constexpr std::array<Case, 16> CASES { {
    { "white", WHITE, { 0xFF, 0xFF, 0xFF } },
    { "black", BLACK, { 0x00, 0x00, 0x00 } },
    { "yellow", YELLOW, { 0xFF, 0xFF, 0x55 } },
    { "brown", BROWN, { 0xAA, 0x55, 0x00 } },
    { "light magenta", LIGHTMAGENTA, { 0xFF, 0x55, 0xFF } },
    { "magenta", MAGENTA, { 0xAA, 0x00, 0xAA } },
    { "light red", LIGHTRED, { 0xFF, 0x55, 0x55 } },
    { "red", RED, { 0xAA, 0x00, 0x00 } },
    { "light cyan", LIGHTCYAN, { 0x55, 0xFF, 0xFF } },
    { "cyan", CYAN, { 0x00, 0xAA, 0xAA } },
    { "light green", LIGHTGREEN, { 0x55, 0xFF, 0x55 } },
    { "green", GREEN, { 0x00, 0xAA, 0x00 } },
    { "light blue", LIGHTBLUE, { 0x55, 0x55, 0xFF } },
    { "blue", BLUE, { 0x00, 0x00, 0xAA } },
    { "dark grey", DARKGRAY, { 0x55, 0x55, 0x55 } },
    { "light grey", LIGHTGRAY, { 0xAA, 0xAA, 0xAA } },
} };

TEST(ColorNamesTest, EachNameIsThePaletteEntryOfThatColour)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.why);
        ASSERT_GE(c.color, 0);
        ASSERT_LT(c.color, static_cast<int>(EGA_PALETTE.size()));
        const Rgb& rgb = EGA_PALETTE[static_cast<std::size_t>(c.color)];
        EXPECT_EQ(rgb.r, c.rgb.r);
        EXPECT_EQ(rgb.g, c.rgb.g);
        EXPECT_EQ(rgb.b, c.rgb.b);
    }
}

} // namespace
