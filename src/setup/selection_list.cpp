/*
 * Turns the list file into entries already cut to their field widths, and keeps the current list
 * in one object shared through selection_list(). Parsing works on bytes alone;
 * load_selection_list() adds the file, the messages and the wait for a key.
 */
#include "setup/selection_list.h"

#include "platform/base/formatted_text.h"
#include "platform/base/text_mode.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "state/messages.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* FREQUENCY_FORMAT = "%6.2f";

std::string cut(std::string text, std::size_t max_chars)
{
    if (text.size() > max_chars)
        text.resize(max_chars);
    return text;
}

} // namespace

std::string frequency_text(std::string_view line)
{
    // Text that is no number gives 0, so an empty or missing line becomes "  0.00".
    const double frequency = std::strtod(std::string(line).c_str(), nullptr);
    // snprintf keeps the first six characters of whatever the number formats to.
    char text[FREQUENCY_TEXT_CHARS + 1];
    // 12345.678 formats to "12345.68" and is kept as "12345."; only a negative length is a
    // failure.
    const int length = std::snprintf(text, sizeof text, FREQUENCY_FORMAT, frequency);
    if (length < 0)
        return {};
    return std::string(text);
}

SelectionList parse_selection_list(std::string_view bytes)
{
    SelectionList list;
    platform::TextLines lines(bytes);
    const auto next_line = [&] { return lines.next_line(SELECTION_LINE_LIMIT_CHARS); };
    while (const auto first = next_line()) {
        // A seventeenth group's first line is read and ignored.
        if (static_cast<std::size_t>(list.count) == MAX_SELECTION_ENTRIES)
            break;
        SelectionEntry& entry = list.entries[static_cast<std::size_t>(list.count)];
        entry.source_name = cut(*first, SOURCE_NAME_CHARS);
        // Each call moves on one line, so these statements must keep the file's order: source
        // name, display name, frequency.
        entry.element_name = cut(next_line().value_or(""), ELEMENT_NAME_CHARS);
        entry.frequency_text = frequency_text(next_line().value_or(""));
        ++list.count;
    }
    return list;
}

std::optional<SelectionList> read_selection_list()
{
    const auto bytes = platform::read_whole_file(SELECTION_LIST_FILE_NAME);
    if (!bytes)
        return std::nullopt;
    return parse_selection_list(*bytes);
}

std::string selection_count_message(int count)
{
    return platform::formatted_text(SELECTION_COUNT_FORMAT, count);
}

SelectionList& selection_list()
{
    static SelectionList the_list;
    return the_list;
}

bool load_selection_list()
{
    const auto list = read_selection_list();
    if (!list) {
        write_message(platform::BEEP);
        show_message_and_wait(SELECTION_LIST_MISSING_MESSAGE);
        return false;
    }
    // Reached only after a successful read; the whole list is replaced, so no entries of a longer
    // earlier list remain.
    selection_list() = *list;
    write_message(selection_count_message(list->count));
    return true;
}
