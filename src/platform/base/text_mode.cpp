/*
 * Turns CR LF line ends into LF or none on reading, from bytes in memory or from a stream, and
 * puts the CR back for writing.
 */
#include "platform/base/text_mode.h"

#include <algorithm>

namespace platform {

std::optional<std::string> TextLines::next_line(std::size_t max_chars)
{
    if (at_end())
        return std::nullopt;
    const std::size_t line_feed = bytes_.find('\n', position_);
    const std::size_t end = line_feed == std::string_view::npos ? bytes_.size() : line_feed;
    std::string_view line = bytes_.substr(position_, end - position_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Steps past the whole line, not just the part returned: for "ABCDE\r\nF" and max_chars 3 the
    // result is "ABC" and position_ becomes 7, at the F.
    position_ = line_feed == std::string_view::npos ? bytes_.size() : line_feed + 1;
    return std::string(line.substr(0, std::min(max_chars, line.size())));
}

std::optional<std::string> read_text_line(std::FILE* stream, std::size_t max_chars)
{
    std::string line;
    while (line.size() < max_chars) {
        int c = std::fgetc(stream);
        if (c == EOF)
            break;
        if (c == '\r') {
            // One character of lookahead tells a line end from a lone CR; any other character is
            // pushed back, so the next read gets it.
            const int next = std::fgetc(stream);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, stream);
        }
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    // A blank line still holds its LF, so an empty one means that nothing was read (or max_chars
    // is 0).
    if (line.empty())
        return std::nullopt;
    return line;
}

std::string dos_text_bytes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace platform
