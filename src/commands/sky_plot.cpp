#include "commands/sky_plot.h"

#include "commands/time_text.h"
#include "platform/base/formatted_text.h"
#include "platform/base/units.h"
#include "platform/graphics/graphics.h"
#include "platform/input/clock.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double RIGHT_ANGLE_DEG = 90.0;
using platform::RAD_PER_DEG;
using platform::SECONDS_PER_MINUTE;
constexpr std::size_t HOURS_MINUTES_CHARS = 5; // hh:mm
constexpr std::size_t DATE_CHARS = 10; // yyyy-mm-dd

// Colours, as the tracking screen uses them: the frame's light blue band on blue, the
// graticule's grey dots and yellow labels, the legend's light red and light cyan.
constexpr int FRAME_COLOR = LIGHTBLUE;
constexpr int FRAME_FILL_COLOR = BLUE;
constexpr int RING_DOT_COLOR = LIGHTGRAY;
constexpr int LABEL_COLOR = YELLOW;
constexpr int KEY_COLOR = LIGHTRED;
constexpr int TEXT_COLOR = LIGHTCYAN;
constexpr int TRACK_COLOR = LIGHTCYAN;
constexpr int TICK_COLOR = WHITE;
constexpr int TICK_LABEL_COLOR = LIGHTGRAY;
constexpr int AOS_COLOR = LIGHTGREEN;
constexpr int LOS_COLOR = LIGHTRED;
constexpr int MAX_COLOR = YELLOW;

// The horizon is a band FRAME_BAND_PX wide outside the horizon circle, like the map's frame.
constexpr int FRAME_BAND_PX = 8;
constexpr std::array<double, 2> RING_ELEVATIONS_DEG { 30.0, 60.0 };
constexpr double RING_DOT_EVERY_DEG = 3.0; // azimuth between the rings' dots
constexpr double CROSS_DOT_EVERY_DEG = 5.0; // elevation between the dots of the N-S, E-W lines
constexpr int RING_LABEL_DX = 3; // ring labels stand just east of the north line
constexpr int CARDINAL_GAP_PX = 18; // from the band's outer edge to a letter's centre
constexpr int CARDINAL_SIZE = 6;
constexpr int LABEL_SIZE = 4;
constexpr int TEXT_SIZE = 5;

// The title bar spans the top rows as the menu bar does; the info line is under it, the
// station line at the bottom.
constexpr int BAR_LEFT = 1;
constexpr int BAR_TOP = 1;
constexpr int BAR_RIGHT = 639;
constexpr int BAR_BOTTOM = 20;
constexpr int BAR_TEXT_X = 6;
constexpr int BAR_TEXT_Y = 5;
constexpr int INFO_Y = 30;
constexpr int STATION_Y = 465;
constexpr int TEXT_X = 6;

constexpr int MARKER_RADIUS_PX = 4;
constexpr int MARKER_LABEL_DX = 8;
constexpr int TICK_HALF_LENGTH_PX = 4;
// A tick's label stands this far from the track, across it on its eastern side, where it
// keeps LABEL_GAP_PX from every other label and marker.
constexpr int TICK_LABEL_DISTANCE_PX = 9;
constexpr int LABEL_GAP_PX = 2;

constexpr std::array<int, 16> TICK_MINUTES { 1, 2, 5, 10, 15, 30, 60, 120, 180, 360, 720, 1440,
    2880, 10080, 20160, 40320 };

struct Cardinal {
    double azimuth_deg;
    const char* letter;
};
constexpr std::array<Cardinal, 4> CARDINALS { {
    { 0.0, "N" },
    { 90.0, "E" },
    { 180.0, "S" },
    { 270.0, "W" },
} };

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

double radius_px(double elevation_deg)
{
    return HORIZON_RADIUS_PX * (RIGHT_ANGLE_DEG - elevation_deg) / RIGHT_ANGLE_DEG;
}

// The point at the azimuth, the radius from the plot's centre (north up, east to the right).
SkyPoint point_at_radius(double azimuth_deg, double radius)
{
    const double az = azimuth_deg * RAD_PER_DEG;
    return { rounded(SKY_CENTRE_X + radius * std::sin(az)),
        rounded(SKY_CENTRE_Y - radius * std::cos(az)) };
}

