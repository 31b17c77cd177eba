/*
 * Checks the data panel below the map and the satellite list box by comparing whole screens or
 * single pixels. A typical test fills the shared state, clears the screen, calls a drawing
 * function and takes a copy of the pixels, then draws the expected texts itself with plain
 * graphics calls and compares the two. The copy must come first, because building the expected
 * picture wipes the screen. Tests with several cases call SetUp again or restart the screen for
 * each one, so that a case does not build on the picture before it.
 */
#include "platform/graphics/graphics.h"
#include "platform/input/clock.h"
#include "screen/data_panel.h"
#include "state/shared_state.h"
#include "support/tracking_screen_fixture.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// At 640x480 the map window is 40, 70 and 329 high: the rows lie at 429, 444 and 464.
constexpr int STATION_ROW_Y = 429;
// The map's bottom is at 70 + 329 = 399, so the three rows lie 30, 45 and 65 pixels below it.
constexpr int LABEL_ROW_Y = 444;
constexpr int VALUE_ROW_Y = 464;

// The position is the text's top left corner, as the texts are drawn with left/top alignment.
struct PlacedText {
    int x, y;
    std::string text;
};

// The screen with the texts drawn by outtextxy in small font size 5, left/top, in the colour.
std::vector<std::uint8_t> expected_screen(const std::vector<PlacedText>& texts, int color)
{
    // Wipes whatever is on the screen, so a caller must have copied the picture under test before
    // calling this.
    cleardevice();
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(color);
    for (const PlacedText& t : texts)
        outtextxy(t.x, t.y, t.text.c_str());
    return screen_pixels();
}

class DataPanelTest : public ::testing::Test {
protected:
    void SetUp() override { start_tracking_screen(GraphicsMode::FULL); }
    // The time zone holds for the whole process, so the one set by the clock test must not reach
    // later tests.
    void TearDown() override { platform::apply_tz_setting("TZ=xxx0"); }
};

TEST_F(DataPanelTest, LabelsStandAtTheirColumns)
{
    state().station.name = "Ann Arbor";
    cleardevice();
    draw_panel_labels();
    const std::vector<std::uint8_t> drawn = screen_pixels();

    // The expected picture is built by hand here because it needs two colours, green labels and a
    // yellow station name, while expected_screen draws in one.
    cleardevice();
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(LIGHTGREEN);
    outtextxy(40, STATION_ROW_Y, "Station:");
    const std::array<PlacedText, 10> labels { { { 40, LABEL_ROW_Y, "Lat" },
        { 94, LABEL_ROW_Y, "Lon" }, { 154, LABEL_ROW_Y, "Az" }, { 208, LABEL_ROW_Y, "Elev" },
        { 262, LABEL_ROW_Y, "Range(km)" }, { 340, LABEL_ROW_Y, "Alt(km)" },
        { 398, LABEL_ROW_Y, "Orbit" }, { 458, LABEL_ROW_Y, "Freq" }, { 514, LABEL_ROW_Y, "Time" },
        { 580, LABEL_ROW_Y, "GMT" } } };
    for (const PlacedText& t : labels)
        outtextxy(t.x, t.y, t.text.c_str());
    setcolor(YELLOW);
    outtextxy(110, STATION_ROW_Y, "Ann Arbor");
    EXPECT_EQ(drawn, screen_pixels());
}

