#include "map/satellite_view.h"
#include "platform/graphics/graphics.h"
#include "platform/pcx/pcx.h"
#include "screen/data_panel.h"
#include "screen/screen_layout.h"
#include "state/shared_state.h"
#include "support/ascii_art.h"
#include "support/tracking_screen_fixture.h"
#include "tracker/key_dispatch.h"
#include "tracker/tracking_screen.h"

#include <algorithm>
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

// The two screens the program runs on: the tracking screen and the globe view's.
struct ModeCase {
    const char* why;
    GraphicsMode mode;
    int max_y, graphics_mode;
};
constexpr std::array<ModeCase, 2> MODES { {
    { "full mode is VGA 640x480", GraphicsMode::FULL, 479, VGAHI },
    { "two-page mode is 640x350", GraphicsMode::TWO_PAGE, 349, VGAMED },
} };

// A rectangle of the screen, corners included.
struct Box {
    int left, top, right, bottom;
};

bool inside_screen(const Box& b)
{
    const ScreenSetup& screen = state().screen;
    return b.left >= 0 && b.top >= 0 && b.right <= screen.max_x && b.bottom <= screen.max_y;
}

bool overlap(const Box& a, const Box& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The map window with the frame drawn eight pixels around it.
Box map_frame()
{
    const MapWindow& map = state().map;
    constexpr int FRAME_PX = 8;
    return { map.origin_x - FRAME_PX, map.origin_y - FRAME_PX, map.origin_x + map.width + FRAME_PX,
        map.origin_y + map.height + FRAME_PX };
}

// A strip line of the screen dump carries one byte per screen row after five command bytes and
// 79 margin bytes, and one trailing byte.
constexpr int DUMP_LINE_BYTES_BESIDE_ROWS = 5 + 79 + 1;
// The menu bar's border runs along rows 1 and 20.
constexpr int MENU_BAR_BORDER_TOP = 1;
constexpr int MENU_BAR_BORDER_BOTTOM = 20;
// The hint box under the satellite list reaches this far below the list box.
constexpr int HINT_BOX_BELOW_LIST_PX = 30;

TEST(InitGraphics, FillsTheScreenSetupOfTheDevice)
{
    for (const ModeCase& c : MODES) {
        SCOPED_TRACE(c.why);
        start_tracking_screen(c.mode);
        const ScreenSetup& screen = state().screen;
        EXPECT_EQ(screen.graphics_driver, VGA);
        EXPECT_EQ(screen.pcx_display, PCX_DISPLAY_VGA_640X480);
        EXPECT_EQ(screen.max_x, 639);
        EXPECT_EQ(screen.max_y, c.max_y);
        EXPECT_EQ(screen.max_color, WHITE);
        EXPECT_EQ(screen.graphics_mode, c.graphics_mode);
        EXPECT_EQ(screen.dump_line_length, c.max_y + 1 + DUMP_LINE_BYTES_BESIDE_ROWS)
            << "the screen dump prints every row of the screen";
    }
}

TEST(InitGraphics, TheFurnitureFitsTheScreenWithoutOverlapInBothModes)
{
    for (const ModeCase& c : MODES) {
        SCOPED_TRACE(c.why);
        start_tracking_screen(c.mode);
        const ScreenSetup& screen = state().screen;
        const MapWindow& map = state().map;

        // The menu bar's interior: a closed polygon inside its border, across the screen.
        const std::array<int, 10>& bar = screen.menu_bar_shape;
        EXPECT_EQ(bar[0], bar[8]);
        EXPECT_EQ(bar[1], bar[9]);
        int bar_left = screen.max_x, bar_right = 0, bar_top = screen.max_y, bar_bottom = 0;
        for (std::size_t i = 0; i < bar.size(); i += 2) {
            bar_left = std::min(bar_left, bar[i]);
            bar_right = std::max(bar_right, bar[i]);
            bar_top = std::min(bar_top, bar[i + 1]);
            bar_bottom = std::max(bar_bottom, bar[i + 1]);
        }
        EXPECT_EQ(bar_left, 2);
        EXPECT_EQ(bar_right, screen.max_x - 1) << "the bar spans the screen inside its border";
        EXPECT_EQ(bar_top, MENU_BAR_BORDER_TOP + 1);
        EXPECT_EQ(bar_bottom, MENU_BAR_BORDER_BOTTOM - 1);
        const Box menu_bar { 1, MENU_BAR_BORDER_TOP, screen.max_x, MENU_BAR_BORDER_BOTTOM };

        // The map frame, the list of 16 with its hint box, and the panel's rows.
        const Box frame = map_frame();
        const ListBox list = satellite_list_box(map, screen.max_x, screen.max_y, MAX_SATELLITES);
        const Box list_and_hint { list.left, list.top, list.right,
            list.bottom + HINT_BOX_BELOW_LIST_PX };
        const Box panel { map.origin_x, map.origin_y + map.height + PANEL_STATION_ROW_DY,
            screen.max_x, map.origin_y + map.height + PANEL_VALUE_ROW_END_DY };
        EXPECT_GT(map.width, 0);
        EXPECT_GT(map.height, 0);
        for (const Box& b : { menu_bar, frame, list_and_hint, panel })
            EXPECT_TRUE(inside_screen(b))
                << b.left << "," << b.top << " " << b.right << "," << b.bottom;
        EXPECT_FALSE(overlap(menu_bar, frame));
        EXPECT_FALSE(overlap(menu_bar, list_and_hint));
        EXPECT_FALSE(overlap(frame, list_and_hint));
        EXPECT_FALSE(overlap(frame, panel));
        EXPECT_FALSE(overlap(list_and_hint, panel));
        EXPECT_EQ(list.top, map.origin_y) << "the list starts level with the map window";
    }
}

TEST(InitGraphics, TheMapWindowKeepsItsWidthAndGivesTheGlobeViewsShorterScreenItsHeight)
{
    // Entering the globe view restarts graphics at 640x350; the map window keeps its place and
    // width, and the rows the screen loses come off its height alone.
    start_tracking_screen(GraphicsMode::FULL);
    const MapWindow full = state().map;
    const int full_max_y = state().screen.max_y;
    start_tracking_screen(GraphicsMode::TWO_PAGE);
    const MapWindow two_page = state().map;
    EXPECT_EQ(two_page.origin_x, full.origin_x);
    EXPECT_EQ(two_page.origin_y, full.origin_y);
    EXPECT_EQ(two_page.width, full.width);
    EXPECT_EQ(full.height - two_page.height, full_max_y - state().screen.max_y);
}

TEST(MenuBar, EveryLegendStaysInsideTheBarInBothModes)
{
    for (const ModeCase& c : MODES) {
        SCOPED_TRACE(c.why);
        for (const MenuMode legend : { MenuMode::LEGEND_MAIN, MenuMode::LEGEND_ZOOM,
                 MenuMode::LEGEND_GLOBE, MenuMode::LEGEND_PREVIEW, MenuMode::LEGEND_TIME_STEPPING,
                 MenuMode::LEGEND_VIEWER, MenuMode::LEGEND_SCAN, MenuMode::LEGEND_SECOND_MENU }) {
            SCOPED_TRACE(static_cast<int>(legend));
            start_tracking_screen(c.mode);
            state().satellites.count = 1;
            state().satellites.elements[1].name = "ISS (ZARYA)";
            draw_legend(legend);
            // Text pixels: anything but the border's light blue and the black behind it. Both
            // layers show (a text too long for the screen would not be drawn at all).
            int keys_inside = 0, labels_inside = 0, text_outside = 0;
            for (int y = 0; y <= getmaxy(); ++y)
                for (int x = 0; x <= getmaxx(); ++x) {
                    const int color = getpixel(x, y);
                    if (color == BLACK || color == LIGHTBLUE)
                        continue;
                    const bool inside = x > 2 && x < getmaxx() - 1 && y > MENU_BAR_BORDER_TOP + 1
                        && y < MENU_BAR_BORDER_BOTTOM - 1;
                    if (!inside)
                        ++text_outside;
                    else if (color == LEGEND_KEY_COLOR)
                        ++keys_inside;
                    else if (color == LEGEND_LABEL_COLOR)
                        ++labels_inside;
                }
            EXPECT_GT(keys_inside, 20) << "the key layer";
            EXPECT_GT(labels_inside, 50) << "the label layer";
            EXPECT_EQ(text_outside, 0) << "the legend runs over the bar's border";
        }
    }
}

TEST(SatelliteList, SixteenNamesOfElevenCharactersFitTheirRowsInBothModes)
{
    for (const ModeCase& c : MODES) {
        SCOPED_TRACE(c.why);
        start_tracking_screen(c.mode);
        SharedState& s = state();
        s.satellites.count = MAX_SATELLITES;
        s.satellites.selected = 1;
        for (std::size_t k = 1; k <= MAX_SATELLITES; ++k)
            s.satellites.elements[k].name = "WWWWWWWWWWW"; // as wide as a name can be
        draw_satellite_list();
        const ListBox& box = s.list_box;
        const int row_height = satellite_list_row_height(s.screen.max_y);
        settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        EXPECT_LT(textheight("W"), row_height) << "rows of text do not touch";
        for (int k = 1; k <= MAX_SATELLITES; ++k) {
            SCOPED_TRACE(k);
            // The row's band between the rows above and below it, inside the box's border.
            const int centre = box.top + k * row_height;
            const int band_top = centre - row_height / 2 + 1;
            const int band_bottom = centre + row_height / 2 - 1;
            int inside = 0;
            for (int y = band_top; y <= band_bottom; ++y)
                for (int x = box.left + 1; x < box.right; ++x)
                    inside += getpixel(x, y) == (k == 1 ? LIGHTRED : LIGHTCYAN) ? 1 : 0;
            EXPECT_GT(inside, 30) << "number and name drawn in the row";
            // The name's last column stays inside the border.
            for (int y = band_top; y <= band_bottom; ++y)
                EXPECT_EQ(getpixel(box.right, y), LIGHTBLUE) << "y " << y;
        }
        EXPECT_EQ(pixels_of_color(box.right + 1, box.top, s.screen.max_x, box.bottom, LIGHTCYAN), 0)
            << "no name runs out of the box";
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
