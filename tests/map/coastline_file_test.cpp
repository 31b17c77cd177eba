/*
 * Checks how coastline records are read from a file and drawn as polylines in the map window,
 * mostly by looking at single pixels and at the drawing colour left behind. Most tests write a few
 * records to a temporary file, make it the active coastline, call draw_coastlines() and read the
 * screen back. Screen, map window, colours and file handle are shared global state, so a test sets
 * up the screen first, then any narrower bounds, and draws last. The shipped data sets are also
 * drawn by a plain record-by-record routine, and the two pictures must agree in every pixel.
 */
#include "map/coastline_file.h"
#include "map/coastline_test_file.h"
#include "map/map_window.h"
#include "platform/graphics/graphics.h"
#include "support/tracking_screen_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int BACKGROUND = CYAN; // black drawing shows on it
constexpr int IN_FORCE = LIGHTRED; // the drawing colour when a call begins

using Record = CoastlineRecord;

// Fixes the container type, so that callers can pass a braced list, from which the template could
// not deduce its parameter.
std::string bytes_of(const std::vector<Record>& records)
{
    return coastline_file_bytes(records);
}

// An open coastline file with the given content, made the active one.
class ActiveCoastline {
public:
    // The stream is left at its end after the write. Whoever reads it must go back to the start
    // first, which C also demands between writing and reading one stream.
    explicit ActiveCoastline(const std::string& bytes)
        : file_(std::tmpfile())
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        state().coastlines.active_coastline = file_;
    }
    explicit ActiveCoastline(const std::vector<Record>& records)
        : ActiveCoastline(bytes_of(records))
    {
    }
    // The global handle is cleared before the file is closed, so that it does not keep pointing to
    // a closed stream.
    ~ActiveCoastline()
    {
        state().coastlines.active_coastline = nullptr;
        std::fclose(file_);
    }
    // A copy would close the same stream a second time.
    ActiveCoastline(const ActiveCoastline&) = delete;
    ActiveCoastline& operator=(const ActiveCoastline&) = delete;
    std::FILE* file() const { return file_; }

private:
    std::FILE* file_;
};

// The file lives for this one call, but the pixels and the drawing colour stay. Two calls in a row
// therefore act as two files drawn onto one screen.
void draw(const std::vector<Record>& records)
{
    const ActiveCoastline coast(records);
    draw_coastlines();
}

// A 640x350 screen with the map window 360 by 180 pixels, so the world view has one pixel per
// degree: longitude l is at screen x 220 + l, latitude p at screen y 160 - p. The window is
// painted cyan and the drawing colour is light red.
void start_degree_screen()
{
    start_tracking_screen(GraphicsMode::TWO_PAGE);
    // Indexed by code / 1000: 1000 gives 15, white; 2000 gives 2, green; 4000 gives 4, red; codes
    // from 8 to 999 give entry 0, black.
    state().colors.coast_color = { 0, 15, 2, 14, 4, 15, 1, 9 };
    MapWindow& map = state().map;
    map.width = 360;
    map.height = 180;
    // The scale comes from the window size and the bounds together, so it is computed after both:
    // 360 pixels for 360 degrees, 180 for 180.
    set_world_bounds();
    compute_map_scale();
    setfillstyle(SOLID_FILL, BACKGROUND);
    for (int y = map.origin_y; y <= map.origin_y + map.height; ++y)
        for (int x = map.origin_x; x <= map.origin_x + map.width; ++x)
            putpixel(x, y, BACKGROUND);
    // No entry of the colour table has this value, so a light red pixel shows that a line was
    // drawn without a record choosing its colour.
    setcolor(IN_FORCE);
}

// Call it after start_degree_screen(), which sets the world bounds again. The scale must follow
// every change of bounds: 20 E to 20 W in 360 pixels gives 9 pixels per degree.
void set_bounds(float north, float south, float east, float west)
{
    MapWindow& map = state().map;
    map.north = north;
    map.south = south;
    map.east = east;
    map.west = west;
    compute_map_scale();
}

// Converts to minutes of arc and cuts any fraction towards zero: 90.5 becomes 5430. The result
// must fit 16 bits, which allows about 546 degrees either way.
constexpr std::int16_t degrees(double d)
{
    return static_cast<std::int16_t>(d * 60);
}

