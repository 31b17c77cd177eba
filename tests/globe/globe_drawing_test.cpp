// The drawing passes of one globe frame on small hand-made inputs: the grid at the horizon, the
// coastline rules, the preview track and the marker.

#include "globe/globe_drawing.h"
#include "globe_fixture.h"
#include "map/coastline_file.h"
#include "map/coastline_test_file.h"
#include "platform/graphics/colors.h"
#include "state/shared_state.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Minutes of arc.
constexpr std::int16_t DEG = 60;

// An open coastline file with the records (and extra bytes after them), made the active one.
class ActiveCoastline {
public:
    explicit ActiveCoastline(const std::vector<CoastlineRecord>& records, std::string tail = {})
        : file_(std::tmpfile())
    {
        const std::string bytes = coastline_file_bytes(records) + tail;
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        state().coastlines.active_coastline = file_;
    }
    ~ActiveCoastline()
    {
        state().coastlines.active_coastline = nullptr;
        std::fclose(file_);
    }
    ActiveCoastline(const ActiveCoastline&) = delete;
    ActiveCoastline& operator=(const ActiveCoastline&) = delete;

private:
    std::FILE* file_;
};

GlobePoint at_minutes(std::int16_t lat_min, std::int16_t lon_min)
{
    return project_to_globe(
        static_cast<float>(lat_min) * GLOBE_ARCMIN, static_cast<float>(lon_min) * GLOBE_ARCMIN);
}

int colour_between(const GlobePoint& a, const GlobePoint& b)
{
    const int x = (globe_pixel(a.x) + globe_pixel(b.x)) / 2;
    const int y = (globe_pixel(a.y) + globe_pixel(b.y)) / 2;
    return getpixel(x, y);
}

// The view around (0, 0): 30 degrees west and east on the equator are visible, (30 N, 150 E)
// on the far side projects well inside the disk, up and right of the centre.
const CoastlineRecord WEST_30 { 0, 0, -30 * DEG };
const CoastlineRecord EAST_30 { 0, 0, 30 * DEG };
const CoastlineRecord FAR_SIDE { 0, 30 * DEG, 150 * DEG };

CoastlineRecord with_code(CoastlineRecord r, std::int16_t code)
{
    r.code = code;
    return r;
}

// A point's distance from the viewpoint as the projection computes it.
float distance_from_viewpoint(float lat_rad, float lon_rad)
{
    const GlobeOffset o = offset_from_viewpoint(
        globe_view(), std::sin(lat_rad), std::cos(lat_rad), std::sin(lon_rad), std::cos(lon_rad));
    return std::sqrt(squared_length(o));
}

struct HorizonCase {
    const char* why;
    float horizon;
    int colour;
};

// The horizon put at exactly a point's distance, drawing it in a colour, then one step of a
// float nearer, hiding it.
std::array<HorizonCase, 2> horizon_cases(float distance, int colour)
{
    return { {
        { "at the horizon: visible", distance, colour },
        { "just beyond it: hidden", std::nextafter(distance, 0.0F), BLACK },
    } };
}

TEST(GlobeGrid, AGridPointAtExactlyTheHorizonDistanceIsDrawnYellow)
{
    // (30 N, 45 E) seen from above (10 N, 20 E).
    start_globe(10.0F, 20.0F);
    const float lat = static_cast<float>(std::int16_t { 30 }) * GLOBE_DEG;
    const float lon = static_cast<float>(std::int16_t { 45 }) * GLOBE_DEG;
    for (const HorizonCase& c : horizon_cases(distance_from_viewpoint(lat, lon), YELLOW)) {
        SCOPED_TRACE(c.why);
        start_globe(10.0F, 20.0F);
        globe_view().horizon_distance = c.horizon;
        EXPECT_EQ(draw_globe_grid(), GLOBE_KEY_NONE);
        EXPECT_EQ(colour_at(project_to_globe(lat, lon)), c.colour);
    }
}

// Whether the colour is within one pixel of (x, y).
bool colour_near(int x, int y, int colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (getpixel(x + dx, y + dy) == colour)
                return true;
    return false;
}

