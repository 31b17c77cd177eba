#pragma once
// The element file "TARV.DAT": up to 16 records of a name line, two element lines and a
// frequency line.

#include "core/records.h"

#include <cstdint>

// Fills the satellite table's element sets 1..n and count; ends the program when the file is
// missing.
void load_element_file();

// The four-digit epoch year: 57..99 are 1957..1999, 00..56 are 2000..2056.
std::int16_t epoch_calendar_year(const ElementSet& elements);
