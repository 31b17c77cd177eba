#pragma once
// The two-line element input "kep.log": element sets in the usual three-line form (a name
// line, then element lines 1 and 2), read as bytes, line by line. Nothing on the lines is
// interpreted: the element update finds a set by how its name line begins and copies the two
// lines after it. (A kep.log of orbit mean-element messages is read by orbit/omm_record.)
//
// The file is read as a stream, through a buffer of KEP_LOG_CHUNK_BYTES, and no line is kept
// longer than its read limit: memory stays the same whatever the size or shape of the file.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view KEP_LOG_FILE_NAME = "kep.log";
// Every line is read with this limit; the rest of a longer line is skipped.
inline constexpr std::size_t KEP_LOG_LINE_LIMIT_CHARS = 131;
inline constexpr std::size_t KEP_LOG_CHUNK_BYTES = 64 * 1024;

struct KepLogLine {
    // The line's bytes before its line end, cut to the limit; a CR that does not end the line
    // is part of it.
    std::string text;
    // "\r\n" or "\n" as the file has it; empty for a last line without an LF (a CR there is
    // dropped).
    std::string line_end;
};

// The lines of kep.log in order, from an open file (not owned, read from where it stands) or
// from bytes in memory. There is no empty line after a final line end. A read error ends the
// lines as the end of the file does.
class KepLogReader {
public:
    explicit KepLogReader(std::FILE* file);
    explicit KepLogReader(std::string_view bytes);

    std::optional<KepLogLine> next_line();
    // next_line into a line's own room; false, and the line empty, at the end.
    bool read_line(KepLogLine& line);
    // The next line that begins with the prefix (case counts; an empty prefix begins every
    // line), the lines before it passed over; false, and the line empty, at the end.
    bool read_line_beginning_with(std::string_view prefix, KepLogLine& line);
    // Back to the first line.
    void rewind();

private:
    // Makes unread bytes available; false at the end.
    bool fill();

    std::FILE* file_ = nullptr;
    std::string_view bytes_;
    bool bytes_given_ = false;
    std::vector<char> chunk_;
    std::string_view unread_;
};

// The lines of the bytes, in order.
std::vector<KepLogLine> split_kep_log(std::string_view bytes);

enum class SetSearch {
    FOUND, // a name line and the two lines after it
    NOT_FOUND, // no line begins with the name
    INCOMPLETE, // the first line that begins with it has fewer than two lines after it
    // An orbit mean-element message found by its name that cannot be written as two lines: a
    // field missing or not a number, a value out of range, a catalogue number too large.
    UNUSABLE,
};

struct FoundSet {
    SetSearch result = SetSearch::NOT_FOUND;
    KepLogLine line_1; // with FOUND: the two lines after the name line
    KepLogLine line_2;
};

// The first line from the reader's first line on that begins with source_name (case counts; an
// empty name begins every line) and the two lines after it, whatever they hold. Leaves the
// reader after them.
FoundSet find_element_set(KepLogReader& lines, std::string_view source_name);
FoundSet find_element_set(std::string_view bytes, std::string_view source_name);
