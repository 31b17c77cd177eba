#pragma once
// Coastline files made in tests: records as the data sets store them.

#include "map/coastline_file.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

// The 6-byte little-endian form of the records, in order.
template <typename Records> std::string coastline_file_bytes(const Records& records)
{
    std::string bytes;
    for (const CoastlineRecord& r : records)
        for (const std::int16_t v : { r.code, r.latitude_min, r.longitude_min }) {
            const auto u = static_cast<std::uint16_t>(v);
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
    return bytes;
}

// One of the world data sets shipped in data/, open for reading, or null when it is missing.
inline std::FILE* open_shipped_coastline(const char* name)
{
    const std::string path = std::string(TARVIK_SOURCE_DIR) + "/data/" + name;
    return std::fopen(path.c_str(), "rb");
}
