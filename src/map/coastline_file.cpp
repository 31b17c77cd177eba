#include "map/coastline_file.h"

#include "map/map_projection.h"
#include "platform/base/byte_order.h"
#include "platform/base/units.h"
#include "platform/graphics/graphics.h"
#include "state/shared_state.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Records fetched by one read while drawing.
constexpr std::size_t CHUNK_RECORDS = 16384;

constexpr std::int16_t LAST_CONTINUATION_CODE = 7;
constexpr std::int16_t CODES_PER_CATEGORY = 1000;
// A continuation whose sideways jump, truncated to whole pixels, exceeds 180 starts a new
// polyline: |trunc(dx)| > 180 is |dx| >= 181.
constexpr float PEN_UP_JUMP_PX = 181.0F;
// Categories without an entry in the colour table are hidden like category 0: a file that
// uses them was not made for this program, and drawing them black shows nothing.
constexpr std::int16_t UNKNOWN_CATEGORY_COLOR = BLACK;

long records_read = 0;

std::int16_t category_color(int category)
{
    const auto& colors = state().colors.coast_color;
    if (category < 0 || category >= static_cast<int>(colors.size()))
        return UNKNOWN_CATEGORY_COLOR;
    return colors[static_cast<std::size_t>(category)];
}

// A point of the drawing: degrees and unrounded offsets from the window origin.
struct CoastPoint {
    float lat = 0.0F;
    float lon = 0.0F;
    float x = 0.0F;
    float y = 0.0F;
    bool inside_or_on = false; // of the bounds
    int screen_x = 0; // truncated screen point, when inside or on the bounds
    int screen_y = 0;
};

class CoastlineDrawing {
public:
    CoastlineDrawing()
        : map_(state().map)
        , projection_(map_projection(map_))
        , color_(getcolor())
    {
    }

    void draw(const CoastlineRecord& record)
    {
        CoastPoint point;
        point.lat = coastline_degrees(record.latitude_min);
        point.lon = coastline_degrees(record.longitude_min);
        point.x = static_cast<float>(projection_.x(point.lon));
        point.y = static_cast<float>(projection_.y(point.lat));
        // Only a point inside or on the bounds can be an end of a drawn segment; its offsets are
        // then within a few window sizes.
        point.inside_or_on = inside_or_on(point);
        if (point.inside_or_on) {
            point.screen_x = static_cast<int>(map_.origin_x + point.x);
            point.screen_y = static_cast<int>(map_.origin_y + point.y);
        }
        if (first_) {
            previous_ = point;
            first_ = false;
        }
        if (previous_.inside_or_on && strictly_inside(point)) {
            if (record.code > LAST_CONTINUATION_CODE
                || std::fabs(previous_.x - point.x) >= PEN_UP_JUMP_PX)
                pen_up(point, record.code / CODES_PER_CATEGORY);
            else
                continue_line(point);
        }
        previous_ = point;
    }

private:
    bool strictly_inside(const CoastPoint& p) const
    {
        return map_.south < p.lat && p.lat < map_.north && map_.west < p.lon && p.lon < map_.east;
    }

    bool inside_or_on(const CoastPoint& p) const
    {
        return map_.south <= p.lat && p.lat <= map_.north && map_.west <= p.lon
            && p.lon <= map_.east;
    }

    // Within the window's right and bottom edges and not above its top.
    bool drawable(const CoastPoint& p) const
    {
        return p.x < map_.width && p.y < map_.height && p.y >= 0.0F;
    }

    void pen_up(const CoastPoint& p, int category)
    {
        color_ = category_color(category);
        setcolor(color_);
        if (drawable(p)) {
            putpixel(p.screen_x, p.screen_y, color_);
            remember_last(p.screen_x, p.screen_y);
        }
    }

    void continue_line(const CoastPoint& p)
    {
        if (!drawable(p) || !drawable(previous_))
            return;
        const int x1 = previous_.screen_x, y1 = previous_.screen_y;
        const int x2 = p.screen_x, y2 = p.screen_y;
        // Most segments of a world map start on the pixel the last one ended on, in the same
        // colour, and stay on it or step to a neighbour: then only the new end pixel can change.
        if (has_last_ && x1 == last_x_ && y1 == last_y_ && color_ == last_color_
            && std::abs(x2 - x1) <= 1 && std::abs(y2 - y1) <= 1) {
            if (x2 != x1 || y2 != y1)
                putpixel(x2, y2, color_);
        } else {
            line(x1, y1, x2, y2);
        }
        remember_last(x2, y2);
    }

    void remember_last(int x, int y)
    {
        has_last_ = true;
        last_x_ = x;
        last_y_ = y;
        last_color_ = color_;
    }

    // A copy: the bounds and scale stay fixed while a file is drawn.
    const MapWindow map_;
    const MapProjection projection_;
    CoastPoint previous_;
    bool first_ = true;
    int color_; // the drawing colour in force
    // The pixel the last drawing operation ended on, and its colour.
    bool has_last_ = false;
    int last_x_ = 0, last_y_ = 0;
    int last_color_ = BLACK;
};

} // namespace

std::optional<CoastlineRecord> read_coastline_record(std::FILE* file)
{
    std::array<unsigned char, COASTLINE_RECORD_BYTES> bytes {};
    if (std::fread(bytes.data(), 1, COASTLINE_RECORD_BYTES, file) != COASTLINE_RECORD_BYTES)
        return std::nullopt;
    ++records_read;
    return decode_coastline_record(bytes.data());
}

// Multiplying by the double reciprocal gives the correctly rounded quotient for every 16-bit
// value (a test checks all of them) and is faster than dividing.
float coastline_degrees(std::int16_t minutes)
{
    return static_cast<float>(minutes * (1.0 / platform::ARCMINUTES_PER_DEGREE));
}

CoastlineReader::CoastlineReader(std::FILE* file)
    : file_(file)
    , chunk_(CHUNK_RECORDS * COASTLINE_RECORD_BYTES)
{
    std::rewind(file_);
}

CoastlineReader::~CoastlineReader()
{
    records_read += read_;
}

std::span<const unsigned char> CoastlineReader::next_chunk()
{
    // A record split by the last read moves to the front and is completed by this one.
    const std::size_t kept = held_ - handed_;
    std::memmove(chunk_.data(), chunk_.data() + handed_, kept);
    held_ = kept + std::fread(chunk_.data() + kept, 1, chunk_.size() - kept, file_);
    handed_ = held_ - held_ % COASTLINE_RECORD_BYTES;
    read_ += static_cast<long>(handed_ / COASTLINE_RECORD_BYTES);
    return { chunk_.data(), handed_ };
}

long coastline_records_read()
{
    return records_read;
}

void draw_coastlines()
{
    std::FILE* file = state().coastlines.active_coastline;
    if (file == nullptr)
        return;
    CoastlineDrawing drawing;
    CoastlineReader reader(file);
    for (auto chunk = reader.next_chunk(); !chunk.empty(); chunk = reader.next_chunk())
        for (std::size_t at = 0; at < chunk.size(); at += COASTLINE_RECORD_BYTES)
            drawing.draw(decode_coastline_record(&chunk[at]));
}
