#pragma once
// A file of any number of element sets for tarvik --passes --elements: two-line element sets
// (with or without name lines) or orbit mean-element messages in CSV or JSON, told apart by the
// content and read as a stream by the element update's readers. Sets that cannot be read are
// reported on standard error with their line (or record) number and left out.

#include "orbit/element_set.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Standard error's lines for the file and its sets; names are written as the terminal shows
// them.
inline constexpr const char* ELEMENTS_FILE_MISSING_MESSAGE
    = "tarvik: --elements: cannot open \"%s\"\n";
inline constexpr const char* ELEMENTS_LINE_PROBLEM_MESSAGE
    = "tarvik: --elements line %zu (%s): %s; the set is left out\n";
inline constexpr const char* ELEMENTS_RECORD_PROBLEM_MESSAGE
    = "tarvik: --elements record %zu (%s): %s; the set is left out\n";
inline constexpr const char* ELEMENTS_NOT_WHOLE_MESSAGE
    = "tarvik: --elements: the file is not whole (%s); the sets after that are left out\n";
inline constexpr const char* ELEMENTS_MORE_PROBLEMS_MESSAGE
    = "tarvik: --elements: %zu more sets that cannot be read are left out\n";
inline constexpr const char* ELEMENTS_NONE_MESSAGE
    = "tarvik: --elements: no element set in \"%s\"\n";
// At most this many sets are named one by one; the rest are counted.
inline constexpr std::size_t MOST_NAMED_ELEMENT_PROBLEMS = 100;

// The problems of the two-line line (no line 2 after a line 1, a checksum that fails, a line
// that belongs to no set).
inline constexpr std::string_view NO_LINE_2_PROBLEM = "element line 1 without line 2";
inline constexpr std::string_view STRAY_LINE_2_PROBLEM = "element line 2 without line 1";
inline constexpr std::string_view CHECKSUM_PROBLEM = "an element line's checksum fails";
inline constexpr std::string_view NOT_A_SET_PROBLEM = "not an element set";

// The sets of the file, in its order, with the problems written on standard error; nothing when
// the file cannot be opened (the message written).
std::optional<std::vector<ElementSet>> read_element_sets_file(const std::string& path);

// The indexes of the sets --satellite's text names: digits or an Alpha-5 form are a catalogue
// number, anything else the start of the names (regardless of case), blanks around it ignored.
std::vector<std::size_t> element_sets_named(
    const std::vector<ElementSet>& sets, std::string_view text);
