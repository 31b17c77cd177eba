#pragma once
// Integer division for instants and positions that may lie below zero.

#include <cstdint>

namespace platform {

// value / divisor rounded toward minus infinity (divisor > 0): the day, block or tick an
// instant before 1970 falls in.
inline std::int64_t floor_div(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

} // namespace platform
