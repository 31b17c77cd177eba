/*
 * Plots satellites on the map and checks their tracks, markers, edge ticks and saved backgrounds,
 * mostly by reading pixels back. Plotting updates the position in the current satellite's view
 * and, when asked to draw, extends its track; markers are then saved, drawn and restored around
 * that position. The functions under test choose their satellite through the shared state, so the
 * tests set the current number before each call. View positions are relative to the map window,
 * and the map origin is added to reach the screen. Backgrounds must be saved before a marker is
 * drawn, and buffers allocated before that.
 */
#include "map/map_window.h"
#include "map/satellite_view.h"
#include "platform/graphics/graphics.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"
#include "state/time_base.h"
#include "support/tracking_screen_fixture.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// These must agree with the origin that start_tracking_screen gives the map, because the pixel
// checks below add them to projected points.
constexpr int MAP_ORIGIN_X_PX = 40;
constexpr int MAP_ORIGIN_Y_PX = 70;
constexpr int BACKGROUND_COLOR = GREEN; // no marker, tick or test track colour

SatelliteView& view(int satellite)
{
    // The satellite number is the index itself, without subtracting 1, and at() rejects a number
    // outside the table.
    return state().satellites.view.at(static_cast<std::size_t>(satellite));
}

// Rounding to single precision first matters close to a pixel edge, where the double value could
// truncate to the neighbouring pixel and a check would look in the wrong place.
MapPoint projected(double lat, double lon)
{
    // plot_satellite projects the single-precision point.
    return project_to_map(
        static_cast<double>(static_cast<float>(lat)), static_cast<double>(static_cast<float>(lon)));
}

// The longitude whose projection lies dx pixels east (negative: west) of lon at latitude lat.
double lon_at_offset(double lat, double lon, int dx)
{
    // At about 1.29 pixels per degree a step of 0.001 degree is far below a pixel, so the walk
    // cannot jump over the target column. If it leaves the map first, the failure is recorded and
    // the start value returned.
    const int target = projected(lat, lon).x + dx;
    const double step = dx < 0 ? -0.001 : 0.001;
    for (double l = lon; l > -180.0 && l <= 180.0; l += step)
        if (projected(lat, l).x == target)
            return l;
    ADD_FAILURE() << "no longitude " << dx << " px from " << lon;
    return lon;
}

// The latitude whose projection lies dy pixels lower (negative: higher) than lat.
double lat_at_offset(double lat, double lon, int dy)
{
    // Screen rows grow downwards while latitude grows upwards, so a positive dy walks south, and
    // the step has the opposite sign to the one in lon_at_offset.
    const int target = projected(lat, lon).y + dy;
    const double step = dy < 0 ? 0.001 : -0.001;
    for (double l = lat; l >= -90.0 && l <= 90.0; l += step)
        if (projected(l, lon).y == target)
            return l;
    ADD_FAILURE() << "no latitude " << dy << " px from " << lat;
    return lat;
}

int pixel_at_offset(int x, int y)
{
    return getpixel(MAP_ORIGIN_X_PX + x, MAP_ORIGIN_Y_PX + y);
}

void fill_screen(int color)
{
    // fillpoly draws the outline in the current colour and the inside in the fill colour, so both
    // are set; otherwise the screen border would keep another colour.
    setfillstyle(SOLID_FILL, color);
    setcolor(color);
    const std::array<int, 8> all { 0, 0, getmaxx(), 0, getmaxx(), getmaxy(), 0, getmaxy() };
    fillpoly(4, all.data());
}

class SatelliteViewTest : public ::testing::Test {
protected:
    // Tests that run several cases call this again for each one, so that tracks and pixels of the
    // previous case do not carry over.
    void SetUp() override
    {
        start_tracking_screen(GraphicsMode::FULL);
        state().satellites.count = 3;
        // Satellite 2 is not the selected one, so no ticks are drawn beside its track.
        state().satellites.current = 2;
    }
};