void write_text(int x, int y, int color, int size, const std::string& text)
{
    setcolor(color);
    settextstyle(SMALL_FONT, HORIZ_DIR, size);
    outtextxy(x, y, text.c_str());
}

// A screen rectangle that a label or marker takes, corners included.
struct Taken {
    int left, top, right, bottom;
};

bool overlaps(const Taken& a, const Taken& b)
{
    return a.left <= b.right + LABEL_GAP_PX && b.left <= a.right + LABEL_GAP_PX
        && a.top <= b.bottom + LABEL_GAP_PX && b.top <= a.bottom + LABEL_GAP_PX;
}

bool is_free(const std::vector<Taken>& taken, const Taken& box)
{
    for (const Taken& t : taken)
        if (overlaps(t, box))
            return false;
    return true;
}

Taken box_around(SkyPoint p, int half_size)
{
    return { p.x - half_size, p.y - half_size, p.x + half_size, p.y + half_size };
}

void draw_horizon_and_rings(std::vector<Taken>& taken)
{
    setcolor(FRAME_COLOR);
    circle(SKY_CENTRE_X, SKY_CENTRE_Y, HORIZON_RADIUS_PX);
    circle(SKY_CENTRE_X, SKY_CENTRE_Y, HORIZON_RADIUS_PX + FRAME_BAND_PX);
    setfillstyle(SOLID_FILL, FRAME_FILL_COLOR);
    floodfill(SKY_CENTRE_X, SKY_CENTRE_Y - HORIZON_RADIUS_PX - FRAME_BAND_PX / 2, FRAME_COLOR);

    for (const double ring : RING_ELEVATIONS_DEG)
        for (double az = 0.0; az < platform::DEGREES_PER_REVOLUTION; az += RING_DOT_EVERY_DEG) {
            const SkyPoint p = sky_point(az, ring);
            putpixel(p.x, p.y, RING_DOT_COLOR);
        }
    for (const Cardinal& c : CARDINALS)
        for (double e = CROSS_DOT_EVERY_DEG; e < RIGHT_ANGLE_DEG; e += CROSS_DOT_EVERY_DEG) {
            const SkyPoint p = sky_point(c.azimuth_deg, e);
            putpixel(p.x, p.y, RING_DOT_COLOR);
        }
    putpixel(SKY_CENTRE_X, SKY_CENTRE_Y, RING_DOT_COLOR);

    settextjustify(LEFT_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, LABEL_SIZE);
    for (const double ring : RING_ELEVATIONS_DEG) {
        const SkyPoint p = sky_point(0.0, ring);
        const std::string text = platform::formatted_text("%.0f", ring);
        write_text(p.x + RING_LABEL_DX, p.y, LABEL_COLOR, LABEL_SIZE, text);
        const int half_height = textheight(text.c_str()) / 2;
        taken.push_back({ p.x + RING_LABEL_DX, p.y - half_height,
            p.x + RING_LABEL_DX + textwidth(text.c_str()), p.y + half_height });
    }
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    const double letter_radius = HORIZON_RADIUS_PX + FRAME_BAND_PX + CARDINAL_GAP_PX;
    for (const Cardinal& c : CARDINALS) {
        const SkyPoint p = point_at_radius(c.azimuth_deg, letter_radius);
        write_text(p.x, p.y, LABEL_COLOR, CARDINAL_SIZE, c.letter);
        taken.push_back(box_around(p, textheight(c.letter) / 2 + 1));
    }
}

SkyPoint point_of(const PassPoint& point)
{
    return sky_point(point.angles.azimuth, point.angles.elevation);
}

void draw_track(const std::vector<PassPoint>& track)
{
    setcolor(TRACK_COLOR);
    for (std::size_t i = 1; i < track.size(); ++i) {
        const SkyPoint a = point_of(track[i - 1]);
        const SkyPoint b = point_of(track[i]);
        line(a.x, a.y, b.x, b.y);
    }
    if (track.size() == 1) {
        const SkyPoint p = point_of(track.front());
        putpixel(p.x, p.y, TRACK_COLOR);
    }
}

// The track point nearest in time (the track is in time order).
std::size_t nearest_point(const std::vector<PassPoint>& track, std::int64_t time_s)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < track.size(); ++i)
        if (std::llabs(track[i].time_s - time_s) < std::llabs(track[best].time_s - time_s))
            best = i;
    return best;
}