TEST(CoastlineFileTest, RecordsAreLittleEndianSignedAndAShortRemainderIsNoRecord)
{
    // The five extra bytes begin like a record with code 7, so a reader that accepted a partial
    // record would return one. The length is given because the text holds a zero byte, at which a
    // plain C string would end.
    const ActiveCoastline coast(bytes_of({ { 1000, -5400, 10800 }, { -1, -1, 0 } })
        + std::string("\x07\x00\x01\x02\x03", 5));
    std::rewind(coast.file());
    // The counter runs on through the whole program, so tests compare differences and not its
    // value.
    const long before = coastline_records_read();
    const auto first = read_coastline_record(coast.file());
    const auto second = read_coastline_record(coast.file());
    const auto third = read_coastline_record(coast.file());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->code, 1000);
    EXPECT_EQ(first->latitude_min, -5400);
    EXPECT_EQ(first->longitude_min, 10800);
    // Stored as FF FF; read as unsigned it would be 65535.
    EXPECT_EQ(second->code, -1);
    EXPECT_EQ(second->latitude_min, -1);
    EXPECT_FALSE(third) << "five bytes left";
    EXPECT_EQ(coastline_records_read() - before, 2);
}

TEST(CoastlineFileTest, FieldsInMinutesBecomeTheCorrectlyRoundedFloatQuotient)
{
    // The loop variable is an int, as a 16-bit one could not pass 32767 and the loop would not
    // end. Equality is exact on purpose: a nearly equal quotient fails.
    for (int minutes = -32768; minutes <= 32767; ++minutes)
        ASSERT_EQ(coastline_degrees(static_cast<std::int16_t>(minutes)),
            static_cast<float>(minutes) / 60.0F)
            << minutes;
    EXPECT_EQ(coastline_degrees(-5400), -90.0F);
    EXPECT_EQ(coastline_degrees(10800), 180.0F);
}

