#pragma once
// Coastline data sets: 6-byte records (code, latitude and longitude in minutes of arc, 16-bit
// little-endian), no header; a short remainder at the end is ignored.

#include <cstdint>
#include <cstdio>
#include <optional>

struct CoastlineRecord {
    std::int16_t code = 0; // > 7 starts a polyline of category code / 1000; <= 7 continues
    std::int16_t latitude_min = 0;
    std::int16_t longitude_min = 0;
};

// Degrees of a latitude or longitude field: minutes / 60, as a float.
float coastline_degrees(std::int16_t minutes);

// The next complete record of an open file, or nothing at its end.
std::optional<CoastlineRecord> read_coastline_record(std::FILE* file);

// Records read since the program started (for tests of the stored-image path).
long coastline_records_read();

// Draws active_coastline into the map window with the current bounds.
void draw_coastlines();
