#pragma once
// The element file "TARV.DAT": up to 16 records of a name line, two element lines and a
// frequency line.

#include "orbit/element_set.h"

#include <cstdint>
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

// The four-digit epoch year: 57..99 are 1957..1999, 00..56 are 2000..2056.
std::int16_t epoch_calendar_year(const ElementSet& elements);
// The same rule for the two digits alone.
std::int16_t calendar_year_of_epoch_digits(std::int16_t epoch_year);
