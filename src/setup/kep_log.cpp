#include "setup/kep_log.h"

#include <algorithm>

namespace {

constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';
constexpr std::string_view CR_LF = "\r\n";
constexpr std::string_view LF = "\n";
// A name line and the two element lines.
constexpr std::size_t SET_LINES = 3;

} // namespace

std::vector<KepLogLine> split_kep_log(std::string_view bytes)
{
    std::vector<KepLogLine> lines;
    std::size_t position = 0;
    while (position < bytes.size()) {
        const std::size_t line_feed = bytes.find(LINE_FEED, position);
        KepLogLine line;
        std::string_view text;
        if (line_feed == std::string_view::npos) {
            text = bytes.substr(position);
            position = bytes.size();
        } else {
            text = bytes.substr(position, line_feed - position);
            position = line_feed + 1;
            line.line_end = LF;
        }
        // A CR before the LF belongs to the line end; at the end of the file it is what is
        // left of one.
        if (!text.empty() && text.back() == CARRIAGE_RETURN) {
            text.remove_suffix(1);
            if (!line.line_end.empty())
                line.line_end = CR_LF;
        }
        line.text = std::string(text.substr(0, std::min(text.size(), KEP_LOG_LINE_LIMIT_CHARS)));
        lines.push_back(std::move(line));
    }
    return lines;
}

FoundSet find_element_set(const std::vector<KepLogLine>& lines, std::string_view source_name)
{
    const auto name_line = std::find_if(lines.begin(), lines.end(),
        [&](const KepLogLine& line) { return line.text.starts_with(source_name); });
    if (name_line == lines.end())
        return {};
    const auto index = static_cast<std::size_t>(name_line - lines.begin());
    if (lines.size() - index < SET_LINES)
        return FoundSet { SetSearch::INCOMPLETE, nullptr, nullptr };
    return FoundSet { SetSearch::FOUND, &lines[index + 1], &lines[index + 2] };
}
