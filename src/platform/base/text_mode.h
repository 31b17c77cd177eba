#pragma once
// Text files as DOS keeps them: lines end in CR LF on disk and in LF in the program.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads a text file's bytes line by line as DOS text-mode reads see them: a line ends at LF, a
// CR right before the LF (or at the end of the file) is part of the line end, and the last line
// needs no line end.
class TextLines {
public:
    // The bytes must outlive the reader.
    explicit TextLines(std::string_view bytes)
        : bytes_(bytes)
    {
    }

    // The next line without its line end, cut to its first max_chars characters (the rest of a
    // longer line is skipped, so the next call starts on the following line); nothing at the
    // end of the bytes.
    std::optional<std::string> next_line(std::size_t max_chars);

    bool at_end() const { return position_ >= bytes_.size(); }
    // The bytes not read yet.
    std::string_view rest() const { return bytes_.substr(position_); }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

// Reads one line from the stream's position as a DOS text-mode fgets does: characters up to and
// including the line end, at most max_chars of them, with a CR LF pair read as one LF (a lone
// CR stays). A line longer than max_chars is left there, the stream just after what was
// returned. Nothing at the end of the stream.
std::optional<std::string> read_text_line(std::FILE* stream, std::size_t max_chars);

// The bytes a DOS text-mode write stores for the text: every LF becomes CR LF.
std::string dos_text_bytes(std::string_view text);

} // namespace platform
