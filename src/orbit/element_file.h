#pragma once
// The element file "TARV.DAT": up to 16 records of a name line, two element lines and a
// frequency line.

#include "orbit/element_set.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The file holds at most this many records; the program follows one satellite per record.
inline constexpr int MAX_SATELLITES = 16;

// The element sets of an element file's bytes (lines in CR LF or LF), at most 16. Every field
// is converted from its own columns as strtod (or atol for the epoch year) reads them; a field
// without digits is 0. Lines are cut to 79 characters and names to 11. A record whose two
// element lines are cut off by the end of the file is dropped; a missing frequency line alone
// gives frequency 0.
std::vector<ElementSet> parse_element_file(std::string_view bytes);

// One element set from its name and two element lines, each field converted as
// parse_element_file converts it (the name cut to 11 characters, no frequency).
ElementSet element_set_of_lines(
    std::string_view name, std::string_view line_1, std::string_view line_2);

// True when the line's checksum digit (column 69) is the one its first 68 columns give.
bool element_line_checksum_holds(std::string_view line);

// What is wrong with a record of the file, where its element lines are not two-line element
// lines: they do not begin with "1 " and "2 ", or a checksum (the last digit of the sum of the
// digits and minus signs in the first 68 columns, in column 69) fails.
struct RecordProblem {
    int record = 0; // counted from 1
    std::string name; // as parse_element_file gives it
    std::string what; // in words
};

// The problems of the records that parse_element_file reads from the bytes, one per record at
// most. Loading takes the records as they are; these are for a warning.
std::vector<RecordProblem> element_record_problems(std::string_view bytes);

// The epoch as an instant: seconds since 1970-01-01 00:00:00 GMT.
double epoch_instant_s(const ElementSet& elements);

// The four-digit epoch year: 57..99 are 1957..1999, 00..56 are 2000..2056.
std::int16_t epoch_calendar_year(const ElementSet& elements);
// The same rule for the two digits alone.
std::int16_t calendar_year_of_epoch_digits(std::int16_t epoch_year);