TEST_F(DataPanelTest, ValuesAreFormattedUnderTheirLabels)
{
    struct Case {
        const char* why;
        float lat, lon;
        // The first two numbers are 0 and turn up in no expected text: latitude and longitude must
        // come from the satellite's view, and the next five values from here.
        LookAngles look;
        double frequency;
        // The fields are 6, 7, 6, 6, 8, 8, 6 and 5 characters wide, padded on the left. A
        // frequency of 4.5 becomes " 4.50", while 145.8 needs six characters and overflows its
        // five instead of being cut.
        std::array<const char*, 8> texts;
    };
    const std::array<Case, 2> cases { {
        { "three-digit longitude fills its field; a wide frequency prints in full", -33.5F, -120.5F,
            { 0.0, 0.0, 245.5, -12.25, 12345.5, 35786.25, 12345.0 }, 145.8,
            { "-33.50", "-120.50", "245.50", "-12.25", "12345.50", "35786.25", " 12345",
                "145.80" } },
        { "short values are padded to their widths", 5.25F, 7.5F,
            { 0.0, 0.0, 7.25, 1.0, 950.5, 805.25, 7.0 }, 4.5,
            { "  5.25", "   7.50", "  7.25", "  1.00", "  950.50", "  805.25", "     7",
                " 4.50" } },
    } };
    // Value columns; the altitude starts 12 pixels left of its label.
    constexpr std::array<int, 8> VALUE_X { 40, 94, 154, 208, 262, 328, 398, 458 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        SharedState& s = state();
        // The second of two satellites is selected, so code that read slot 1 would show the wrong
        // latitude.
        s.satellites.count = 2;
        s.satellites.selected = 2;
        s.satellites.view[2].lat = c.lat;
        s.satellites.view[2].lon = c.lon;
        s.satellites.view[1].lat = 80.0F; // another satellite's values are not shown
        s.look_angles = c.look;
        s.satellites.elements[2].frequency = c.frequency;
        cleardevice();
        draw_panel_values(YELLOW);
        const std::vector<std::uint8_t> drawn = screen_pixels();
        std::vector<PlacedText> expected;
        for (std::size_t k = 0; k < VALUE_X.size(); ++k)
            expected.push_back({ VALUE_X[k], VALUE_ROW_Y, c.texts[k] });
        EXPECT_EQ(drawn, expected_screen(expected, 14));

        // Drawing the same values in black erases them.
        draw_panel_values(YELLOW);
        // Black covers exactly the strokes drawn in yellow, so this erases only while the values
        // are unchanged since the yellow drawing. If a digit had changed in between, parts of the
        // old one would stay.
        draw_panel_values(BLACK);
        const std::vector<std::uint8_t> erased = screen_pixels();
        EXPECT_EQ(erased, expected_screen({}, 0));
    }
}