TEST_F(SatelliteViewTest, JumpsOf180PixelsOrMoreDrawNoLine)
{
    struct Case {
        const char* why;
        double lat, lon;
        int dx, dy;
        bool line_expected;
    };
    // Longitude -100 projects to x = 103. At 179 pixels the second point is x = 282 and the
    // midpoint, 385 / 2 truncated to 192, must carry the track colour; one pixel further and it
    // must stay blank. The limit applies to both directions and both axes.
    const std::array<Case, 6> cases { {
        { "179 px east is joined", 0.0, -100.0, 179, 0, true },
        { "180 px east is not", 0.0, -100.0, 180, 0, false },
        { "179 px west is joined", 0.0, 100.0, -179, 0, true },
        { "180 px west is not", 0.0, 100.0, -180, 0, false },
        { "179 px south is joined", 60.0, 0.0, 0, 179, true },
        { "180 px south is not", 60.0, 0.0, 0, 180, false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        const double lat_b = c.dy == 0 ? c.lat : lat_at_offset(c.lat, c.lon, c.dy);
        const double lon_b = c.dx == 0 ? c.lon : lon_at_offset(c.lat, c.lon, c.dx);
        // The first plot starts the track and the second may join it, so the two calls have to
        // stay in this order.
        plot_satellite_at(c.lat, c.lon, PlotDraw::TRACK);
        const MapPoint a = projected(c.lat, c.lon);
        plot_satellite_at(lat_b, lon_b, PlotDraw::TRACK);
        const MapPoint b = projected(lat_b, lon_b);
        // The pixel checks mean something only if the two points are exactly the wanted distance
        // apart, so a wrong distance ends the test here.
        ASSERT_EQ(b.x - a.x, c.dx);
        ASSERT_EQ(b.y - a.y, c.dy);
        const int track = track_color_for(2);
        EXPECT_EQ(pixel_at_offset(a.x, a.y), track);
        EXPECT_EQ(pixel_at_offset(b.x, b.y), track);
        // The two points share a row or a column, so a joining line is straight and has to pass
        // through the midpoint.
        EXPECT_EQ(pixel_at_offset((a.x + b.x) / 2, (a.y + b.y) / 2), c.line_expected ? track : 0);
    }
}

TEST_F(SatelliteViewTest, CrossingTheDateLineDrawsNothingAcrossTheMap)
{
    const double lat = 10.0;
    // Longitude 179.9 lands in column 463 and -179.9 in column 0. The satellite moved only 0.2
    // degrees, but the step on the map is 463 pixels, well over the limit of 180.
    plot_satellite_at(lat, 179.9, PlotDraw::TRACK);
    plot_satellite_at(lat, -179.9, PlotDraw::TRACK);
    const MapPoint east = projected(lat, 179.9);
    const MapPoint west = projected(lat, -179.9);
    ASSERT_EQ(east.y, west.y);
    const int track = track_color_for(2);
    EXPECT_EQ(pixel_at_offset(east.x, east.y), track);
    EXPECT_EQ(pixel_at_offset(west.x, west.y), track);
    // Looks at each column strictly between the two end points, so even a partial line would be
    // found.
    int drawn_between = 0;
    for (int x = west.x + 1; x < east.x; ++x)
        drawn_between += pixel_at_offset(x, east.y) != 0 ? 1 : 0;
    EXPECT_EQ(drawn_between, 0);
}

TEST_F(SatelliteViewTest, ANewTrackStartsWithASinglePixel)
{
    plot_satellite_at(20.0, 30.0, PlotDraw::TRACK);
    // Clearing this flag is enough to break the track: the old position stays in the view, yet the
    // next plot sets a lone pixel, turns the flag on again and records its point as the place to
    // continue from.
    view(2).track_started = false;
    plot_satellite_at(25.0, 35.0, PlotDraw::TRACK);
    const MapPoint first = projected(20.0, 30.0);
    const MapPoint second = projected(25.0, 35.0);
    EXPECT_EQ(pixel_at_offset((first.x + second.x) / 2, (first.y + second.y) / 2), BLACK);
    EXPECT_EQ(pixel_at_offset(second.x, second.y), track_color_for(2));
    EXPECT_TRUE(view(2).track_started);
    EXPECT_EQ(view(2).track_px, second.x);
    EXPECT_EQ(view(2).marker_py, second.y);
}

TEST_F(SatelliteViewTest, TrackColoursCountDownFromTheLargestColour)
{
    struct Case {
        const char* why;
        int satellite;
        int selected;
        DisplayMode mode;
        int color;
    };
    // The colour is 15 minus the satellite number: 1 gives 14, yellow, and 8 gives 7, light grey.
    // During a preview the selected number counts instead, so satellite 5 with 3 selected gives
    // 12, light red; once the preview is done its own number gives 10, light green.
    const std::array<Case, 6> cases { {
        { "satellite 1 is yellow", 1, 2, DisplayMode::MODE_TRACKING, YELLOW },
        { "satellite 8 is light grey", 8, 1, DisplayMode::MODE_TRACKING, LIGHTGRAY },
        { "satellite 15 is black and invisible on the map", 15, 1, DisplayMode::MODE_TRACKING,
            BLACK },
        // max_color - 16 is outside the palette; white is the one colour no other track uses.
        { "satellite 16 is white", 16, 1, DisplayMode::MODE_TRACKING, WHITE },
        { "a preview draws in the selected satellite's colour", 5, 3, DisplayMode::MODE_PREVIEW,
            LIGHTRED },
        { "a finished preview draws in the satellite's own colour", 5, 3,
            DisplayMode::MODE_PREVIEW_DONE, LIGHTGREEN },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        // On a blank screen the black track of satellite 15 could not be told from no track at
        // all, so the screen is filled with another colour first.
        fill_screen(BACKGROUND_COLOR);
        state().satellites.count = MAX_SATELLITES;
        state().satellites.current = static_cast<std::int16_t>(c.satellite);
        state().satellites.selected = static_cast<std::int16_t>(c.selected);
        state().display_mode = c.mode;
        plot_satellite_at(-10.0, 50.0, PlotDraw::TRACK);
        EXPECT_EQ(state().track_color, c.color);
        // The drawing colour stays set to the track colour after plotting, which code that draws
        // next may see.
        EXPECT_EQ(getcolor(), c.color);
        const MapPoint p = projected(-10.0, 50.0);
        EXPECT_EQ(pixel_at_offset(p.x, p.y), c.color);
    }
}

TEST_F(SatelliteViewTest, DirectionFollowsTheLatitudeOfTheLastComputation)
{
    struct Case {
        const char* why;
        double previous_lat, lat;
        bool northbound;
    };
    const std::array<Case, 3> cases { {
        { "rising latitude is northbound", 10.0, 10.5, true },
        { "an unchanged latitude stays northbound", 10.0, 10.0, true },
        { "falling latitude is southbound", 10.0, 9.5, false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        // A plot that draws nothing still stores its latitude, and that is what the next plot
        // compares with. Equal latitudes count as northbound.
        plot_satellite_at(c.previous_lat, 0.0, PlotDraw::NOTHING);
        plot_satellite_at(c.lat, 0.0, PlotDraw::TRACK);
        EXPECT_EQ(view(2).northbound, c.northbound);
        EXPECT_EQ(view(2).prev_lat, static_cast<float>(c.lat));
    }
}

TEST_F(SatelliteViewTest, ComputingWithoutDrawingLeavesTrackAndScreenAlone)
{
    plot_satellite_at(0.0, 0.0, PlotDraw::TRACK);
    // The view holds two kinds of position. px and py follow the latest computation, while the
    // marker and track positions stay where something was last drawn, so that the old marker can
    // still be erased and the track continued.
    const SatelliteView before = view(2);
    const std::vector<std::uint8_t> screen = screen_pixels();
    plot_satellite_at(-5.0, 40.0, PlotDraw::NOTHING);
    const MapPoint moved = projected(-5.0, 40.0);
    EXPECT_EQ(view(2).px, moved.x);
    EXPECT_EQ(view(2).py, moved.y);
    EXPECT_EQ(view(2).lat, -5.0F);
    EXPECT_EQ(view(2).lon, 40.0F);
    EXPECT_EQ(view(2).prev_lat, -5.0F);
    // The latitude fell from 0 to -5, so the direction changes even though nothing is drawn.
    EXPECT_FALSE(view(2).northbound);
    EXPECT_EQ(state().last_sub_lat, -5.0F);
    EXPECT_EQ(state().last_sub_lon, 40.0F);
    EXPECT_EQ(view(2).marker_px, before.marker_px);
    EXPECT_EQ(view(2).track_px, before.track_px);
    EXPECT_EQ(view(2).track_started, before.track_started);
    EXPECT_EQ(screen_pixels(), screen);
}

TEST_F(SatelliteViewTest, ErasedMarkersLeaveTheTracksUnderThemIntact)
{
    paint_test_pattern();
    // The three points project to (232, 164), (237, 159) and (239, 168), only a few pixels apart,
    // so their 17 by 17 marker boxes overlap.
    allocate_marker_buffers();
    // Three overlapping markers on their tracks.
    const std::array<std::array<double, 2>, 3> positions { { { 0.0, 0.0 }, { 3.0, 4.0 },
        { -2.0, 6.0 } } };
    for (int i = 1; i <= 3; ++i) {
        state().satellites.current = static_cast<std::int16_t>(i);
        const auto& p = positions[static_cast<std::size_t>(i - 1)];
        plot_satellite_at(p[0] - 1.0, p[1] - 2.0, PlotDraw::TRACK);
        plot_satellite_at(p[0], p[1], PlotDraw::TRACK);
    }
    // The tracks are drawn before any background is saved, so the saved blocks contain them and
    // restoring brings them back.
    const std::vector<std::uint8_t> tracks = screen_pixels();
    // The saves for the whole group must finish before the first marker is drawn. If each
    // satellite were saved just before its own marker, a later block would contain part of an
    // earlier marker, and putting it back would leave that part on the screen.
    for (int i = 1; i <= 3; ++i) {
        state().satellites.current = static_cast<std::int16_t>(i);
        save_marker_background();
    }
    for (int i = 1; i <= 3; ++i) {
        state().satellites.current = static_cast<std::int16_t>(i);
        draw_marker();
    }
    // Without this check the final comparison would also pass if no marker had been drawn.
    EXPECT_NE(screen_pixels(), tracks);
    for (int i = 1; i <= 3; ++i) {
        state().satellites.current = static_cast<std::int16_t>(i);
        restore_marker_background();
    }
    EXPECT_EQ(screen_pixels(), tracks);
}

TEST_F(SatelliteViewTest, ThePreviewPairPutsBackWhatItSaved)
{
    paint_test_pattern();
    allocate_marker_buffers();
    plot_satellite_at(30.0, -60.0, PlotDraw::TRACK);
    const std::vector<std::uint8_t> before = screen_pixels();
    // The preview keeps its own copy of the position in the shared state, so the block can go back
    // to the place it came from. draw_marker works on the current satellite, which the setup made
    // number 2 as well.
    save_preview_background(2);
    EXPECT_EQ(state().preview_px, view(2).px);
    EXPECT_EQ(state().preview_py, view(2).py);
    draw_marker();
    EXPECT_NE(screen_pixels(), before);
    restore_preview_background();
    EXPECT_EQ(screen_pixels(), before);
}

TEST_F(SatelliteViewTest, ARefusedSatelliteKeepsItsOwnPositionAndTrack)
{
    // Satellite 1 is placed, satellite 2 then computed elsewhere; when the model refuses
    // satellite 1 it stays where it was instead of taking satellite 2's point.
    SatelliteTable& table = state().satellites;
    table.count = 2;
    table.selected = 2;
    // The two element sets differ in mean anomaly and in raan, which places the satellites apart.
    // A check further down confirms it, since with equal positions a wrongly taken point could not
    // be noticed.
    for (int i = 1; i <= 2; ++i) {
        ElementSet& e = table.elements[static_cast<std::size_t>(i)];
        e.epoch_year = 18;
        e.epoch_day = 20.0;
        e.inclination = 51.6;
        e.mean_motion = 15.5;
        e.mean_anomaly = 90.0 * i;
        e.raan = 40.0 * i;
    }
    allocate_marker_buffers();
    set_clock(FIXTURE_CLOCK_S);
    fill_screen(BACKGROUND_COLOR);
    // The elements are loaded again on each call, so a change made to the table takes effect at
    // the next plot. The current number is set as well, because plot_satellite takes no satellite
    // argument.
    const auto plot = [&](int i) {
        table.current = static_cast<std::int16_t>(i);
        load_current_elements(i);
        plot_satellite(PlotDraw::TRACK);
    };
    plot(1);
    plot(2);
    const SatelliteView before = view(1);
    ASSERT_TRUE(before.placed);
    ASSERT_NE(view(2).px, before.px);
    const std::vector<std::uint8_t> screen = screen_pixels();
    // A mean motion of zero makes the model refuse the elements. Satellite 2 was computed last, so
    // its point is the stale one that satellite 1 could wrongly pick up.
    table.elements[1].mean_motion = 0.0;
    // The capture keeps what the refusal writes to standard error out of the test output; the text
    // itself is not checked.
    testing::internal::CaptureStderr();
    plot(1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(view(1).px, before.px);
    EXPECT_EQ(view(1).py, before.py);
    EXPECT_EQ(view(1).lat, before.lat);
    EXPECT_TRUE(state().satellites.fix[1].refused);
    EXPECT_EQ(screen_pixels(), screen) << "no track point for a refused computation";

    // One the model never accepted is not drawn at all.
    table.current = 2;
    // With this flag off, saving, drawing and restoring must each leave the screen alone, even
    // though the view still holds a position from before.
    view(2).placed = false;
    save_marker_background();
    draw_marker();
    restore_marker_background();
    EXPECT_EQ(screen_pixels(), screen);
}

TEST_F(SatelliteViewTest, MarkerColoursShowSelectionAndDirection)
{
    struct Case {
        const char* why;
        bool selected;
        bool northbound;
        int rim, fill, number;
    };
    // Direction sets the rim colour, while selection sets the fill and the number, so the four
    // combinations cover both choices independently.
    const std::array<Case, 4> cases { {
        { "selected and northbound", true, true, YELLOW, LIGHTCYAN, LIGHTBLUE },
        { "selected and southbound", true, false, LIGHTRED, LIGHTCYAN, LIGHTBLUE },
        { "other and northbound", false, true, YELLOW, BLACK, YELLOW },
        { "other and southbound", false, false, LIGHTRED, BLACK, YELLOW },
    } };
    constexpr int INNER_RADIUS_PX = 6; // inside the rim at any aspect
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        fill_screen(BACKGROUND_COLOR);
        // The current satellite stays number 2, so selecting 2 or 1 decides whether the marker
        // belongs to the selected one.
        state().satellites.selected = c.selected ? 2 : 1;
        // The view is filled in by hand, without a plot, so that the direction can be chosen
        // freely. The marker is drawn only when placed is set.
        view(2).px = 200;
        view(2).py = 150;
        view(2).placed = true;
        view(2).northbound = c.northbound;
        draw_marker();
        const int cx = MAP_ORIGIN_X_PX + 200;
        const int cy = MAP_ORIGIN_Y_PX + 150;
        EXPECT_EQ(getpixel(cx + MARKER_RADIUS_PX, cy), c.rim);
        EXPECT_EQ(getpixel(cx - MARKER_RADIUS_PX, cy), c.rim);
        // One pixel beyond the rim the background must survive; a gap in the rim would let the
        // fill run out into the map.
        EXPECT_EQ(getpixel(cx + MARKER_RADIUS_PX + 1, cy), BACKGROUND_COLOR) << "fill escaped";
        // A count per colour over a disc of radius 6. The disc has to stay clear of the rim,
        // because the rim of a northbound marker is yellow, just like the number of a satellite
        // that is not selected.
        std::array<int, 16> inside {};
        for (int dy = -INNER_RADIUS_PX; dy <= INNER_RADIUS_PX; ++dy)
            for (int dx = -INNER_RADIUS_PX; dx <= INNER_RADIUS_PX; ++dx)
                if (dx * dx + dy * dy <= INNER_RADIUS_PX * INNER_RADIUS_PX)
                    ++inside.at(static_cast<std::size_t>(getpixel(cx + dx, cy + dy)));
        // Any third colour inside the disc means that the fill left holes or that something else
        // was drawn there. The two checks after the loop make sure that both the fill and the
        // number are really present.
        for (int color = 0; color < 16; ++color) {
            if (color != c.fill && color != c.number) {
                EXPECT_EQ(inside.at(static_cast<std::size_t>(color)), 0) << "colour " << color;
            }
        }
        EXPECT_GT(inside.at(static_cast<std::size_t>(c.fill)), 0) << "not filled";
        EXPECT_GT(inside.at(static_cast<std::size_t>(c.number)), 0) << "no number";
    }
}

// Draws "Ab" with the text style in force and returns the screen.
std::vector<std::uint8_t> text_in_current_style()
{
    // The style is judged by its effect: a wrong font, size or justification moves or reshapes the
    // text, and the screens then differ.
    cleardevice();
    setcolor(WHITE);
    outtextxy(300, 200, "Ab");
    return screen_pixels();
}

std::vector<std::uint8_t> text_in_style(int size, int horizontal, int vertical)
{
    settextstyle(SMALL_FONT, HORIZ_DIR, size);
    settextjustify(horizontal, vertical);
    return text_in_current_style();
}

TEST_F(SatelliteViewTest, MarkersAndTicksLeaveSmallFontSize4LeftTop)
{
    state().satellites.current = 1; // the selected one: ticks too
    // A font, size and justification unlike the expected ones are set first, so a function that
    // failed to set its own style would leave large gothic text behind. The same is done again
    // before the marker.
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 6);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    plot_satellite_at(0.0, 0.0, PlotDraw::TRACK);
    const std::vector<std::uint8_t> after_ticks = text_in_current_style();
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 6);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    draw_marker();
    const std::vector<std::uint8_t> after_marker = text_in_current_style();
    const std::vector<std::uint8_t> expected = text_in_style(4, LEFT_TEXT, TOP_TEXT);
    // If sizes 4 and 5 gave the same picture, the comparisons below could not tell which of them
    // was in force.
    EXPECT_NE(expected, text_in_style(5, LEFT_TEXT, TOP_TEXT)) << "sizes 4 and 5 look alike";
    EXPECT_EQ(after_ticks, expected);
    EXPECT_EQ(after_marker, expected);
}

TEST_F(SatelliteViewTest, MarkerBoxesPartlyOffTheScreenArePutBackExactly)
{
    struct Case {
        const char* why;
        int centre_x, centre_y; // screen coordinates
    };
    const int right = getmaxx();
    const int bottom = getmaxy();
    // The box is clipped at the screen edge, so the stored block covers just the part that is
    // visible, down to nothing at all in the last case.
    const std::array<Case, 6> cases { {
        { "past the left edge", -3, 100 },
        { "past the top edge", 100, -5 },
        { "past the bottom right corner", right + 4, bottom + 2 },
        { "centred on the last pixel", right, bottom },
        { "just outside on the left", -8, 200 },
        { "wholly off the screen", -30, -30 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        paint_test_pattern();
        allocate_marker_buffers();
        const std::vector<std::uint8_t> before = screen_pixels();
        SatelliteView& v = view(2);
        // Map coordinates are screen coordinates minus the origin, so a centre at screen x -3
        // becomes -43. The current and the marker position are set alike, as nothing moves between
        // saving and restoring.
        v.px = v.marker_px = static_cast<std::int16_t>(c.centre_x - MAP_ORIGIN_X_PX);
        v.py = v.marker_py = static_cast<std::int16_t>(c.centre_y - MAP_ORIGIN_Y_PX);
        save_marker_background();
        draw_marker();
        restore_marker_background();
        EXPECT_EQ(screen_pixels(), before);
    }
}

TEST_F(SatelliteViewTest, ABlockSavedAtAnotherClippingIsNotPutBack)
{
    paint_test_pattern();
    allocate_marker_buffers();
    SatelliteView& v = view(2);
    v.px = static_cast<std::int16_t>(-3 - MAP_ORIGIN_X_PX); // 12 columns on the screen
    v.py = 100;
    save_marker_background();
    const std::vector<std::uint8_t> before = screen_pixels();
    // The marker position now calls for a box of another size than the one at px. A block fits
    // only the clipping it was saved with, so restoring must leave the screen as it is.
    v.marker_px = 100; // a whole 17x17 box
    v.marker_py = 100;
    restore_marker_background();
    EXPECT_EQ(screen_pixels(), before);
}

TEST_F(SatelliteViewTest, BuffersGoToEverySatelliteThatHasNone)
{
    // imagesize counts both corners, so 0 to 16 means a block of 17 by 17 pixels, together with
    // what the graphics library stores beside them.
    const unsigned block_size = imagesize(0, 0, 16, 16);
    state().satellites.count = 2;
    // Another colour is set first to show that allocating leaves yellow as the drawing colour, a
    // side effect on whatever is drawn next.
    setcolor(CYAN);
    allocate_marker_buffers();
    EXPECT_EQ(getcolor(), YELLOW);
    EXPECT_EQ(view(1).background.size(), block_size);
    EXPECT_EQ(view(2).background.size(), block_size);
    // The count is 2, so the third view gets no buffer although its slot in the table exists.
    EXPECT_TRUE(view(3).background.empty());

    // Satellite 3 has no buffer: saving and restoring it must do nothing.
    paint_test_pattern();
    const std::vector<std::uint8_t> before = screen_pixels();
    state().satellites.current = 3;
    view(3).px = view(3).marker_px = 100;
    view(3).py = view(3).marker_py = 100;
    save_marker_background();
    restore_marker_background();
    EXPECT_TRUE(view(3).background.empty());
    EXPECT_EQ(screen_pixels(), before);

    // After a reload that raised count, the new satellite gets one and the others keep theirs.
    state().satellites.current = 1;
    view(1).px = view(1).marker_px = 50;
    view(1).py = view(1).marker_py = 50;
    save_marker_background();
    // The block is copied before the second allocation, so the comparison at the end shows that an
    // existing buffer keeps its contents and is not cleared or replaced.
    const std::vector<std::uint8_t> saved = view(1).background;
    state().satellites.count = 3;
    allocate_marker_buffers();
    EXPECT_EQ(view(3).background.size(), block_size);
    EXPECT_EQ(view(1).background, saved);
}

// Pixels of the colour in the cell of a "+" tick whose top-left corner is (x, y).
int tick_pixels(int x, int y, int color)
{
    // The cell is measured in small font size 4, the style that plotting leaves behind as well, so
    // its width and height match the tick on the screen. The function leaves this style set.
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    const int width = textwidth("+");
    const int height = textheight("+");
    int n = 0;
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx)
            n += getpixel(x + dx, y + dy) == color ? 1 : 0;
    return n;
}

TEST_F(SatelliteViewTest, TicksFollowTheSelectedSatelliteOnTheFrameBand)
{
    constexpr int TICK_COLOR = WHITE;
    constexpr int BAND_COLOR = BLUE;
    // The longitude tick sits just below the window at the satellite's column, and the latitude
    // tick 6 pixels left of the window at its row.
    const int band_y = MAP_ORIGIN_Y_PX + state().map.height;
    const int band_x = MAP_ORIGIN_X_PX - 6;
    state().satellites.current = 1;
    plot_satellite_at(40.0, -90.0, PlotDraw::TRACK);
    const MapPoint a = projected(40.0, -90.0);
    EXPECT_GT(tick_pixels(MAP_ORIGIN_X_PX + a.x, band_y, TICK_COLOR), 0);
    EXPECT_GT(tick_pixels(band_x, MAP_ORIGIN_Y_PX + a.y, TICK_COLOR), 0);
    // The ticks are white, but the drawing colour afterwards must be the track colour again.
    EXPECT_EQ(getcolor(), track_color_for(1));

    // Latitude 40 puts the left tick at screen row 70 + 91 = 161, and latitude -40 puts the new
    // one at 70 + 237 = 307. The cells are far apart, so the old one can be checked without
    // meeting the new tick.
    plot_satellite_at(-40.0, 90.0, PlotDraw::TRACK);
    const MapPoint b = projected(-40.0, 90.0);
    EXPECT_EQ(tick_pixels(MAP_ORIGIN_X_PX + a.x, band_y, TICK_COLOR), 0);
    // The old tick is painted over in the colour of the band, so its place shows blue again and
    // not black.
    EXPECT_GT(tick_pixels(MAP_ORIGIN_X_PX + a.x, band_y, BAND_COLOR), 0);
    EXPECT_EQ(tick_pixels(band_x, MAP_ORIGIN_Y_PX + a.y, TICK_COLOR), 0);
    EXPECT_GT(tick_pixels(MAP_ORIGIN_X_PX + b.x, band_y, TICK_COLOR), 0);
    EXPECT_GT(tick_pixels(band_x, MAP_ORIGIN_Y_PX + b.y, TICK_COLOR), 0);

    // Takes no position: the ticks of the latest plot are the ones removed.
    erase_position_ticks();
    EXPECT_EQ(tick_pixels(MAP_ORIGIN_X_PX + b.x, band_y, TICK_COLOR), 0);
    EXPECT_EQ(tick_pixels(band_x, MAP_ORIGIN_Y_PX + b.y, TICK_COLOR), 0);
}

TEST_F(SatelliteViewTest, OtherSatellitesDrawNoTicks)
{
    const std::vector<std::uint8_t> before = screen_pixels();
    plot_satellite_at(0.0, 0.0, PlotDraw::TRACK);
    const MapPoint p = projected(0.0, 0.0);
    std::vector<std::uint8_t> expected = before;
    // The one pixel allowed to change is the track point at (40 + 232, 70 + 164), which is index
    // 234 * 640 + 272 = 150032. Comparing the whole screen catches a tick or any other mark,
    // wherever it is drawn.
    expected[static_cast<std::size_t>((MAP_ORIGIN_Y_PX + p.y) * 640 + MAP_ORIGIN_X_PX + p.x)]
        = static_cast<std::uint8_t>(track_color_for(2));
    EXPECT_EQ(screen_pixels(), expected);
}

} // namespace
