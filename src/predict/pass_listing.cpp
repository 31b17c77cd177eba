#include "predict/pass_listing.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

// A column of the record line: its width in characters and the decimals it is written with.
struct Column {
    std::size_t width;
    int decimals;
};

//                                width  decimals
constexpr Column STAMP_COLUMN { 19, 0 };
constexpr Column LATITUDE_COLUMN { 6, 2 };
constexpr Column LONGITUDE_COLUMN { 7, 2 };
constexpr Column AZIMUTH_COLUMN { 6, 2 };
constexpr Column ELEVATION_COLUMN { 6, 2 };
constexpr Column RANGE_COLUMN { 8, 2 };
constexpr Column ALTITUDE_COLUMN { 8, 2 };
constexpr Column ORBIT_COLUMN { 6, 0 };

constexpr std::string_view ONE_SPACE = " ";
constexpr std::string_view TWO_SPACES = "  ";
constexpr char OVERFLOW_FILL = '*';
// Room for the digits of any value below 1e60; a value that needs more cannot fit a column.
constexpr std::size_t DIGITS_ROOM = 64;

// Powers of ten for the decimals a column is written with.
constexpr std::array<std::uint64_t, 3> DECIMAL_SCALE = { 1, 10, 100 };
// Below this the scaled value and its rounding are exact in 64-bit integers and doubles.
constexpr double FAST_LIMIT = 1e12;

// Room for the digits of a value as one of the fields writes it.
struct Digits {
    char text[DIGITS_ROOM];
    std::size_t length = 0;
};

// |value| rounded to the decimals as printf rounds (the exact binary value to the nearest, an
// exact tie to even), written in digits; false where that is not exact in 64 bits. The product
// with the scale is split into its rounded value and the exact rest (fma), so that the
// comparison with the half-way point is exact.
bool round_fast(Digits& out, double value, int decimals)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < FAST_LIMIT) || decimals < 0
        || decimals >= static_cast<int>(DECIMAL_SCALE.size()))
        return false;
    const auto scale = static_cast<double>(DECIMAL_SCALE[static_cast<std::size_t>(decimals)]);
    const double product = magnitude * scale;
    const double rest = std::fma(magnitude, scale, -product); // magnitude * scale - product
    // Truncation is the floor here: the product is not negative.
    auto scaled = static_cast<std::uint64_t>(product);
    const double above_half = (product - static_cast<double>(scaled) - 0.5) + rest;
    if (above_half > 0.0 || (above_half == 0.0 && scaled % 2 != 0))
        ++scaled;
    // The characters from the last one back.
    char reversed[DIGITS_ROOM];
    std::size_t n = 0;
    for (int place = 0; place < decimals; ++place) {
        reversed[n++] = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    }
    if (decimals > 0)
        reversed[n++] = '.';
    do {
        reversed[n++] = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    } while (scaled > 0);
    if (std::signbit(value))
        reversed[n++] = '-';
    for (std::size_t i = 0; i < n; ++i)
        out.text[i] = reversed[n - 1 - i];
    out.length = n;
    return true;
}

// The value as "%.Df" writes it; false when it needs more room than any column has.
bool round_value(Digits& out, double value, int decimals)
{
    if (round_fast(out, value, decimals))
        return true;
    const auto [end, error] = std::to_chars(
        out.text, out.text + DIGITS_ROOM, value, std::chars_format::fixed, decimals);
    out.length = static_cast<std::size_t>(end - out.text);
    return error == std::errc {};
}

// The value right-aligned in its column, as "%W.Df" writes it, with fewer decimals where that
// is wider than the column.
void append_fitted(std::string& line, double value, Column column)
{
    Digits digits;
    for (int decimals = column.decimals; decimals >= 0; --decimals) {
        if (round_value(digits, value, decimals) && digits.length <= column.width) {
            line.append(column.width - digits.length, ' ');
            line.append(digits.text, digits.length);
            return;
        }
    }
    line.append(column.width, OVERFLOW_FILL);
}

// "%19s": right-aligned; a longer text (which listing_stamp never is) is cut to the column.
void append_text(std::string& line, std::string_view text, Column column)
{
    if (text.size() < column.width)
        line.append(column.width - text.size(), ' ');
    line.append(text.substr(0, column.width));
}

} // namespace

std::string pass_record_line(const PassRecord& record)
{
    std::string line;
    line.reserve(PASS_LINE_CHARS);
    append_text(line, record.stamp, STAMP_COLUMN);
    line += ONE_SPACE;
    append_fitted(line, record.latitude_deg, LATITUDE_COLUMN);
    line += TWO_SPACES;
    append_fitted(line, record.longitude_deg, LONGITUDE_COLUMN);
    line += TWO_SPACES;
    append_fitted(line, record.azimuth_deg, AZIMUTH_COLUMN);
    line += TWO_SPACES;
    append_fitted(line, record.elevation_deg, ELEVATION_COLUMN);
    line += TWO_SPACES;
    append_fitted(line, record.range_km, RANGE_COLUMN);
    append_fitted(line, record.altitude_km, ALTITUDE_COLUMN);
    line += TWO_SPACES;
    append_fitted(line, record.orbit_number, ORBIT_COLUMN);
    return line;
}