TEST_F(DataPanelTest, ARefusedSatelliteShowsItsOwnLastValuesOrNone)
{
    struct Case {
        const char* why;
        // Whether the satellite has a position of its own to show. Without it the latitude and
        // longitude stay blank.
        bool placed;
        // Whether the satellite has look angles of its own. Without them the azimuth, elevation,
        // range, altitude and orbit stay blank.
        bool has_look;
        std::vector<PlacedText> texts;
    };
    const std::array<Case, 3> cases { {
        { "placed and computed while selected before", true, true,
            { { 40, VALUE_ROW_Y, "  5.25" }, { 94, VALUE_ROW_Y, "   7.50" },
                { 154, VALUE_ROW_Y, "  7.25" }, { 208, VALUE_ROW_Y, "  1.00" },
                { 262, VALUE_ROW_Y, "  950.50" }, { 328, VALUE_ROW_Y, "  805.25" },
                { 398, VALUE_ROW_Y, "     7" }, { 458, VALUE_ROW_Y, " 4.50" } } },
        { "placed while another was selected", true, false,
            { { 40, VALUE_ROW_Y, "  5.25" }, { 94, VALUE_ROW_Y, "   7.50" },
                { 458, VALUE_ROW_Y, " 4.50" } } },
        { "never accepted", false, false, { { 458, VALUE_ROW_Y, " 4.50" } } },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        SharedState& s = state();
        s.satellites.count = 2;
        s.satellites.selected = 2;
        s.satellites.view[2].lat = 5.25F;
        s.satellites.view[2].lon = 7.5F;
        s.satellites.view[2].placed = c.placed;
        s.satellites.fix[2].refused = true;
        s.satellites.fix[2].has_look = c.has_look;
        // Filled in for all three cases, so where these values must stay blank it is the flags
        // that decide, not missing numbers.
        s.satellites.fix[2].look = { 0.0, 0.0, 7.25, 1.0, 950.5, 805.25, 7.0 };
        // The shared look angles are another satellite's.
        s.look_angles = { 0.0, 0.0, 245.5, -12.25, 12345.5, 35786.25, 12345.0 };
        // The frequency belongs to the satellite's elements and not to a computed position, so it
        // is expected in all three cases.
        s.satellites.elements[2].frequency = 4.5;
        cleardevice();
        draw_panel_values(YELLOW);
        const std::vector<std::uint8_t> drawn = screen_pixels();
        EXPECT_EQ(drawn, expected_screen(c.texts, 14));
    }
}

TEST_F(DataPanelTest, ClockShowsLocalTimeUnderTheStationZoneAndGmt)
{
    struct Case {
        const char* why;
        // In this notation the number is what must be added to local time to get GMT, so 5 lies
        // west and -5:30 east of Greenwich. For the last case 22:13:20 + 5:30 = 27:43:20, which is
        // 03:43:20 on the next day.
        const char* tz_setting;
        const char* local;
    };
    // FIXTURE_CLOCK_S is 22:13:20 GMT.
    const std::array<Case, 3> cases { {
        { "a zone without offset shows GMT twice", "TZ=xxx0", "22:13:20" },
        { "five hours behind GMT", "TZ=EST5", "17:13:20" },
        { "past midnight east of Greenwich", "TZ=IST-5:30", "03:43:20" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        platform::apply_tz_setting(c.tz_setting);
        state().time_base.now = FIXTURE_CLOCK_S;
        // Emptied first, so the hour, minute and day checked below can only have been filled in by
        // draw_clock.
        state().time_base.now_utc = {};
        cleardevice();
        draw_clock(YELLOW);
        EXPECT_EQ(state().time_base.now_utc.tm_hour, 22);
        EXPECT_EQ(state().time_base.now_utc.tm_min, 13);
        // Stays the 14th even in the eastern zone, where the local date is already the 15th,
        // because these fields hold GMT.
        EXPECT_EQ(state().time_base.now_utc.tm_mday, 14);
        const std::vector<std::uint8_t> drawn = screen_pixels();
        EXPECT_EQ(drawn,
            expected_screen(
                { { 514, VALUE_ROW_Y, c.local }, { 580, VALUE_ROW_Y, "22:13:20" } }, 14));
    }
}

TEST_F(DataPanelTest, ClearingPaintsOnlyTheValueRowBlack)
{
    paint_test_pattern();
    const std::vector<std::uint8_t> before = screen_pixels();
    clear_value_row();
    const std::vector<std::uint8_t> after = screen_pixels();
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // The copy holds one value per pixel, row after row: (40, 464) is at 464 * 640 + 40 =
            // 297,000.
            const auto at = static_cast<std::size_t>(y * 640 + x);
            const bool in_row = x >= 40 && y >= VALUE_ROW_Y && y <= 479; // reaches x 640, clipped
            // Inside the row every pixel must be black; everywhere else it must still be what the
            // pattern put there.
            wrong += (in_row ? after[at] != 0 : after[at] != before[at]) ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
}

struct ListCase {
    const char* why;
    GraphicsMode mode;
    // The list's bottom is top + (satellites + 1) * row height: 70 + 17 * 10 = 240 and 70 + 17 *
    // 15 = 325. A second frame starts 2 pixels below it and ends at hint_bottom, 30 pixels below
    // the list in both modes.
    int left, top, right, bottom, hint_bottom;
};

TEST_F(DataPanelTest, ListBoxGrowsWithTheSatellites)
{
    const std::array<ListCase, 2> cases { {
        { "16 satellites at 640x350, 10-pixel rows", GraphicsMode::TWO_PAGE, 544, 70, 632, 240,
            270 },
        { "16 satellites at 640x480, 15-pixel rows", GraphicsMode::FULL, 544, 70, 632, 325, 355 },
    } };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.why);
        start_tracking_screen(c.mode);
        state().satellites.count = MAX_SATELLITES;
        draw_satellite_list();
        const ListBox& box = state().list_box;
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.top, c.top);
        EXPECT_EQ(box.right, c.right);
        EXPECT_EQ(box.bottom, c.bottom);
        EXPECT_EQ(getpixel(c.left, c.top), LIGHTBLUE);
        EXPECT_EQ(getpixel(c.right, c.bottom), LIGHTBLUE);
        EXPECT_EQ(getpixel(c.left, c.bottom + 2), LIGHTBLUE);
        EXPECT_EQ(getpixel(c.right, c.hint_bottom), LIGHTBLUE);
        // One pixel further down is black, so the second frame ends exactly at hint_bottom.
        EXPECT_EQ(getpixel(c.right, c.hint_bottom + 1), BLACK);
    }
}

