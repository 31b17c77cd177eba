#pragma once
// Loading the element file "TARV.DAT" into the satellite table.

#include <string_view>

inline constexpr std::string_view ELEMENT_FILE_NAME = "TARV.DAT";
inline constexpr std::string_view ELEMENT_FILE_MISSING_MESSAGE
    = "**  Could not find, or could not open, TARV.DAT  **";
// A missing element file is a failure, so the program ends with a failure status.
inline constexpr int EXIT_STATUS_NO_ELEMENT_FILE = 2;

// Fills the satellite table's element sets 1..n and count; entries above n keep what they held.
// When the file is missing it shows ELEMENT_FILE_MISSING_MESSAGE, waits for a key and ends the
// program with EXIT_STATUS_NO_ELEMENT_FILE. Bad content never ends it (see parse_element_file).
// Every satellite's refusals may be reported again.
void load_element_file();
