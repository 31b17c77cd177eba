#include "commands/element_update_command.h"

#include "platform/base/formatted_text.h"
#include "platform/base/terminal_text.h"
#include "platform/files/files.h"
#include "setup/element_update.h"

namespace {

// The entry's progress line as the terminal gets it: laid out by the byte as on the PC's
// screen, then in UTF-8, the control bytes of its names as "?" (the file gets the names as they
// are).
std::string progress_line_for_terminal(SelectionEntry entry)
{
    entry.source_name = platform::without_controls(entry.source_name);
    entry.element_name = platform::without_controls(entry.element_name);
    return platform::terminal_text(progress_line(entry));
}

} // namespace

int run_element_update_command(std::ostream& out, std::ostream& err)
{
    const auto list = read_selection_list();
    if (!list) {
        err << UPDATE_NO_LIST_MESSAGE;
        return UPDATE_FILE_PROBLEM_STATUS;
    }
    out << selection_count_message(list->count);
    const auto built = build_element_file_from_kep_log(*list);
    if (!built) {
        out.flush();
        err << UPDATE_NO_KEP_LOG_MESSAGE;
        return UPDATE_FILE_PROBLEM_STATUS;
    }
    const ElementUpdate& update = *built;
    if (!update.fault.empty()) {
        out.flush();
        err << platform::formatted_text(UPDATE_KEP_LOG_NOT_WHOLE_FORMAT, update.fault.c_str());
        return UPDATE_FILE_PROBLEM_STATUS;
    }
    bool all_found = true;
    for (std::size_t i = 0; i < update.results.size(); ++i) {
        out << progress_line_for_terminal(list->entries[i]) << update.notes[i];
        all_found = all_found && update.results[i] == SetSearch::FOUND;
    }
    out << '\n';
    out.flush();
    if (nothing_found(update)) {
        err << UPDATE_NOTHING_FOUND_MESSAGE;
        return UPDATE_SOME_MISSING_STATUS;
    }
    if (!write_element_file(update.element_file)) {
        err << UPDATE_NOT_WRITTEN_MESSAGE;
        return UPDATE_FILE_PROBLEM_STATUS;
    }
    return all_found ? UPDATE_ALL_FOUND_STATUS : UPDATE_SOME_MISSING_STATUS;
}
