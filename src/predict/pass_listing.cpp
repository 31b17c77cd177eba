#include "predict/pass_listing.h"

#include "platform/base/char_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

using platform::CharWriter;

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
static_assert(STAMP_COLUMN.width + ONE_SPACE.size() + LATITUDE_COLUMN.width + LONGITUDE_COLUMN.width
        + AZIMUTH_COLUMN.width + ELEVATION_COLUMN.width + RANGE_COLUMN.width + ALTITUDE_COLUMN.width
        + ORBIT_COLUMN.width + 5 * TWO_SPACES.size()
    == PASS_LINE_CHARS);
constexpr char OVERFLOW_FILL = '*';
// Room for the digits of any value below 1e60; a value that needs more cannot fit a column.
constexpr std::size_t DIGITS_ROOM = 64;

// Powers of ten for the decimals a column is written with.
constexpr std::array<double, 3> DECIMAL_SCALE = { 1.0, 10.0, 100.0 };
// Below this the scaled value and its rounding are exact in 64-bit integers and doubles.
constexpr double FAST_LIMIT = 1e12;

// "00" to "99": the digits of a number are written two at a time.
constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> pairs {};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The digits of n written backwards from `end`; the first one.
char* write_whole_back(char* end, std::uint64_t n)
{
    while (n >= 100) {
        const std::size_t pair = 2 * (n % 100);
        n /= 100;
        *--end = DIGIT_PAIRS[pair + 1];
        *--end = DIGIT_PAIRS[pair];
    }
    if (n >= 10) {
        *--end = DIGIT_PAIRS[2 * n + 1];
        *--end = DIGIT_PAIRS[2 * n];
    } else {
        *--end = static_cast<char>('0' + n);
    }
    return end;
}

// 10 to the power of the index: the first whole number with one digit more than the index.
constexpr std::array<std::uint64_t, 20> POWERS_OF_TEN = [] {
    std::array<std::uint64_t, 20> powers {};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// A value rounded to a column's decimals, as whole units and hundredths or tenths (16 bytes:
// returned in registers).
struct Rounded {
    std::uint64_t whole;
    std::uint32_t fraction;
    bool negative;
};

// |value| < FAST_LIMIT rounded to the decimals (at most two) as printf rounds: the exact binary
// value to the nearest, an exact tie to even. The product with the scale is split into its
// rounded value and the exact rest (fma), so that the comparison with the half-way point is
// exact.
Rounded round_to(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    const double scale = DECIMAL_SCALE[static_cast<std::size_t>(decimals)];
    const double product = magnitude * scale;
    const double rest = std::fma(magnitude, scale, -product); // magnitude * scale - product
    // Truncation is the floor here: the product is not negative (and below 2^63, where the
    // conversion is one instruction).
    auto scaled = static_cast<std::uint64_t>(static_cast<std::int64_t>(product));
    const double above_half = (product - static_cast<double>(scaled) - 0.5) + rest;
    if (above_half > 0.0 || (above_half == 0.0 && scaled % 2 != 0))
        ++scaled;
    // The divisions by a constant unit, not by a variable one.
    switch (decimals) {
    case 0:
        return { scaled, 0, std::signbit(value) };
    case 1:
        return { scaled / 10, static_cast<std::uint32_t>(scaled % 10), std::signbit(value) };
    default:
        return { scaled / 100, static_cast<std::uint32_t>(scaled % 100), std::signbit(value) };
    }
}

// The value right-aligned in a column of the width, written where it stands, when it fits the
// column; false, and nothing written, when not. Inline: made for every value of a record line,
// it keeps the writer in registers only when inlined.
inline bool put_rounded(CharWriter& line, Rounded r, int decimals, std::size_t width)
{
    const std::size_t beside_whole
        = (r.negative ? 1 : 0) + (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
    if (beside_whole >= width)
        return false;
    const std::size_t whole_room = width - beside_whole;
    if (whole_room < POWERS_OF_TEN.size() && r.whole >= POWERS_OF_TEN[whole_room])
        return false;
    char* const end = line.at + width;
    char* first = end;
    if (decimals == 2) {
        *--first = DIGIT_PAIRS[2 * r.fraction + 1];
        *--first = DIGIT_PAIRS[2 * r.fraction];
    } else if (decimals == 1) {
        *--first = static_cast<char>('0' + r.fraction);
    }
    if (decimals > 0)
        *--first = '.';
    first = write_whole_back(first, r.whole);
    if (r.negative)
        *--first = '-';
    line.put_repeated(' ', static_cast<std::size_t>(first - line.at));
    line.at = end;
    return true;
}

// The value right-aligned in its column, as "%W.Df" writes it, with fewer decimals where that
// is wider than the column; asterisks across it where not even the whole part fits.
void put_fitted(CharWriter& line, double value, Column column)
{
    const bool fast = std::fabs(value) < FAST_LIMIT
        && static_cast<std::size_t>(column.decimals) < DECIMAL_SCALE.size();
    for (int decimals = column.decimals; decimals >= 0; --decimals) {
        if (fast) {
            if (put_rounded(line, round_to(value, decimals), decimals, column.width))
                return;
            continue;
        }
        std::array<char, DIGITS_ROOM> room;
        const auto [last, error] = std::to_chars(
            room.data(), room.data() + room.size(), value, std::chars_format::fixed, decimals);
        const auto length = static_cast<std::size_t>(last - room.data());
        if (error == std::errc {} && length <= column.width) {
            line.put_repeated(' ', column.width - length);
            line.put({ room.data(), length });
            return;
        }
    }
    line.put_repeated(OVERFLOW_FILL, column.width);
}

// "%19s": right-aligned; a longer text (which listing_stamp never is) is cut to the column.
void put_text(CharWriter& line, std::string_view text, Column column)
{
    if (text.size() < column.width)
        line.put_repeated(' ', column.width - text.size());
    line.put(text.substr(0, column.width));
}

} // namespace

PassLine pass_record_line(const PassRecord& record)
{
    PassLine text;
    CharWriter line { text.chars.data() };
    put_text(line, record.stamp, STAMP_COLUMN);
    line.put(ONE_SPACE);
    put_fitted(line, record.latitude_deg, LATITUDE_COLUMN);
    line.put(TWO_SPACES);
    put_fitted(line, record.longitude_deg, LONGITUDE_COLUMN);
    line.put(TWO_SPACES);
    put_fitted(line, record.azimuth_deg, AZIMUTH_COLUMN);
    line.put(TWO_SPACES);
    put_fitted(line, record.elevation_deg, ELEVATION_COLUMN);
    line.put(TWO_SPACES);
    put_fitted(line, record.range_km, RANGE_COLUMN);
    put_fitted(line, record.altitude_km, ALTITUDE_COLUMN);
    line.put(TWO_SPACES);
    put_fitted(line, record.orbit_number, ORBIT_COLUMN);
    return text;
}