TEST(CoastlineFileTest, CodesChooseContinuationOrANewPolylineOfACategory)
{
    // Two records: (first code, 0 N, 0 E) and (second code, 0 N, 10 E), drawn from x 220 to 230.
    struct Case {
        const char* why;
        std::int16_t first, second;
        int start, middle, end; // colours at 0, 5 and 10 E
        int color_after;
    };
    // A code above 7 starts a polyline in colour entry code / 1000: 8 / 1000 is 0, 1999 / 1000 is
    // 1, while 8000 / 1000 is 8, one past the table's last entry, and falls back to black. When
    // the file opens with code 5, its first point has no predecessor, so no colour is chosen and
    // the colour in force remains.
    const std::array<Case, 8> cases = { {
        { "1000 starts a white polyline, 5 continues it", 1000, 5, WHITE, WHITE, WHITE, WHITE },
        { "7 is the last continuation code", 1000, 7, WHITE, WHITE, WHITE, WHITE },
        { "8 starts a polyline of category 0, black", 8, 5, BLACK, BLACK, BLACK, BLACK },
        { "a negative code continues", 2000, -5, GREEN, GREEN, GREEN, GREEN },
        { "1999 is still category 1: integer division", 1999, 5, WHITE, WHITE, WHITE, WHITE },
        { "8000 has no colour in the table and is hidden in black", 8000, 5, BLACK, BLACK, BLACK,
            BLACK },
        { "a file starting with a continuation draws in the colour in force", 5, 5, IN_FORCE,
            IN_FORCE, IN_FORCE, IN_FORCE },
        { "a second start code puts a dot and draws no line", 1000, 4000, WHITE, BACKGROUND, RED,
            RED },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case needs a fresh screen, because the colour and pixels of the case before would
        // otherwise carry over.
        start_degree_screen();
        draw({ { c.first, 0, 0 }, { c.second, 0, degrees(10) } });
        EXPECT_EQ(getpixel(220, 160), c.start);
        EXPECT_EQ(getpixel(225, 160), c.middle);
        EXPECT_EQ(getpixel(230, 160), c.end);
        EXPECT_EQ(getpixel(231, 160), BACKGROUND) << "nothing past the last point";
        EXPECT_EQ(getcolor(), c.color_after) << "the drawing colour is left to the next drawing";
    }
}

TEST(CoastlineFileTest, AJumpOfMoreThan180PixelsLiftsThePen)
{
    // From 90 W (x 130) to the east by the given number of degrees, one pixel each.
    struct Case {
        const char* why;
        std::int16_t from_lon_min, to_lon_min;
        bool line;
    };
    // The distance is cut to whole pixels before it is compared with 180: from x 130 to 310.5 is
    // 180.5, cut to 180, still a line; to 311 is 181, a break. The direction does not matter.
    const std::array<Case, 5> cases = { {
        { "180 pixels: a line", degrees(-90), degrees(90), true },
        { "180.5 pixels truncate to 180: a line", degrees(-90), degrees(90.5), true },
        { "181 pixels: pen up", degrees(-90), degrees(91), false },
        { "181 pixels westward: pen up", degrees(91), degrees(-90), false },
        { "179 pixels westward: a line", degrees(89), degrees(-90), true },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_degree_screen();
        draw({ { 1000, 0, c.from_lon_min }, { 5, 0, c.to_lon_min } });
        EXPECT_EQ(getpixel(220, 160), c.line ? WHITE : BACKGROUND) << "0 E, between the points";
        // After a break the end point gets a dot in the colour of its own code: 5 / 1000 is entry
        // 0, black. The division cuts 5430 / 60 to 90, just as the pixel position 310.5 is cut to
        // 310.
        EXPECT_EQ(getpixel(220 + c.to_lon_min / 60, 160), c.line ? WHITE : BLACK);
        EXPECT_EQ(getcolor(), c.line ? WHITE : BLACK);
    }
}

TEST(CoastlineFileTest, WorldMapBreaksAPolylineCrossing180IntoBlack)
{
    start_tracking_screen(GraphicsMode::TWO_PAGE);
    state().colors.coast_color = { 0, 15, 2, 14, 4, 15, 1, 9 };
    const MapWindow& map = state().map;
    // One row is enough, since the four points lie on the equator. Without the cyan, the black
    // dots could not be told from an empty screen.
    for (int x = map.origin_x; x <= map.origin_x + map.width; ++x)
        putpixel(x, 169, BACKGROUND);
    // Row 169 is the equator: 70 + trunc(199 - 90 * 199 / 180). x = 40 + trunc((lon + 180) * 464 /
    // 360).
    draw({ { 1000, 0, degrees(178) }, { 5, 0, degrees(179) }, { 5, 0, degrees(-179) },
        { 5, 0, degrees(-178) } });
    // 178 E is 358 * 464 / 360 = 461.4 pixels in, hence 40 + 461 = 501. From 179 E at 462.7 to 179
    // W at 1.3 is a jump of 461 pixels, so the pen is lifted there.
    EXPECT_EQ(getpixel(501, 169), WHITE) << "178 E";
    EXPECT_EQ(getpixel(502, 169), WHITE) << "179 E";
    // x 272 is longitude 0, 40 + 180 * 464 / 360, where a line between the two edges would have to
    // pass.
    EXPECT_EQ(getpixel(272, 169), BACKGROUND) << "no line across the map";
    EXPECT_EQ(getpixel(41, 169), BLACK) << "179 W: pen-up dot of category 0";
    EXPECT_EQ(getpixel(42, 169), BLACK) << "178 W: the rest of the polyline in black";
    EXPECT_EQ(getpixel(43, 169), BACKGROUND);
}

TEST(CoastlineFileTest, ASegmentMayStartOnABoundButNeverEndOnOne)
{
    // Bounds 10 N, 10 S, 20 E, 20 W at 9 pixels per degree: x = 40 + 9 * (lon + 20),
    // y = 70 + 180 - 9 * (lat + 10).
    struct Case {
        const char* why;
        std::vector<Record> records;
        int x, y;
        int color;
    };
    // A segment's end point must lie strictly inside the bounds, its start point may lie on one. A
    // start code on a bound or outside therefore sets no colour, and the following segment takes
    // the one in force. Both points must also fall on the window's pixels: 10 S gives y = 180 and
    // 20 E gives x = 360, each one past the last.
    const std::array<Case, 7> cases = { {
        { "ending on the north bound: no line", { { 1000, 0, 0 }, { 5, degrees(10), 0 } }, 220, 115,
            BACKGROUND },
        { "starting on the north bound: a line in the colour in force, the start not dotted",
            { { 1000, degrees(10), 0 }, { 5, degrees(9), 0 } }, 220, 70, IN_FORCE },
        { "starting on the west bound", { { 1000, 0, degrees(-20) }, { 5, 0, degrees(-19) } }, 40,
            160, IN_FORCE },
        { "starting on the south bound: its y is the window height, not drawable",
            { { 1000, degrees(-10), 0 }, { 5, degrees(-9), 0 } }, 220, 245, BACKGROUND },
        { "starting on the east bound: its x is the window width, not drawable",
            { { 1000, 0, degrees(20) }, { 5, 0, degrees(19) } }, 395, 160, BACKGROUND },
        { "coming in from outside: the first inside point ends no segment",
            { { 1000, 0, degrees(21) }, { 5, 0, degrees(19) }, { 5, 0, degrees(18) } }, 395, 160,
            BACKGROUND },
        { "coming in from outside: the next segment takes the colour in force",
            { { 1000, 0, degrees(21) }, { 5, 0, degrees(19) }, { 5, 0, degrees(18) } }, 391, 160,
            IN_FORCE },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_degree_screen();
        set_bounds(10.0F, -10.0F, 20.0F, -20.0F);
        draw(c.records);
        EXPECT_EQ(getpixel(c.x, c.y), c.color);
    }
}

TEST(CoastlineFileTest, FieldsAreMinutesOfArcWithTheirSign)
{
    // A green start code is dotted only strictly inside the bounds; on a bound the colour in
    // force stays.
    struct Case {
        const char* why;
        std::int16_t lat_min, lon_min;
        bool inside;
    };
    const std::array<Case, 8> cases = { {
        { "-5400 is -90.0, the south bound", -5400, 0, false },
        { "-5399 is inside", -5399, 0, true },
        { "5400 is 90.0, the north bound", 5400, 0, false },
        { "10800 is 180.0, the east bound", 0, 10800, false },
        { "10799 is inside", 0, 10799, true },
        { "-10800 is -180.0, the west bound", 0, -10800, false },
        { "-10799 is inside", 0, -10799, true },
        { "beyond the Earth", 0, 11000, false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_degree_screen();
        draw({ { 2000, c.lat_min, c.lon_min } });
        // The colour tells more than a pixel here: it changes when the point is accepted, wherever
        // its dot falls.
        EXPECT_EQ(getcolor(), c.inside ? GREEN : IN_FORCE);
    }

    // -1 is -1/60 degree: bounds of 1 degree each way, 180 pixels per degree across and 90 down:
    // x = (1 - 1/60) * 180 = 177, y = 180 - (1 - 1/60) * 90 = 91.5.
    start_degree_screen();
    set_bounds(1.0F, -1.0F, 1.0F, -1.0F);
    draw({ { 2000, -1, -1 } });
    // One minute is 3 pixels across and 1.5 down at this scale, so the two signs land 6 pixels and
    // 3 rows apart and cannot be confused.
    EXPECT_EQ(getpixel(40 + 177, 70 + 91), GREEN);
    EXPECT_EQ(getpixel(40 + 183, 70 + 88), BACKGROUND) << "where +1/60 would be";
}

TEST(CoastlineFileTest, PointsBeyondTheLastWholeDegreeOfACutViewAreNotDrawn)
{
    // Window 350 by 260 pixels. Centre 170.4 E: east cut to 180 from 196.4, west 144.4, a span
    // of 35 degrees, 10 pixels each. Centre 85.5 N: north cut to 90, south 72.5, a span of 17
    // degrees, 260 / 17 pixels each. Longitude 0 is 26 * 350 / 52 = 175 pixels in.
    struct Case {
        const char* why;
        double centre_lat, centre_lon;
        Record record;
        int x, y; // screen point of the record
        int color;
    };
    // The scale uses the whole degrees of the span, while the bounds keep their fraction. From
    // 144.4 to 180 are 35.6 degrees at 10 pixels each, 356 pixels in a window of 350, so the last
    // 0.6 degree lies inside the bounds but past the edge. The last case expects black because row
    // 65 is above the painted area.
    const std::array<Case, 4> cases = { {
        { "x = 34.9 * 10 = 349", 0.0, 170.4, { 2000, 0, degrees(179.3) }, 40 + 349, 70 + 130,
            GREEN },
        { "x = 351: past the right edge", 0.0, 170.4, { 2000, 0, degrees(179.5) }, 40 + 351,
            70 + 130, BACKGROUND },
        { "y = 260 - 16.9 * 260 / 17 = 1.5", 85.5, 0.0, { 2000, degrees(89.4), 0 }, 40 + 175,
            70 + 1, GREEN },
        { "y = 260 - 17.3 * 260 / 17 = -4.6, screen row 65.4: above the top edge", 85.5, 0.0,
            { 2000, degrees(89.8), 0 }, 40 + 175, 65, BLACK },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_degree_screen();
        // The size is changed before set_zoom_bounds(), as no compute_map_scale() follows. The
        // cyan was painted for 360 by 180 pixels, so it still covers column 351, where a dot must
        // not appear.
        state().map.width = 350;
        state().map.height = 260;
        set_zoom_bounds(c.centre_lat, c.centre_lon);
        draw({ c.record });
        EXPECT_EQ(getpixel(c.x, c.y), c.color);
        EXPECT_EQ(getcolor(), GREEN) << "the colour is set even when the dot is not put";
    }
}

TEST(CoastlineFileTest, AShortLastRecordIsIgnored)
{
    start_degree_screen();
    const std::string bytes
        = bytes_of({ { 1000, 0, 0 }, { 5, 0, degrees(10) }, { 5, 0, degrees(20) } });
    // 17 of the 18 bytes remain: two whole records and five bytes. The line to 10 E is drawn, the
    // one on to 20 E is not.
    const ActiveCoastline coast(bytes.substr(0, bytes.size() - 1));
    const long before = coastline_records_read();
    draw_coastlines();
    EXPECT_EQ(coastline_records_read() - before, 2);
    EXPECT_EQ(getpixel(230, 160), WHITE);
    EXPECT_EQ(getpixel(231, 160), BACKGROUND);
}

TEST(CoastlineFileTest, EveryCallDrawsTheWholeFileFromItsStart)
{
    start_degree_screen();
    std::vector<Record> records;
    // The points run from 0 to 599 minutes and start over, staying within 10 pixels, so no jump
    // lifts the pen. The codes alone start the polylines, one in each hundred records.
    for (int i = 0; i < 40000; ++i)
        records.push_back({ static_cast<std::int16_t>(i % 100 == 0 ? 1000 : 5), 0,
            static_cast<std::int16_t>(i % 600) });
    const ActiveCoastline coast(records);
    const long before = coastline_records_read();
    draw_coastlines();
    const std::vector<std::uint8_t> first = screen_pixels();
    start_degree_screen();
    // Set again so that the second call surely draws this file, whatever the fresh screen setup
    // did to the state.
    state().coastlines.active_coastline = coast.file();
    // From here a call that went on from the current position would read nothing.
    std::fseek(coast.file(), 0, SEEK_END);
    draw_coastlines();
    EXPECT_EQ(coastline_records_read() - before, 2 * 40000) << "more than one read chunk";
    EXPECT_TRUE(screen_pixels() == first);
}

TEST(CoastlineFileTest, TheColourCarriesOverFromTheLastCall)
{
    start_degree_screen();
    draw({ { 1000, 0, 0 }, { 4000, 0, degrees(5) } });
    ASSERT_EQ(getcolor(), RED);
    // The second file has no start code, so its line at 20 N, y = 160 - 20, can take its red from
    // the first call alone.
    draw({ { 5, degrees(20), 0 }, { 5, degrees(20), degrees(10) } });
    EXPECT_EQ(getpixel(225, 140), RED);
}

// The drawing steps one line or dot per record, without the shortcuts draw_coastlines takes for
// segments that stay on a pixel or step to a neighbour: the picture must be the same.
void draw_step_by_step(std::FILE* file)
{
    const MapWindow& map = state().map;
    std::rewind(file);
    bool first = true;
    float prev_lat = 0, prev_lon = 0, prev_x = 0, prev_y = 0;
    while (const auto r = read_coastline_record(file)) {
        const float lat = coastline_degrees(r->latitude_min);
        const float lon = coastline_degrees(r->longitude_min);
        // The difference is cast to double before it is scaled and the product goes back to float.
        // Moving the casts can round a point onto a neighbouring pixel and make the comparison
        // fail.
        const auto x = static_cast<float>(static_cast<double>(lon - map.west) * map.px_per_deg_lon);
        const auto y = static_cast<float>(
            map.height - static_cast<double>(lat - map.south) * map.px_per_deg_lat);
        // The first point becomes its own predecessor: its jump is 0, and no line comes from the
        // zeros the variables start with.
        if (first) {
            prev_lat = lat, prev_lon = lon, prev_x = x, prev_y = y;
            first = false;
        }
        const bool inside = map.south < lat && lat < map.north && map.west < lon && lon < map.east;
        const bool prev_inside = map.south <= prev_lat && prev_lat <= map.north
            && map.west <= prev_lon && prev_lon <= map.east;
        // The test in degrees is not enough: in a cut view a point inside the bounds can still lie
        // right of the window or above it.
        const bool here = x < map.width && y < map.height && y >= 0;
        const bool there = prev_x < map.width && prev_y < map.height && prev_y >= 0;
        if (inside && prev_inside) {
            if (std::fabs(std::trunc(prev_x - x)) > 180 || r->code > 7) {
                const int category = r->code / 1000;
                // A negative code gets here through a jump alone. -2000 / 1000 is -2, which would
                // index in front of the table, so it is drawn with colour 0.
                const int color = category >= 0 && category <= 7
                    ? state().colors.coast_color[static_cast<std::size_t>(category)]
                    : 0;
                setcolor(color);
                if (here)
                    putpixel(static_cast<int>(map.origin_x + x), static_cast<int>(map.origin_y + y),
                        color);
            } else if (here && there) {
                line(static_cast<int>(map.origin_x + prev_x),
                    static_cast<int>(map.origin_y + prev_y), static_cast<int>(map.origin_x + x),
                    static_cast<int>(map.origin_y + y));
            }
        }
        // Done for points outside the bounds too, so that the next segment starts at the record
        // before it and not at the last point drawn.
        prev_lat = lat, prev_lon = lon, prev_x = x, prev_y = y;
    }
}

TEST(CoastlineFileTest, TheShippedDataSetsDrawAsStepByStep)
{
    struct Case {
        const char* why;
        const char* file;
        GraphicsMode mode;
        bool zoom;
        double lat, lon;
    };
    const std::array<Case, 5> cases = { {
        { "coarse world at 640x480", "MWDB5.CCI", GraphicsMode::FULL, false, 0, 0 },
        { "detailed world at 640x350", "MWDB3.ALL", GraphicsMode::TWO_PAGE, false, 0, 0 },
        { "detailed zoom over western Europe", "MWDB3.ALL", GraphicsMode::FULL, true, 48, 5 },
        { "detailed zoom cut at 180 E", "MWDB3.ALL", GraphicsMode::FULL, true, 60, 175 },
        { "detailed zoom cut at the north pole", "MWDB3.ALL", GraphicsMode::FULL, true, 80, -40 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::FILE* file = open_shipped_coastline(c.file);
        // The skip leaves the whole test, so the remaining cases do not run either.
        if (!file)
            GTEST_SKIP() << c.file << " is missing from data/";
        start_tracking_screen(c.mode);
        state().colors.coast_color = { 0, 15, 2, 14, 4, 15, 1, 9 };
        if (c.zoom)
            set_zoom_bounds(c.lat, c.lon);
        setcolor(IN_FORCE);
        state().coastlines.active_coastline = file;
        draw_coastlines();
        const std::vector<std::uint8_t> drawn = screen_pixels();
        const int color_after = getcolor();
        // The second picture starts empty and with the same colour as the first; otherwise pixels
        // left by the first would hide lines the second lacks.
        cleardevice();
        setcolor(IN_FORCE);
        draw_step_by_step(file);
        std::fclose(file);
        state().coastlines.active_coastline = nullptr;
        EXPECT_EQ(getcolor(), color_after);
        const std::vector<std::uint8_t> stepped = screen_pixels();
        // Counting the pixels tells on failure how far the pictures differ.
        int differing = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            differing += drawn[i] != stepped[i];
        EXPECT_EQ(differing, 0);
        // Two empty pictures would also be equal, so a minimum of white is asked for.
        EXPECT_GT(
            std::count_if(drawn.begin(), drawn.end(), [](std::uint8_t p) { return p == WHITE; }),
            1000)
            << "the coastlines are on the screen";
    }
}

TEST(CoastlineFileTest, AnEmptyHandleDrawsNothing)
{
    start_degree_screen();
    state().coastlines.active_coastline = nullptr;
    const std::vector<std::uint8_t> before = screen_pixels();
    const long records_before = coastline_records_read();
    draw_coastlines();
    EXPECT_TRUE(screen_pixels() == before);
    EXPECT_EQ(coastline_records_read(), records_before);
    EXPECT_EQ(getcolor(), IN_FORCE);
}

} // namespace
