#include "globe/globe_drawing.h"

#include "globe/globe_projection.h"
#include "map/coastline_file.h"
#include "platform/graphics/graphics.h"
#include "screen/data_panel.h"
#include "state/shared_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr int RIM_COLOR = YELLOW;
constexpr int DISK_COLOR = BLUE;
constexpr int GRID_SHOWN_COLOR = YELLOW;
constexpr int GRID_HIDDEN_COLOR = BLACK;
constexpr int GRID_STEP_DEG = 15;
constexpr int GRID_DOT_STEP_DEG = 3;
constexpr int PARALLEL_LAST = 5; // parallels -75 .. 75 degrees
constexpr int PARALLEL_DOTS = 121; // 0 .. 360 degrees of longitude, both ends
constexpr int MERIDIAN_COUNT = 24;
constexpr int MERIDIAN_DOT_LAST = 29; // -87 .. 87 degrees of latitude

constexpr std::int16_t LAST_CONTINUATION_CODE = 7;
constexpr std::int16_t CODES_PER_CATEGORY = 1000;
constexpr int SEGMENT_START_COLOR = YELLOW;
// The globe's own line colours by category 0 to 7; any other category is white.
constexpr std::array<int, 8> GLOBE_COAST_COLOR
    = { WHITE, WHITE, RED, CYAN, YELLOW, WHITE, BLUE, LIGHTBLUE };
constexpr int OTHER_CATEGORY_COLOR = WHITE;

constexpr int PREVIEW_SHOWN_COLOR = LIGHTGREEN;
constexpr int PREVIEW_HIDDEN_COLOR = DARKGRAY;

constexpr int MARKER_COLOR = YELLOW;
constexpr int MARKER_RADIUS_PX = 8;
constexpr int MARKER_NUMBER_SIZE = 5;
constexpr int TEXT_SIZE_LEFT = 4;

void put_grid_dot(int lat_deg, int lon_deg)
{
    const GlobePoint p
        = project_to_globe(static_cast<float>(static_cast<std::int16_t>(lat_deg)) * GLOBE_DEG,
            static_cast<float>(static_cast<std::int16_t>(lon_deg)) * GLOBE_DEG);
    putpixel(globe_pixel(p.x), globe_pixel(p.y), p.visible ? GRID_SHOWN_COLOR : GRID_HIDDEN_COLOR);
}

int coast_color_of(std::int16_t code)
{
    const int category = code / CODES_PER_CATEGORY;
    if (category < 1 || category >= static_cast<int>(GLOBE_COAST_COLOR.size()))
        return OTHER_CATEGORY_COLOR;
    return GLOBE_COAST_COLOR[static_cast<std::size_t>(category)];
}

// Sines and cosines of whole minutes of arc as the records hold them, each computed exactly as
// the single-precision angle would be: a world data set repeats the same few thousand values
// hundreds of thousands of times.
constexpr int TABLE_LAST_MIN = 180 * platform::ARCMINUTES_PER_DEGREE;

struct SineCosine {
    float sine;
    float cosine;
};

// Both values of a minute side by side: one cache line holds eight minutes of both.
const std::vector<SineCosine>& minute_trig()
{
    static const std::vector<SineCosine> table = [] {
        std::vector<SineCosine> t(2 * TABLE_LAST_MIN + 1);
        for (int m = -TABLE_LAST_MIN; m <= TABLE_LAST_MIN; ++m) {
            const float angle = static_cast<float>(m) * GLOBE_ARCMIN;
            t[static_cast<std::size_t>(m + TABLE_LAST_MIN)] = { std::sin(angle), std::cos(angle) };
        }
        return t;
    }();
    return table;
}

SineCosine trig_of_minutes(const std::vector<SineCosine>& table, std::int16_t minutes)
{
    if (minutes < -TABLE_LAST_MIN || minutes > TABLE_LAST_MIN) {
        const float angle = static_cast<float>(minutes) * GLOBE_ARCMIN;
        return { std::sin(angle), std::cos(angle) };
    }
    return table[static_cast<std::size_t>(minutes + TABLE_LAST_MIN)];
}

struct Pixel {
    int x = 0;
    int y = 0;
};

// A point of the track or marker in degrees: its projection.
GlobePoint project_degrees(double lat_deg, double lon_deg)
{
    return project_to_globe(static_cast<float>(lat_deg * static_cast<double>(GLOBE_DEG)),
        static_cast<float>(lon_deg * static_cast<double>(GLOBE_DEG)));
}

// The coastline pass's drawing, record after record: where the pen is, and in which colour.
class GlobeCoastDrawing {
public:
    GlobeCoastDrawing()
        : view_(globe_view())
        , table_(minute_trig())
        , reach_squared_(horizon_reach_squared(view_.horizon_distance))
        , color_(getcolor())
    {
    }

