#pragma once
// Coastline data sets: 6-byte records (code, latitude and longitude in minutes of arc, 16-bit
// little-endian), no header; a short remainder at the end is ignored.

#include "platform/base/byte_order.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

struct CoastlineRecord {
    std::int16_t code = 0; // > 7 starts a polyline of category code / 1000; <= 7 continues
    std::int16_t latitude_min = 0;
    std::int16_t longitude_min = 0;
};

inline constexpr std::size_t COASTLINE_RECORD_BYTES = 6;

// A record from its six bytes: code, latitude, longitude.
inline CoastlineRecord decode_coastline_record(const unsigned char* bytes)
{
    constexpr std::size_t OFFSET_CODE = 0;
    constexpr std::size_t OFFSET_LATITUDE = 2;
    constexpr std::size_t OFFSET_LONGITUDE = 4;
    return { platform::read_le16_signed(bytes + OFFSET_CODE),
        platform::read_le16_signed(bytes + OFFSET_LATITUDE),
        platform::read_le16_signed(bytes + OFFSET_LONGITUDE) };
}

// Degrees of a latitude or longitude field: minutes / 60, as a float.
float coastline_degrees(std::int16_t minutes);

// The next complete record of an open file, or nothing at its end.
std::optional<CoastlineRecord> read_coastline_record(std::FILE* file);

// Reads an open file's records from its start, a chunk of them at a time (the drawing passes
// read every record of a file of a quarter of a million, and decode them where they lie). A
// short remainder at the end is ignored. The file must stay open while the reader is used.
class CoastlineReader {
public:
    explicit CoastlineReader(std::FILE* file);
    // The next records as bytes, COASTLINE_RECORD_BYTES to a record, valid until the next
    // call; empty at the end.
    std::span<const unsigned char> next_chunk();
    ~CoastlineReader();
    CoastlineReader(const CoastlineReader&) = delete;
    CoastlineReader& operator=(const CoastlineReader&) = delete;

private:
    long read_ = 0; // records handed out, added to the count of records read at the end
    std::FILE* file_;
    std::vector<unsigned char> chunk_;
    std::size_t handed_ = 0; // bytes of the chunk handed out
    std::size_t held_ = 0; // bytes held in the chunk
};

// Records read since the program started (for tests of the stored-image path).
long coastline_records_read();

// Draws active_coastline into the map window with the current bounds.
void draw_coastlines();
