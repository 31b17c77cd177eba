#pragma once
// The two-line element input "kep.log": element sets in the usual three-line form (a name
// line, then element lines 1 and 2), read as bytes, line by line. Nothing on the lines is
// interpreted: the element update finds a set by how its name line begins and copies the two
// lines after it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view KEP_LOG_FILE_NAME = "kep.log";
// Every line is read with this limit; the rest of a longer line is skipped.
inline constexpr std::size_t KEP_LOG_LINE_LIMIT_CHARS = 131;

struct KepLogLine {
    // The line's bytes before its line end, cut to the limit; a CR that does not end the line
    // is part of it.
    std::string text;
    // "\r\n" or "\n" as the file has it; empty for a last line without an LF (a CR there is
    // dropped).
    std::string line_end;
};

// The lines of the bytes, in order. There is no empty line after a final line end.
std::vector<KepLogLine> split_kep_log(std::string_view bytes);

enum class SetSearch {
    FOUND, // a name line and the two lines after it
    NOT_FOUND, // no line begins with the name
    INCOMPLETE, // the first line that begins with it has fewer than two lines after it
};

struct FoundSet {
    SetSearch result = SetSearch::NOT_FOUND;
    const KepLogLine* line_1 = nullptr; // with FOUND: the two lines after the name line
    const KepLogLine* line_2 = nullptr;
};

// The first line from the start that begins with source_name (case counts; an empty name
// begins every line) and the two lines after it, whatever they hold.
FoundSet find_element_set(const std::vector<KepLogLine>& lines, std::string_view source_name);