// The colours drawn inside list row k (text centred on top + k * row height), box edges excluded.
std::set<int> row_colors(int k, int row_height)
{
    const ListBox& box = state().list_box;
    const int centre = box.top + k * row_height;
    std::set<int> colors;
    // With 15-pixel rows this covers 6 pixels either side of the centre. Row 1 of a box at 70 is
    // 79 to 91 and row 2 is 94 to 106, so neighbouring rows do not mix.
    for (int y = centre - row_height / 2 + 1; y < centre + row_height / 2; ++y)
        for (int x = box.left + 1; x < box.right; ++x)
            if (getpixel(x, y) != 0)
                colors.insert(getpixel(x, y));
    return colors;
}

TEST_F(DataPanelTest, ListColoursShowSelectionAndRange)
{
    SharedState& s = state();
    s.satellites.count = 4;
    s.satellites.selected = 3;
    struct Row {
        const char* why;
        const char* name;
        // The first two rows have the same elevation and neither is selected, so only the
        // inclination can explain their different colours.
        double elevation, inclination;
        int color;
    };
    const std::array<Row, 4> rows { {
        { "in range: light green", "NOAA 15", 10.0, 98.7, LIGHTGREEN },
        { "low inclination: light cyan", "ISS", 10.0, 51.6, LIGHTCYAN },
        { "selected, in range or not: light red", "AO-7", 10.0, 101.7, LIGHTRED },
        { "below the horizon: light cyan", "SO-50", -2.0, 64.6, LIGHTCYAN },
    } };
    // Satellites are numbered from 1 and the table from 0, hence the k - 1. Each satellite's range
    // is judged by its own last elevation, not by the shared look angles.
    for (std::size_t k = 1; k <= rows.size(); ++k) {
        s.satellites.elements[k].name = rows[k - 1].name;
        s.satellites.elements[k].inclination = rows[k - 1].inclination;
        s.satellites.last_elevation[k] = rows[k - 1].elevation;
    }
    draw_satellite_list();
    for (std::size_t k = 1; k <= rows.size(); ++k) {
        SCOPED_TRACE(rows[k - 1].why);
        // Comparing whole sets means the number and the name must both be in this one colour, with
        // no other in the row.
        EXPECT_EQ(row_colors(static_cast<int>(k), 15), std::set<int> { rows[k - 1].color });
    }
    // Numbers and names start at left + 5 and left + 25, centred on their row.
    cleardevice();
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    setcolor(LIGHTCYAN);
    // The box starts at x 544 and y 70, so the number stands at 544 + 5 = 549, the name at 544 +
    // 25 = 569, and row 2 is centred on 70 + 2 * 15 = 100.
    outtextxy(549, 100, " 2");
    outtextxy(569, 100, "ISS");
    const std::vector<std::uint8_t> expected = screen_pixels();
    cleardevice();
    s.satellites.count = 2;
    // Selecting satellite 1 leaves satellite 2 unselected, so it is drawn in the light cyan used
    // for the expected text.
    s.satellites.selected = 1;
    s.satellites.elements[1].name = "";
    draw_satellite_list();
    std::vector<std::uint8_t> row_two = screen_pixels();
    std::vector<std::uint8_t> expected_row_two = expected;
    // Blanks everything but the inside of row 2 in both copies. The frames and row 1 are missing
    // from the expected picture and would otherwise count as differences.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (y < 94 || y > 106 || x <= s.list_box.left || x >= s.list_box.right) {
                const auto at = static_cast<std::size_t>(y * 640 + x);
                row_two[at] = 0;
                expected_row_two[at] = 0;
            }
    EXPECT_EQ(row_two, expected_row_two);
}

TEST_F(DataPanelTest, ListLeavesLeftBottomAlignment)
{
    state().satellites.count = 1;
    draw_satellite_list();
    cleardevice();
    // No font or alignment is set before this text, so it is drawn with whatever the list left
    // behind; clearing the screen does not reset them. The colour stays in force for the second
    // drawing too.
    setcolor(WHITE);
    outtextxy(300, 200, "Ab");
    const std::vector<std::uint8_t> after_list = screen_pixels();
    // The same text again, now with the font and alignment set explicitly. The pictures match only
    // if the list left small font size 4 and left/bottom alignment.
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    cleardevice();
    outtextxy(300, 200, "Ab");
    EXPECT_EQ(after_list, screen_pixels());
}

} // namespace
