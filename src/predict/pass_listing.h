#pragma once
// The lines of the prediction listing (the PassFile): a heading, its underline, a record line
// for every step at which the satellite is in view, and a separator after each pass whose
// acquisition window is drawn. Every line holds exactly PASS_LINE_CHARS characters, so that
// with its CR LF line end line n starts at byte PASS_LINE_STRIDE * n; the viewer relies on it.

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr std::size_t PASS_LINE_CHARS = 77;
inline constexpr std::size_t PASS_LINE_STRIDE = PASS_LINE_CHARS + 2; // with CR LF

inline constexpr std::string_view PASS_HEADING
    = "Local Time & Date    Lat       Lon      Az     Elev    Range     Alt    Orbit";
inline constexpr std::string_view PASS_UNDERLINE
    = "------------------- -------  --------- -----  ------   -------- ------ ------";
// Two spaces, 37 times ". " and a final ".".
inline constexpr std::string_view PASS_SEPARATOR = "  . . . . . . . . . . . . . . . . . . . "
                                                   ". . . . . . . . . . . . . . . . . . .";

static_assert(PASS_HEADING.size() == PASS_LINE_CHARS);
static_assert(PASS_UNDERLINE.size() == PASS_LINE_CHARS);
static_assert(PASS_SEPARATOR.size() == PASS_LINE_CHARS);

// What one in-view step lists.
struct PassRecord {
    std::string_view stamp; // listing_stamp: weekday, month, day and hh:mm:ss, local time
    double latitude_deg = 0.0; // of the sub-satellite point
    double longitude_deg = 0.0;
    double azimuth_deg = 0.0;
    double elevation_deg = 0.0;
    double range_km = 0.0;
    double altitude_km = 0.0;
    double orbit_number = 0.0; // whole revolutions
};

// The record line as "%19s %6.2f  %7.2f  %6.2f  %6.2f  %8.2f%8.2f  %6.0f" writes it. A value
// that would be wider than its column (a range of 100,000 km or more) is written with fewer
// decimals until it fits, and as asterisks across the column when not even its whole part
// does, so that the line always holds PASS_LINE_CHARS characters. Values that fit are written
// exactly as the format writes them. The line is returned as its characters, without a line
// end (a run makes one at every step in view: nothing is allocated for it).
struct PassLine {
    std::array<char, PASS_LINE_CHARS> chars;
    std::string_view text() const { return { chars.data(), chars.size() }; }
};
PassLine pass_record_line(const PassRecord& record);
