#pragma once
// Little-endian 16-bit fields, as the PC stores them in files and memory blocks.

#include <cstdint>

namespace platform {

inline std::uint16_t read_le16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

inline std::int16_t read_le16_signed(const std::uint8_t* at)
{
    return static_cast<std::int16_t>(read_le16(at));
}

// The low 16 bits of the value.
inline void write_le16(std::uint8_t* at, int value)
{
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

} // namespace platform