TEST(GlobeGrid, TheDiskIsBlueInsideAYellowRimAndTheGridDotsItsVisibleSide)
{
    start_globe(10.0F, 20.0F);
    EXPECT_EQ(draw_globe_grid(), GLOBE_KEY_NONE);
    // The rim: trunc(159.5) = 159 pixels left and right of the centre, 116 above and below
    // (hidden grid dots near the limb may cover a pixel of it here and there).
    EXPECT_TRUE(colour_near(244, 174 - 116, YELLOW));
    EXPECT_GT(pixels_of_color(234, 174 + 116, 254, 174 + 116, YELLOW), 0);
    EXPECT_TRUE(colour_near(244 + 159, 174, YELLOW));
    EXPECT_TRUE(colour_near(244 - 159, 174, YELLOW));
    EXPECT_EQ(getpixel(244, 174 - 119), BLACK) << "outside the rim";
    EXPECT_EQ(getpixel(244 - 162, 174), BLACK) << "outside the rim";
    EXPECT_EQ(getpixel(244 + 5, 174 + 7), BLUE);
    // Visible grid points are yellow: 30 N at 45 E is one.
    EXPECT_EQ(colour_at(project_degrees_for_test(30.0F, 45.0F)), YELLOW);
    // Hidden points inside the disk show as black dots on the blue.
    EXPECT_GT(pixels_of_color(244 - 100, 174 - 80, 244 + 100, 174 + 80, BLACK), 50);
}

TEST(GlobeCoastlines, TheSegmentRules)
{
    struct Case {
        const char* why;
        std::vector<CoastlineRecord> records;
        GlobePoint from; // the line expected, by its middle pixel
        GlobePoint to;
        int line_colour;
        GlobePoint untouched; // a point no line may reach
    };
    start_globe(0.0F, 0.0F);
    const GlobePoint west = at_minutes(WEST_30.latitude_min, WEST_30.longitude_min);
    const GlobePoint east = at_minutes(EAST_30.latitude_min, EAST_30.longitude_min);
    const GlobePoint far = at_minutes(FAR_SIDE.latitude_min, FAR_SIDE.longitude_min);
    const GlobePoint north = at_minutes(60 * DEG, 0);
    const std::vector<Case> cases {
        { "a continuation after a hidden one joins the last visible point",
            { with_code(WEST_30, 1000), with_code(FAR_SIDE, 1), with_code(EAST_30, 1) }, west, east,
            WHITE, far },
        { "a continuation after a hidden start joins the start's position, in the colour "
          "in force",
            { with_code(WEST_30, 2000), with_code(FAR_SIDE, 3000), with_code(EAST_30, 1) }, far,
            east, RED, north },
        { "the first visible point starts a segment even as a continuation, in white",
            { with_code(WEST_30, 3), with_code(EAST_30, 1) }, west, east, WHITE, north },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_globe(0.0F, 0.0F);
        setcolor(MAGENTA);
        const ActiveCoastline coast(c.records);
        EXPECT_EQ(draw_globe_coastlines(), GLOBE_KEY_NONE);
        EXPECT_EQ(colour_between(c.from, c.to), c.line_colour);
        EXPECT_EQ(colour_at(c.to), c.line_colour);
        EXPECT_EQ(colour_at(c.untouched), BLACK);
    }
    // Every visible start is a yellow pixel, and nothing is drawn where a hidden point lies.
    start_globe(0.0F, 0.0F);
    const ActiveCoastline coast({ with_code(WEST_30, 4000), with_code(FAR_SIDE, 5000) });
    draw_globe_coastlines();
    EXPECT_EQ(colour_at(west), YELLOW);
    EXPECT_EQ(colour_at(far), BLACK);
}