// A short stroke across the track at each tick, its direction from the track points on either
// side; a tick's time of day beside it where there is room.
void draw_ticks(const SkyPlot& plot, std::vector<Taken>& taken)
{
    const std::vector<PassPoint>& track = plot.track;
    if (track.size() < 2)
        return;
    const std::int64_t every_s
        = tick_minutes(plot.pass.aos.time_s, plot.pass.los.time_s) * SECONDS_PER_MINUTE;
    settextstyle(SMALL_FONT, HORIZ_DIR, LABEL_SIZE);
    for (std::int64_t t = (platform::floor_div(plot.pass.aos.time_s - 1, every_s) + 1) * every_s;
         t <= plot.pass.los.time_s; t += every_s) {
        const std::size_t i = nearest_point(track, t);
        const SkyPoint before = point_of(track[i == 0 ? 0 : i - 1]);
        const SkyPoint after = point_of(track[i + 1 < track.size() ? i + 1 : i]);
        const SkyPoint at = point_of(track[i]);
        const double dx = after.x - before.x;
        const double dy = after.y - before.y;
        const double length = std::hypot(dx, dy);
        // The unit normal on the eastern (screen right) side, or straight right.
        double nx = 1.0;
        double ny = 0.0;
        if (length > 0.0) {
            nx = -dy / length;
            ny = dx / length;
            if (nx < 0.0 || (nx == 0.0 && ny > 0.0)) {
                nx = -nx;
                ny = -ny;
            }
            setcolor(TICK_COLOR);
            line(rounded(at.x - nx * TICK_HALF_LENGTH_PX), rounded(at.y - ny * TICK_HALF_LENGTH_PX),
                rounded(at.x + nx * TICK_HALF_LENGTH_PX), rounded(at.y + ny * TICK_HALF_LENGTH_PX));
        } else {
            putpixel(at.x, at.y, TICK_COLOR);
        }
        const std::string text
            = time_of_day_text(platform::gmtime(t)).substr(0, HOURS_MINUTES_CHARS);
        const int width = textwidth(text.c_str());
        const int height = textheight(text.c_str());
        const int x = rounded(at.x + nx * TICK_LABEL_DISTANCE_PX);
        const int y = rounded(at.y + ny * TICK_LABEL_DISTANCE_PX);
        // Left-justified from x, or ending at x when the normal points up or down more than right.
        const int left = ny * ny > nx * nx ? x - width / 2 : x;
        const Taken box { left, y - height / 2, left + width, y + height / 2 };
        if (is_free(taken, box)) {
            settextjustify(LEFT_TEXT, CENTER_TEXT);
            write_text(left, y, TICK_LABEL_COLOR, LABEL_SIZE, text);
            taken.push_back(box);
        }
    }
}

// A circle at the point and its label beside it: right, left, above or below, the first side
// where it keeps clear of what is drawn (right when none is).
void draw_marker(const PassPoint& point, int color, const char* label, std::vector<Taken>& taken)
{
    const SkyPoint p = point_of(point);
    setcolor(color);
    circle(p.x, p.y, MARKER_RADIUS_PX);
    taken.push_back(box_around(p, MARKER_RADIUS_PX));
    settextstyle(SMALL_FONT, HORIZ_DIR, TEXT_SIZE);
    const int width = textwidth(label);
    const int height = textheight(label);
    const std::array<Taken, 4> sides { {
        { p.x + MARKER_LABEL_DX, p.y - height / 2, p.x + MARKER_LABEL_DX + width,
            p.y + height / 2 },
        { p.x - MARKER_LABEL_DX - width, p.y - height / 2, p.x - MARKER_LABEL_DX,
            p.y + height / 2 },
        { p.x - width / 2, p.y - MARKER_LABEL_DX - height, p.x + width / 2, p.y - MARKER_LABEL_DX },
        { p.x - width / 2, p.y + MARKER_LABEL_DX, p.x + width / 2, p.y + MARKER_LABEL_DX + height },
    } };
    const auto free_side = std::find_if(
        sides.begin(), sides.end(), [&](const Taken& box) { return is_free(taken, box); });
    const Taken& box = free_side == sides.end() ? sides.front() : *free_side;
    settextjustify(LEFT_TEXT, TOP_TEXT);
    write_text(box.left, box.top, color, TEXT_SIZE, label);
    taken.push_back(box);
}

