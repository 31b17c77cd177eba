// Feeds arbitrary bytes to the element update's readers: the bytes before the first NUL byte
// are the selection list "tarv_lst.dat", the bytes after it the input "kep.log", in whichever
// form its content takes: two-line sets, or orbit mean-element messages as CSV or JSON (the
// seeds hold all three). The update's result is checked against what it promises and loaded as
// an element file: nothing may read or write outside its buffers, hang, or break a limit.

#include "orbit/element_file.h"
#include "orbit/omm_record.h"
#include "setup/element_update.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const std::string_view list_bytes = bytes.substr(0, split);
    const std::string_view kep_log_bytes
        = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);

    const SelectionList list = parse_selection_list(list_bytes);
    require(list.count >= 0 && static_cast<std::size_t>(list.count) <= MAX_SELECTION_ENTRIES);
    for (std::int16_t i = 0; i < list.count; ++i) {
        const SelectionEntry& entry = list.entries[static_cast<std::size_t>(i)];
        require(entry.source_name.size() <= SOURCE_NAME_CHARS);
        require(entry.element_name.size() <= ELEMENT_NAME_CHARS);
        require(entry.frequency_text.size() <= FREQUENCY_TEXT_CHARS);
    }

    for (const KepLogLine& line : split_kep_log(kep_log_bytes))
        require(line.text.size() <= KEP_LOG_LINE_LIMIT_CHARS);

    const ElementUpdate update = build_element_file(list, kep_log_bytes);
    // A kep.log that is not whole gives nothing but its fault.
    if (!update.fault.empty()) {
        require(update.results.empty() && update.element_file.empty());
        kep_log_not_whole_message(update);
        return 0;
    }
    require(update.results.size() == static_cast<std::size_t>(list.count));
    require(update.notes.size() == update.results.size());
    for (std::size_t i = 0; i < update.results.size(); ++i)
        require(update.notes[i].empty() == (update.results[i] == SetSearch::FOUND));
    std::size_t found = 0;
    for (const SetSearch result : update.results)
        found += result == SetSearch::FOUND ? 1 : 0;
    // Every record written ends in the CR LF after its frequency.
    const std::size_t records_end
        = found == 0 ? 0 : update.element_file.rfind("\r\n") + std::string_view("\r\n").size();
    require(records_end == update.element_file.size());
    parse_element_file(update.element_file);
    // Lines built from messages are whole two-line element lines.
    if (element_text_format(kep_log_bytes.substr(0, ELEMENT_TEXT_FORMAT_PEEK_BYTES))
        != ElementTextFormat::TWO_LINE)
        require(element_record_problems(update.element_file).empty());
    for (std::int16_t i = 0; i < list.count; ++i)
        progress_line(list.entries[static_cast<std::size_t>(i)]);
    return 0;
}