TEST(GlobeCoastlines, TheGlobesOwnColoursByCategory)
{
    struct Case {
        const char* why;
        std::int16_t code;
        int colour;
    };
    constexpr std::array<Case, 10> cases { {
        { "category 1", 1000, WHITE },
        { "category 2: red, green on the flat map", 2001, RED },
        { "category 3: cyan, yellow on the flat map", 3999, CYAN },
        { "category 4: yellow, red on the flat map", 4000, YELLOW },
        { "category 5", 5000, WHITE },
        { "category 6", 6000, BLUE },
        { "category 7", 7000, LIGHTBLUE },
        { "category 8 is not in the table", 8000, WHITE },
        { "a code of 8 starts a segment of category 0", 8, WHITE },
        { "a negative code is a continuation, here the pass's first point", -2000, WHITE },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_globe(0.0F, 0.0F);
        const ActiveCoastline coast({ with_code(WEST_30, c.code), with_code(EAST_30, 1) });
        draw_globe_coastlines();
        const GlobePoint west = at_minutes(WEST_30.latitude_min, WEST_30.longitude_min);
        const GlobePoint east = at_minutes(EAST_30.latitude_min, EAST_30.longitude_min);
        EXPECT_EQ(colour_between(west, east), c.colour);
    }
}

TEST(GlobeCoastlines, Category6DoesNotShowOnTheBlueDisk)
{
    start_globe(0.0F, 0.0F);
    draw_globe_grid();
    const ActiveCoastline coast({ with_code(WEST_30, 6000), with_code(EAST_30, 1) });
    draw_globe_coastlines();
    const int west_x = globe_pixel(at_minutes(WEST_30.latitude_min, WEST_30.longitude_min).x);
    const int east_x = globe_pixel(at_minutes(EAST_30.latitude_min, EAST_30.longitude_min).x);
    for (int x = west_x; x <= east_x; ++x)
        EXPECT_EQ(getpixel(x, 174), BLUE) << x;
}

TEST(GlobeCoastlines, AShortLastRecordEndsThePassLikeTheEndOfTheFile)
{
    const std::vector<CoastlineRecord> records { with_code(WEST_30, 1000), with_code(EAST_30, 1) };
    start_globe(0.0F, 0.0F);
    {
        const ActiveCoastline coast(records);
        draw_globe_coastlines();
    }
    const std::vector<std::uint8_t> whole = screen_pixels();
    start_globe(0.0F, 0.0F);
    const long read_before = coastline_records_read();
    // Five bytes of a record that would draw a line far north.
    const CoastlineRecord cut { 1, 60 * DEG, 0 };
    const ActiveCoastline coast(records, coastline_file_bytes(std::vector { cut }).substr(0, 5));
    EXPECT_EQ(draw_globe_coastlines(), GLOBE_KEY_NONE);
    EXPECT_EQ(coastline_records_read() - read_before, 2);
    EXPECT_EQ(screen_pixels(), whole);
}

TEST(GlobeCoastlines, WithoutAFileNothingIsDrawnAndNothingRead)
{
    start_globe(0.0F, 0.0F);
    state().coastlines.active_coastline = nullptr;
    const std::vector<std::uint8_t> before = screen_pixels();
    const long read_before = coastline_records_read();
    EXPECT_EQ(draw_globe_coastlines(), GLOBE_KEY_NONE);
    EXPECT_EQ(coastline_records_read(), read_before);
    EXPECT_EQ(screen_pixels(), before);
}

// The coastline pass written out record by record: each point projected from its own sines and
// cosines and every continuation drawn as a line.
void draw_globe_coastlines_step_by_step(std::FILE* file)
{
    constexpr std::array<int, 8> colours { WHITE, WHITE, RED, CYAN, YELLOW, WHITE, BLUE,
        LIGHTBLUE };
    std::rewind(file);
    int started = 0;
    int prev_x = 0, prev_y = 0;
    while (const auto record = read_coastline_record(file)) {
        const GlobePoint p = at_minutes(record->latitude_min, record->longitude_min);
        const int x = globe_pixel(p.x), y = globe_pixel(p.y);
        const bool start = record->code > 7;
        if (start)
            prev_x = x, prev_y = y;
        if (!p.visible)
            continue;
        if (start || started < 1) {
            const int category = record->code / 1000;
            setcolor(category >= 1 && category <= 7 ? colours[static_cast<std::size_t>(category)]
                                                    : WHITE);
            putpixel(x, y, YELLOW);
            ++started;
        } else {
            line(prev_x, prev_y, x, y);
        }
        prev_x = x, prev_y = y;
    }
}

TEST(GlobeCoastlines, TheShippedDataSetsDrawAsStepByStep)
{
    struct Case {
        const char* why;
        const char* file;
        float lat, lon;
    };
    const std::array<Case, 4> cases { {
        { "coarse world over the Atlantic", "MWDB5.CCI", 6.68F, -30.53F },
        { "detailed world over Europe", "MWDB3.ALL", 48.0F, 5.0F },
        { "detailed world over the date line", "MWDB3.ALL", -20.0F, 179.5F },
        { "detailed world over the north pole", "MWDB3.ALL", 89.0F, -40.0F },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::FILE* file = open_shipped_coastline(c.file);
        if (!file)
            GTEST_SKIP() << c.file << " is missing from data/";
        start_globe(c.lat, c.lon);
        draw_globe_grid();
        const std::vector<std::uint8_t> grid = screen_pixels();
        state().coastlines.active_coastline = file;
        EXPECT_EQ(draw_globe_coastlines(), GLOBE_KEY_NONE);
        state().coastlines.active_coastline = nullptr;
        const std::vector<std::uint8_t> drawn = screen_pixels();
        start_globe(c.lat, c.lon);
        draw_globe_grid();
        draw_globe_coastlines_step_by_step(file);
        std::fclose(file);
        const std::vector<std::uint8_t> stepped = screen_pixels();
        int differing = 0, coast = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            differing += drawn[i] != stepped[i];
            coast += drawn[i] != grid[i];
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(coast, 1000) << "the coastlines are on the globe";
    }
}

TEST(GlobeCoastlines, APointAtExactlyTheHorizonDistanceStartsItsSegment)
{
    // The start (30 N, 45 E) seen from above (10 N, 20 E).
    start_globe(10.0F, 20.0F);
    const CoastlineRecord start { 1000, 30 * DEG, 45 * DEG };
    const float distance
        = distance_from_viewpoint(static_cast<float>(start.latitude_min) * GLOBE_ARCMIN,
            static_cast<float>(start.longitude_min) * GLOBE_ARCMIN);
    for (const HorizonCase& c : horizon_cases(distance, YELLOW)) {
        SCOPED_TRACE(c.why);
        start_globe(10.0F, 20.0F);
        globe_view().horizon_distance = c.horizon;
        const ActiveCoastline coast({ start });
        EXPECT_EQ(draw_globe_coastlines(), GLOBE_KEY_NONE);
        EXPECT_EQ(colour_at(at_minutes(start.latitude_min, start.longitude_min)), c.colour);
    }
}

TEST(GlobePreview, OnlyTheFirst500PointsOfALongerRunAreDrawnAndTheCountStaysCut)
{
    start_globe(0.0F, 0.0F);
    PreviewTrack& track = state().preview_track;
    track = PreviewTrack {};
    auto put = [&](int first, int last, float lat, float lon) {
        for (int i = first; i <= last; ++i) {
            track.point_lat[static_cast<std::size_t>(i)] = lat;
            track.point_lon[static_cast<std::size_t>(i)] = lon;
        }
    };
    put(1, 1, 0.0F, -30.0F);
    put(2, 2, 0.0F, 30.0F);
    put(3, 500, 30.0F, 150.0F); // hidden
    put(501, 700, -40.0F, 0.0F); // visible, but past the limit
    track.step_count = 700;
    track.preview_satellite = 3;
    state().satellites.current = 3;
    EXPECT_TRUE(preview_is_of_current());
    draw_globe_preview();
    EXPECT_EQ(track.step_count, GLOBE_PREVIEW_LIMIT);
    const GlobePoint west = project_degrees_for_test(0.0F, -30.0F);
    const GlobePoint east = project_degrees_for_test(0.0F, 30.0F);
    const GlobePoint far = project_degrees_for_test(30.0F, 150.0F);
    EXPECT_EQ(colour_between(west, east), LIGHTGREEN) << "a visible end: green";
    EXPECT_EQ(colour_between(east, far), DARKGRAY) << "a hidden end: dark grey";
    EXPECT_EQ(colour_at(project_degrees_for_test(-40.0F, 0.0F)), BLACK) << "point 501 and on";
    EXPECT_EQ(colour_between(far, project_degrees_for_test(-40.0F, 0.0F)), BLACK);

    state().satellites.current = 4;
    EXPECT_FALSE(preview_is_of_current()) << "another satellite's run is not shown";
}

TEST(GlobeMarker, AtTheLatestPositionOrARefusedSatellitesOwnLastOne)
{
    struct Case {
        const char* why;
        bool refused;
        float expected_lat_deg;
        float expected_lon_deg;
    };
    constexpr std::array<Case, 2> cases { {
        { "computed: the look angles' point", false, -20.0F, 35.0F },
        { "refused: its own last position, not the look angles' point", true, 25.0F, -40.0F },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        start_globe(0.0F, 0.0F);
        SharedState& s = state();
        s.satellites.count = 3;
        s.satellites.current = 2;
        s.look_angles.latitude = -20.0;
        s.look_angles.longitude = 35.0;
        s.satellites.fix[2].refused = c.refused;
        s.satellites.view[2].lat = 25.0F;
        s.satellites.view[2].lon = -40.0F;
        draw_globe_marker();
        const GlobePoint p = project_degrees_for_test(c.expected_lat_deg, c.expected_lon_deg);
        EXPECT_EQ(colour_at(p), YELLOW);
        EXPECT_EQ(getpixel(globe_pixel(p.x) + 8, globe_pixel(p.y)), YELLOW) << "the circle";
        const GlobePoint other
            = project_degrees_for_test(c.refused ? -20.0F : 25.0F, c.refused ? 35.0F : -40.0F);
        EXPECT_EQ(getpixel(globe_pixel(other.x) + 8, globe_pixel(other.y)), BLACK);
    }
}

} // namespace
