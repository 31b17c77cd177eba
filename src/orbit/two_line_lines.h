#pragma once
// The two element lines of the two-line format, built from an orbit mean-element message's
// values: every field in its fixed columns, rounded to the format's precision, and each line's
// checksum in column 69. Catalogue numbers of six digits are written in the Alpha-5 form.

#include "orbit/omm_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Alpha-5: a letter for the first two digits of numbers from 100000 (A = 10 ... Z = 33, I and
// O left out, as they look like 1 and 0), then the last four digits: 100000 is "A0000".
inline constexpr std::int64_t LARGEST_ALPHA5_NUMBER = 339'999;
inline constexpr std::size_t CATALOGUE_NUMBER_CHARS = 5;
inline constexpr std::size_t TWO_LINE_CHARS = 69;

// The five characters of the catalogue number: digits (with leading zeros) below 100000, the
// Alpha-5 form up to 339999; nothing for a negative or larger number.
std::optional<std::string> catalogue_number_text(std::int64_t number);

// The number that five characters hold, digits (leading blanks allowed) or Alpha-5; nothing for
// anything else.
std::optional<std::int64_t> catalogue_number_of_text(std::string_view text);

// The checksum digit of an element line: the digits of its first 68 columns summed, each minus
// sign counting 1, modulo 10. Columns beyond the line's end count nothing.
int two_line_checksum(std::string_view line);

struct TwoLineLines {
    std::string line_1; // 69 characters
    std::string line_2;
};

enum class TwoLineProblem {
    NONE,
    CATALOGUE_NUMBER_TOO_LARGE, // above LARGEST_ALPHA5_NUMBER
    OUT_OF_RANGE, // a value the columns cannot hold: the field is named
};

struct TwoLineBuild {
    std::optional<TwoLineLines> lines; // with NONE
    TwoLineProblem problem = TwoLineProblem::NONE;
    OmmField field = OmmField::NORAD_CAT_ID;
};

// The two element lines of the values. Angles of the node, perigee and mean anomaly are brought
// into 0..360 degrees; the revolution number keeps its last five digits and the element set
// number its last four, as the format's columns do; MEAN_MOTION_DOT and MEAN_MOTION_DDOT go in as
// they stand. A drag term or second derivative too small for the format's exponent is written as
// zero. An inclination outside 0..180, an eccentricity outside 0..1, a mean motion not above 0 or
// too large for its columns, a first derivative of 1 or more, an epoch year outside 1957..2056 or
// a negative count or catalogue number is OUT_OF_RANGE.
TwoLineBuild two_line_lines(const OmmElements& elements);
