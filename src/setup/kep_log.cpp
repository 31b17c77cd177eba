/*
 * Lines are served from a stream or from memory by one loop: fill() makes sure unread_ holds
 * bytes, and read_line() takes them up to a line feed, going round again when a line runs over the
 * end of a chunk. The set search sits on top, reading forward from wherever the reader stands, so
 * a search for another name needs rewind() first. Views in unread_ point into chunk_ or the
 * caller's bytes, which must outlive the reader.
 */
#include "setup/kep_log.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';
constexpr std::string_view CR_LF = "\r\n";
constexpr std::string_view LF = "\n";

} // namespace

KepLogReader::KepLogReader(std::FILE* file)
    : file_(file)
    , chunk_(KEP_LOG_CHUNK_BYTES)
{
}

KepLogReader::KepLogReader(std::string_view bytes)
    : bytes_(bytes)
{
}

bool KepLogReader::fill()
{
    if (!unread_.empty())
        return true;
    // Bytes in memory are handed over as one piece; bytes_given_ stops them from being served
    // again until rewind().
    if (file_ == nullptr) {
        if (bytes_given_)
            return false;
        bytes_given_ = true;
        unread_ = bytes_;
        return !unread_.empty();
    }
    const std::size_t got = std::fread(chunk_.data(), 1, chunk_.size(), file_);
    unread_ = std::string_view(chunk_.data(), got);
    return got > 0;
}

void KepLogReader::rewind()
{
    // Without this the rest of the old chunk would be read before the first line.
    unread_ = {};
    bytes_given_ = false;
    if (file_ != nullptr)
        std::rewind(file_);
}

std::optional<KepLogLine> KepLogReader::next_line()
{
    KepLogLine line;
    if (!read_line(line))
        return std::nullopt;
    return line;
}

bool KepLogReader::read_line(KepLogLine& line)
{
    line.text.clear();
    line.line_end.clear();
    // One byte beyond the limit is kept, so that a CR just before the LF can be told apart.
    const std::size_t kept_chars = KEP_LOG_LINE_LIMIT_CHARS + 1;
    std::size_t line_chars = 0;
    char last = '\0';
    bool any_byte = false;
    bool ended = false;
    while (!ended && fill()) {
        any_byte = true;
        const std::size_t line_feed = unread_.find(LINE_FEED);
        const std::size_t taken = std::min(line_feed, unread_.size());
        const std::string_view piece = unread_.substr(0, taken);
        if (line.text.size() < kept_chars)
            line.text += piece.substr(0, kept_chars - line.text.size());
        // Kept across chunks: a CR can end one chunk and its LF begin the next, where the piece is
        // empty.
        if (!piece.empty())
            last = piece.back();
        // Counts skipped bytes too, so the CR of an overlong line is still recognised.
        line_chars += piece.size();
        ended = line_feed != std::string_view::npos;
        unread_.remove_prefix(ended ? taken + 1 : taken);
    }
    if (!any_byte)
        return false;
    // A CR before the LF belongs to the line end; at the end of the file it is what is left of
    // one.
    const bool ends_in_cr = line_chars > 0 && last == CARRIAGE_RETURN;
    const std::size_t text_chars = ends_in_cr ? line_chars - 1 : line_chars;
    // With 131 characters and CR LF, 132 bytes were kept and text_chars is 131, so only the CR
    // goes; with 200 characters the limit cuts to 131.
    line.text.resize(std::min({ line.text.size(), text_chars, KEP_LOG_LINE_LIMIT_CHARS }));
    if (ended)
        line.line_end = ends_in_cr ? CR_LF : LF;
    return true;
}

std::vector<KepLogLine> split_kep_log(std::string_view bytes)
{
    KepLogReader reader(bytes);
    std::vector<KepLogLine> lines;
    while (auto line = reader.next_line())
        lines.push_back(std::move(*line));
    return lines;
}

FoundSet find_element_set(KepLogReader& lines, std::string_view source_name)
{
    // One line's room, used again for every line passed over.
    KepLogLine line;
    while (lines.read_line(line)) {
        if (!line.text.starts_with(source_name))
            continue;
        // The first matching line decides: when it is incomplete, no later match is tried.
        auto line_1 = lines.next_line();
        auto line_2 = line_1 ? lines.next_line() : std::nullopt;
        if (!line_2)
            return FoundSet { SetSearch::INCOMPLETE, {}, {} };
        return FoundSet { SetSearch::FOUND, std::move(*line_1), std::move(*line_2) };
    }
    return {};
}

FoundSet find_element_set(std::string_view bytes, std::string_view source_name)
{
    KepLogReader reader(bytes);
    return find_element_set(reader, source_name);
}
