#include "setup/element_update.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "state/element_loading.h"
#include "state/messages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr std::string_view CR_LF = "\r\n";
constexpr int OVERWRITE_REFUSED = 'N';

void append_line(std::string& out, const KepLogLine& line)
{
    out += line.text;
    out += line.line_end.empty() ? CR_LF : std::string_view(line.line_end);
}

bool element_file_exists()
{
    std::FILE* file = platform::open_for_reading(ELEMENT_FILE_NAME);
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

// The overwrite question: true to go on. One key, echoed, a small letter counting as its
// capital; any answer but N needs one more key press.
bool overwrite_allowed()
{
    write_message(platform::BEEP);
    write_message(OVERWRITE_QUESTION);
    if (std::toupper(getche()) == OVERWRITE_REFUSED)
        return false;
    getch();
    return true;
}

void show_failure(std::string_view message)
{
    write_message(platform::BEEP);
    show_message_and_wait(message);
}

} // namespace

ElementUpdate build_element_file(const SelectionList& list, KepLogReader& kep_log)
{
    ElementUpdate update;
    for (std::int16_t i = 0; i < list.count; ++i) {
        const SelectionEntry& entry = list.entries[static_cast<std::size_t>(i)];
        kep_log.rewind();
        const FoundSet found = find_element_set(kep_log, entry.source_name);
        update.results.push_back(found.result);
        if (found.result != SetSearch::FOUND)
            continue;
        update.element_file += entry.element_name;
        update.element_file += CR_LF;
        append_line(update.element_file, found.line_1);
        append_line(update.element_file, found.line_2);
        update.element_file += entry.frequency_text;
        update.element_file += CR_LF;
    }
    return update;
}

ElementUpdate build_element_file(const SelectionList& list, std::string_view kep_log_bytes)
{
    KepLogReader kep_log(kep_log_bytes);
    return build_element_file(list, kep_log);
}

std::optional<ElementUpdate> build_element_file_from_kep_log(const SelectionList& list)
{
    std::FILE* file = platform::open_for_reading(KEP_LOG_FILE_NAME);
    if (file == nullptr)
        return std::nullopt;
    KepLogReader kep_log(file);
    ElementUpdate update = build_element_file(list, kep_log);
    std::fclose(file);
    return update;
}

bool nothing_found(const ElementUpdate& update)
{
    return !update.results.empty()
        && std::none_of(update.results.begin(), update.results.end(),
            [](SetSearch result) { return result == SetSearch::FOUND; });
}

std::string progress_line(const SelectionEntry& entry)
{
    return platform::formatted_text(PROGRESS_LINE_FORMAT, entry.source_name.c_str(),
        entry.element_name.c_str(), entry.frequency_text.c_str());
}

std::string_view missing_set_note(SetSearch result)
{
    switch (result) {
    case SetSearch::NOT_FOUND:
        return NOT_FOUND_NOTE;
    case SetSearch::INCOMPLETE:
        return INCOMPLETE_NOTE;
    case SetSearch::FOUND:
        break;
    }
    return {};
}

bool write_element_file(std::string_view bytes)
{
    // A tarv.dat that is the user's own link to a shared catalogue keeps pointing to it.
    return platform::replace_file(
        ELEMENT_FILE_WRITE_NAME, bytes, platform::LinkAtTarget::FOLLOW_OWN);
}

void run_element_update()
{
    if (!load_selection_list())
        return;
    if (element_file_exists() && !overwrite_allowed())
        return;
    const SelectionList& list = selection_list();
    const auto built = build_element_file_from_kep_log(list);
    if (!built) {
        show_failure(KEP_LOG_MISSING_MESSAGE);
        return;
    }
    const ElementUpdate& update = *built;
    for (std::size_t i = 0; i < update.results.size(); ++i) {
        write_message(progress_line(list.entries[i]));
        if (update.results[i] != SetSearch::FOUND) {
            write_message(platform::BEEP);
            write_message(platform::BEEP);
            write_message(missing_set_note(update.results[i]));
        }
    }
    // The user listed satellites and none is there: an empty file would lose every set.
    if (nothing_found(update)) {
        write_message(platform::BEEP);
        write_message(NOTHING_FOUND_MESSAGE);
        show_message_and_wait(UPDATE_DONE_MESSAGE);
        return;
    }
    // The old file is replaced only now that the new one is complete.
    if (!write_element_file(update.element_file)) {
        show_failure(ELEMENT_FILE_NOT_WRITTEN_MESSAGE);
        return;
    }
    show_message_and_wait(UPDATE_DONE_MESSAGE);
}