    void draw(const CoastlineRecord& record)
    {
        const SineCosine lat = trig_of_minutes(table_, record.latitude_min);
        const SineCosine lon = trig_of_minutes(table_, record.longitude_min);
        const GlobeOffset offset
            = offset_from_viewpoint(view_, lat.sine, lat.cosine, lon.sine, lon.cosine);
        const bool visible = squared_length(offset) <= reach_squared_;
        const bool segment_start = record.code > LAST_CONTINUATION_CODE;
        // A hidden continuation leaves nothing behind; most of a world data set is hidden.
        if (!visible && !segment_start)
            return;
        const GlobePoint p = place_on_globe(view_, offset, visible);
        const Pixel at { globe_pixel(p.x), globe_pixel(p.y) };
        // A hidden start still moves the point the next visible continuation is joined to.
        if (segment_start) {
            prev_ = at;
            prev_in_color_ = false;
        }
        if (!visible)
            return;
        if (segment_start || started_ < 1) {
            color_ = coast_color_of(record.code);
            setcolor(color_);
            putpixel(at.x, at.y, SEGMENT_START_COLOR);
            prev_in_color_ = false;
            ++started_;
        } else if (std::abs(at.x - prev_.x) <= 1 && std::abs(at.y - prev_.y) <= 1) {
            // A step to the same pixel or a neighbour is its two ends, as line() draws it,
            // without the cost of a line: most records of a detailed set are such steps. The
            // first end is already in the colour unless a segment started there.
            if (!prev_in_color_)
                putpixel(prev_.x, prev_.y, color_);
            putpixel(at.x, at.y, color_);
            prev_in_color_ = true;
        } else {
            line(prev_.x, prev_.y, at.x, at.y);
            prev_in_color_ = true;
        }
        prev_ = at;
    }

private:
    const GlobeView& view_;
    const std::vector<SineCosine>& table_;
    const float reach_squared_;
    int started_ = 0;
    Pixel prev_;
    bool prev_in_color_ = false; // prev_'s pixel drawn in color_ by the step that ended there
    int color_;
};

} // namespace

GlobeKey draw_globe_grid()
{
    const GlobeView& view = globe_view();
    setcolor(RIM_COLOR);
    circle(view.centre_x, view.centre_y, static_cast<int>(view.disk_radius_px));
    setfillstyle(SOLID_FILL, DISK_COLOR);
    floodfill(view.centre_x, view.centre_y, RIM_COLOR);
    draw_satellite_list();
    if (const auto key = poll_globe_key())
        return *key;
    for (int i = -PARALLEL_LAST; i <= PARALLEL_LAST; ++i)
        for (int j = 0; j < PARALLEL_DOTS; ++j)
            put_grid_dot(GRID_STEP_DEG * i, GRID_DOT_STEP_DEG * j);
    if (const auto key = poll_globe_key())
        return *key;
    for (int i = 0; i < MERIDIAN_COUNT; ++i) {
        if (const auto key = poll_globe_key())
            return *key;
        for (int j = -MERIDIAN_DOT_LAST; j <= MERIDIAN_DOT_LAST; ++j)
            put_grid_dot(GRID_DOT_STEP_DEG * j, GRID_STEP_DEG * i);
    }
    return read_globe_key();
}

GlobeKey draw_globe_coastlines()
{
    std::FILE* file = state().coastlines.active_coastline;
    // A data set that failed to open draws no coastlines.
    if (file == nullptr)
        return GLOBE_KEY_NONE;
    GlobeCoastDrawing drawing;
    CoastlineReader reader(file);
    for (auto chunk = reader.next_chunk(); !chunk.empty(); chunk = reader.next_chunk()) {
        for (std::size_t from = 0; from < chunk.size(); from += COASTLINE_RECORD_BYTES) {
            if (const auto key = poll_globe_key())
                return *key;
            drawing.draw(decode_coastline_record(&chunk[from]));
        }
    }
    return GLOBE_KEY_NONE;
}

bool preview_is_of_current()
{
    const SharedState& s = state();
    return s.preview_track.preview_satellite == s.satellites.current;
}

void draw_globe_preview()
{
    PreviewTrack& track = state().preview_track;
    setcolor(PREVIEW_SHOWN_COLOR);
    if (track.step_count > GLOBE_PREVIEW_LIMIT)
        track.step_count = GLOBE_PREVIEW_LIMIT;
    const int last = std::min<int>(track.step_count, PREVIEW_CAPACITY - 1);
    GlobePoint prev;
    for (int i = 1; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const GlobePoint p
            = project_to_globe(track.point_lat[k] * GLOBE_DEG, track.point_lon[k] * GLOBE_DEG);
        if (i == 1)
            prev = p;
        setcolor(p.visible ? PREVIEW_SHOWN_COLOR : PREVIEW_HIDDEN_COLOR);
        line(globe_pixel(prev.x), globe_pixel(prev.y), globe_pixel(p.x), globe_pixel(p.y));
        prev = p;
    }
}

void draw_globe_marker()
{
    const SharedState& s = state();
    const auto current = static_cast<std::size_t>(s.satellites.current);
    // The look angles hold another satellite's point when the model refused this one.
    const GlobePoint p = s.satellites.fix[current].refused
        ? project_degrees(static_cast<double>(s.satellites.view[current].lat),
            static_cast<double>(s.satellites.view[current].lon))
        : project_degrees(s.look_angles.latitude, s.look_angles.longitude);
    const int x = globe_pixel(p.x);
    const int y = globe_pixel(p.y);
    setcolor(MARKER_COLOR);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    putpixel(x, y, MARKER_COLOR);
    circle(x, y, MARKER_RADIUS_PX);
    settextstyle(SMALL_FONT, HORIZ_DIR, MARKER_NUMBER_SIZE);
    std::array<char, 8> number {};
    std::snprintf(number.data(), number.size(), "%2d", s.satellites.current);
    outtextxy(x, y, number.data());
    settextjustify(LEFT_TEXT, TOP_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, TEXT_SIZE_LEFT);
}
