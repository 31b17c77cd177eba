#pragma once
// The selection list "TARV_LST.DAT": which satellites of the two-line input the element update
// keeps, in what order, under what display name and with what frequency. Plain text of groups
// of three lines, one group per satellite: the name to look for, the display name, the
// frequency.

#include "orbit/element_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view SELECTION_LIST_FILE_NAME = "TARV_LST.DAT";
inline constexpr std::string_view SELECTION_LIST_MISSING_MESSAGE
    = "\nCan't open file TARV_LST.DAT.\n\nPress Any Key to Continue";
inline constexpr const char* SELECTION_COUNT_FORMAT
    = "\nNumber of satellites found (max 16) in TARV_LST.DAT:  %d.\n";

// Every line is read with this limit; the rest of a longer line is skipped.
inline constexpr std::size_t SELECTION_LINE_LIMIT_CHARS = 49;
inline constexpr std::size_t SOURCE_NAME_CHARS = 11;
inline constexpr std::size_t ELEMENT_NAME_CHARS = 8;
inline constexpr std::size_t FREQUENCY_TEXT_CHARS = 6;
// The element file holds no more satellites than the program follows.
inline constexpr std::size_t MAX_SELECTION_ENTRIES = MAX_SATELLITES;

struct SelectionEntry {
    std::string source_name; // at most 11 characters: how its name line begins in kep.log
    std::string element_name; // at most 8: the display name written into the element file
    std::string frequency_text; // at most 6: the frequency as "%6.2f", cut
};

struct SelectionList {
    std::int16_t count = 0; // 0..16
    std::array<SelectionEntry, MAX_SELECTION_ENTRIES> entries {};
};

// The list in a file's bytes (lines in CR LF or LF). Reading stops at the end of the bytes or
// after 16 groups; a group cut short by the end of the file reads its missing lines as empty.
SelectionList parse_selection_list(std::string_view bytes);

// A frequency line as the list holds it: its strtod value formatted "%6.2f" and cut to six
// characters (145.8125 gives "145.81", 29.4 " 29.40", 1269.5 "1269.5").
std::string frequency_text(std::string_view line);

// The list file of the working directory, or nothing when it cannot be read. No message.
std::optional<SelectionList> read_selection_list();

// The message that says how many groups the list gave.
std::string selection_count_message(int count);

// The update's list, filled anew by each load_selection_list.
SelectionList& selection_list();

// Fills selection_list() from the file and writes the count message. When the file cannot be
// read: a beep, SELECTION_LIST_MISSING_MESSAGE and a wait for one key; false, the list as it
// was.
bool load_selection_list();
