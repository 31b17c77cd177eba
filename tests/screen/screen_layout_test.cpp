#include "map/satellite_view.h"
#include "platform/graphics/graphics.h"
#include "platform/pcx/pcx.h"
#include "screen/screen_layout.h"
#include "state/shared_state.h"
#include "support/ascii_art.h"
#include "support/tracking_screen_fixture.h"
#include "tracker/key_dispatch.h"
#include "tracker/tracking_screen.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The menu bar's top-left corner from (1, 1): a border two pixels wide in colour 9 around a
// black interior.
constexpr const char* EMPTY_BAR_CORNER = R"(
    9999999
    9999999
    99.....
    99.....
)";

TEST(InitGraphics, FillsTheScreenSetupForBothModes)
{
    struct Case {
        const char* why;
        GraphicsMode mode;
        int max_y, graphics_mode, dump_line_length, map_height;
    };
    const std::array<Case, 2> cases { {
        { "full mode is VGA 640x480", GraphicsMode::FULL, 479, VGAHI, 565, 329 },
        { "two-page mode is 640x350", GraphicsMode::TWO_PAGE, 349, VGAMED, 435, 199 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_tracking_screen(c.mode);
        const ScreenSetup& screen = state().screen;
        EXPECT_EQ(screen.graphics_driver, VGA);
        EXPECT_EQ(screen.pcx_display, PCX_DISPLAY_VGA_640X480);
        EXPECT_EQ(screen.max_x, 639);
        EXPECT_EQ(screen.max_y, c.max_y);
        EXPECT_EQ(screen.max_color, WHITE);
        EXPECT_EQ(screen.graphics_mode, c.graphics_mode);
        EXPECT_EQ(screen.dump_line_length, c.dump_line_length);
        EXPECT_EQ(state().map.width, 464);
        EXPECT_EQ(state().map.height, c.map_height);
        const std::array<int, 10> shape { 2, 2, 638, 2, 638, 19, 2, 19, 2, 2 };
        EXPECT_EQ(screen.menu_bar_shape, shape);
    }
}

TEST(MenuBar, UnknownLegendsDrawTheBorderAndAnEmptyBar)
{
    for (MenuMode legend : { MenuMode { 8 }, MenuMode { 9 } }) {
        SCOPED_TRACE(static_cast<int>(legend));
        start_tracking_screen(GraphicsMode::FULL);
        paint_test_pattern();
        draw_menu_bar(legend);
        EXPECT_TRUE(matches_ascii_art(0, 1, 1, EMPTY_BAR_CORNER));
        // Inside the border nothing but black.
        EXPECT_EQ(pixels_of_color(3, 3, 637, 18, BLACK), 635 * 16);
        EXPECT_EQ(getcolor(), WHITE);
    }
}

// The menu bar with legend 4 for a selected satellite of that name.
std::vector<std::uint8_t> preview_legend_for(const char* name)
{
    start_tracking_screen(GraphicsMode::FULL);
    state().satellites.count = 1;
    state().satellites.elements[1].name = name;
    draw_menu_bar(MenuMode::LEGEND_PREVIEW);
    return screen_pixels();
}

TEST(MenuBar, ThePreviewLegendNamesTheFileAsItIsWritten)
{
    // A slash in the name is written as "_" in the file's name, and so in the legend.
    EXPECT_EQ(preview_legend_for("AO/7"), preview_legend_for("AO_7"));
    EXPECT_NE(preview_legend_for("AO/7"), preview_legend_for("AO-7"));
    EXPECT_GT(pixels_of_color(300, 3, 637, 18, LIGHTGREEN), 50)
        << "the note in the highlight colour";
}

TEST(MenuBar, LegendsUseTheColoursAsTheCallerLeftThem)
{
    start_tracking_screen(GraphicsMode::FULL);
    state().colors.key_color = MAGENTA;
    state().colors.label_color = BROWN;
    dispatch_key('D'); // F10's byte: legend 10, drawn without resetting the colours
    EXPECT_EQ(state().flags.menu_page, MenuMode::LEGEND_SECOND_MENU);
    EXPECT_GT(pixels_of_color(3, 3, 637, 18, MAGENTA), 50);
    EXPECT_GT(pixels_of_color(3, 3, 637, 18, BROWN), 50);
    EXPECT_EQ(pixels_of_color(3, 3, 637, 18, LIGHTRED), 0);
    EXPECT_EQ(pixels_of_color(3, 3, 637, 18, LIGHTCYAN), 0);
}

TEST(MenuBar, PreviewLegendNamesTheFileAfterItsLabelsInTheHighlightColour)
{
    start_tracking_screen(GraphicsMode::FULL);
    state().satellites.count = 1;
    state().satellites.elements[1].name = "AO-7";
    draw_menu_bar(MenuMode::LEGEND_PREVIEW);
    // The label layer ends at 58 characters of 7 pixels from x = 1; the note follows it.
    constexpr int NOTE_START_X = 1 + 58 * 7;
    EXPECT_EQ(pixels_of_color(3, 3, NOTE_START_X - 1, 18, LIGHTGREEN), 0);
    EXPECT_GT(pixels_of_color(NOTE_START_X, 3, 637, 18, LIGHTGREEN), 100);
}

TEST(ElementReload, KeepsTheSelectionOnALoadedSatelliteAndGivesNewOnesMarkerBuffers)
{
    struct Case {
        const char* why;
        std::int16_t selected_before, count_after, selected_after;
    };
    const std::array<Case, 4> cases { {
        { "still loaded", 3, 5, 3 },
        { "fewer loaded: the last one", 9, 4, 4 },
        { "none loaded", 2, 0, 1 },
        { "more loaded", 2, 16, 2 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_tracking_screen(GraphicsMode::FULL);
        state().satellites.count = 2;
        allocate_marker_buffers();
        state().satellites.selected = c.selected_before;
        state().satellites.count = c.count_after;
        after_element_reload();
        EXPECT_EQ(state().satellites.selected, c.selected_after);
        for (int i = 1; i <= c.count_after; ++i)
            EXPECT_FALSE(state().satellites.view[static_cast<std::size_t>(i)].background.empty())
                << i;
    }
}

} // namespace
