#pragma once
// The element file "TARV.DAT": up to 16 records of a name line, two element lines and a
// frequency line.

#include "core/records.h"

#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr std::string_view ELEMENT_FILE_NAME = "TARV.DAT";
inline constexpr std::string_view ELEMENT_FILE_MISSING_MESSAGE
    = "**  Could not find, or could not open, TARV.DAT  **";
// A missing element file is a failure, so the program ends with a failure status.
inline constexpr int EXIT_STATUS_NO_ELEMENT_FILE = 2;

// Fills the satellite table's element sets 1..n and count; entries above n keep what they held.
// When the file is missing it shows ELEMENT_FILE_MISSING_MESSAGE, waits for a key and ends the
// program with EXIT_STATUS_NO_ELEMENT_FILE. Bad content never ends it (see parse_element_file).
void load_element_file();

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