void draw_maximum(const PassPoint& point, std::vector<Taken>& taken)
{
    const SkyPoint p = point_of(point);
    setcolor(MAX_COLOR);
    line(p.x - MARKER_RADIUS_PX, p.y, p.x + MARKER_RADIUS_PX, p.y);
    line(p.x, p.y - MARKER_RADIUS_PX, p.x, p.y + MARKER_RADIUS_PX);
    taken.push_back(box_around(p, MARKER_RADIUS_PX));
}

void draw_title_bar(const SkyPlot& plot)
{
    const std::array<int, 10> bar { BAR_LEFT, BAR_TOP, BAR_RIGHT, BAR_TOP, BAR_RIGHT, BAR_BOTTOM,
        BAR_LEFT, BAR_BOTTOM, BAR_LEFT, BAR_TOP };
    setfillstyle(SOLID_FILL, BLACK);
    setcolor(FRAME_COLOR);
    fillpoly(static_cast<int>(bar.size() / 2), bar.data());
    rectangle(BAR_LEFT + 1, BAR_TOP + 1, BAR_RIGHT - 1, BAR_BOTTOM - 1);

    const Pass& pass = plot.pass;
    std::string title = platform::formatted_text("   %s   max elevation %.1f deg",
        date_time_text(platform::gmtime(pass.aos.time_s)).substr(0, DATE_CHARS).c_str(),
        pass.max.angles.elevation);
    if (pass.from_start && pass.to_end)
        title += "   under way at both ends";
    else if (pass.from_start)
        title += "   under way at the start";
    else if (pass.to_end)
        title += "   under way at the end";
    settextjustify(LEFT_TEXT, TOP_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, TEXT_SIZE);
    moveto(BAR_TEXT_X, BAR_TEXT_Y);
    setcolor(KEY_COLOR);
    outtext(plot.satellite_name.c_str());
    setcolor(TEXT_COLOR);
    outtext(title.c_str());
}

void draw_info_lines(const SkyPlot& plot)
{
    const Pass& pass = plot.pass;
    const auto at
        = [&pass](const PassPoint& p) { return time_of_day_after(p.time_s, pass.aos.time_s); };
    settextjustify(LEFT_TEXT, TOP_TEXT);
    write_text(TEXT_X, INFO_Y, TEXT_COLOR, TEXT_SIZE,
        platform::formatted_text("AOS %s az %.1f   MAX %s el %.1f az %.1f   LOS %s az %.1f UTC",
            at(pass.aos).c_str(), pass.aos.angles.azimuth, at(pass.max).c_str(),
            pass.max.angles.elevation, pass.max.angles.azimuth, at(pass.los).c_str(),
            pass.los.angles.azimuth));
    write_text(TEXT_X, STATION_Y, TEXT_COLOR, TEXT_SIZE, "Seen from " + plot.station_name);
    const int minutes = tick_minutes(pass.aos.time_s, pass.los.time_s);
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    write_text(BAR_RIGHT - TEXT_X, STATION_Y, TEXT_COLOR, TEXT_SIZE,
        minutes == 1 ? std::string("ticks every minute")
                     : platform::formatted_text("ticks every %d minutes", minutes));
}

} // namespace

SkyPoint sky_point(double azimuth_deg, double elevation_deg)
{
    return point_at_radius(azimuth_deg, radius_px(elevation_deg));
}

int tick_minutes(std::int64_t aos_s, std::int64_t los_s)
{
    for (const int minutes : TICK_MINUTES) {
        const std::int64_t every_s = minutes * SECONDS_PER_MINUTE;
        if (platform::floor_div(los_s, every_s) - platform::floor_div(aos_s - 1, every_s)
            <= MAX_TICKS)
            return minutes;
    }
    return TICK_MINUTES.back();
}

void draw_sky_plot(const SkyPlot& plot)
{
    cleardevice();
    std::vector<Taken> taken;
    draw_horizon_and_rings(taken);
    draw_track(plot.track);
    draw_maximum(plot.pass.max, taken);
    draw_marker(plot.pass.aos, AOS_COLOR, "AOS", taken);
    draw_marker(plot.pass.los, LOS_COLOR, "LOS", taken);
    draw_ticks(plot, taken);
    draw_title_bar(plot);
    draw_info_lines(plot);
}
