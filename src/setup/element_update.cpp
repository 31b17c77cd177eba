/*
 * Builds a new element file from kep.log and the selection list and replaces the old file with it.
 * The beginning of kep.log decides the path: two-line text is searched once per list entry, while
 * message formats are read in one pass and their records converted to two-line form. Both paths
 * give an ElementUpdate with one result and one note per entry, in list order, and the file's
 * bytes gathered in memory. run_element_update asks, builds, reports and writes last, so a failure
 * before that leaves the old file as it was.
 */
#include "setup/element_update.h"

#include "orbit/omm_record.h"
#include "orbit/two_line_lines.h"
#include "platform/base/formatted_text.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/keyboard/keyboard.h"
#include "state/element_loading.h"
#include "state/messages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr std::string_view CR_LF = "\r\n";
constexpr int OVERWRITE_REFUSED = 'N';

// Keeps the line end the source had. A line without one, such as the last of a file that stops
// short, gets CR LF, so that the next line cannot run into it.
void append_line(std::string& out, const KepLogLine& line)
{
    out += line.text;
    out += line.line_end.empty() ? CR_LF : std::string_view(line.line_end);
}

// Tells whether the file can be opened for reading; one that exists but cannot be opened counts as
// absent, and the overwrite question is not asked.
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

// Writes one entry as name, two element lines and frequency. The element lines must bring their
// own line ends; a caller may also pass both in line_1 and leave line_2 empty.
void append_record(
    std::string& out, const SelectionEntry& entry, std::string_view line_1, std::string_view line_2)
{
    out += entry.element_name;
    out += CR_LF;
    out += line_1;
    out += line_2;
    out += entry.frequency_text;
    out += CR_LF;
}

std::string field_note(const char* format, OmmField field)
{
    return platform::formatted_text(format, std::string(omm_field_name(field)).c_str());
}

// The note of a record that cannot be written, or its two lines, each with CR LF.
struct RecordLines {
    std::string note;
    std::string line_1;
    std::string line_2;
};

// An empty note means success, and callers test just that. The checks run in the order of the
// conversion: a missing field, a field that is no number, then a value the two-line form cannot
// hold, so the note names the first obstacle met.
RecordLines record_lines(const OmmText& record)
{
    const OmmConversion conversion = omm_elements(record);
    if (conversion.problem == OmmProblem::MISSING_FIELD)
        return { field_note(FIELD_MISSING_NOTE_FORMAT, conversion.field), {}, {} };
    if (!conversion.elements)
        return { field_note(NOT_A_NUMBER_NOTE_FORMAT, conversion.field), {}, {} };
    const TwoLineBuild built = two_line_lines(*conversion.elements);
    if (built.problem == TwoLineProblem::CATALOGUE_NUMBER_TOO_LARGE)
        return { std::string(CATALOGUE_NUMBER_TOO_LARGE_NOTE), {}, {} };
    if (!built.lines)
        return { field_note(OUT_OF_RANGE_NOTE_FORMAT, built.field), {}, {} };
    return { {}, built.lines->line_1 + std::string(CR_LF),
        built.lines->line_2 + std::string(CR_LF) };
}

// The update from a kep.log of messages, read once to its end: each entry takes the first
// record its source name begins, and only a whole file gives records.
ElementUpdate build_from_messages(
    const SelectionList& list, ElementTextFormat format, const ReadBytes& read)
{
    const auto count = static_cast<std::size_t>(list.count);
    std::vector<std::optional<OmmText>> matched(count);
    const OmmScan scan = read_omm(format, read, [&](const OmmText& record) {
        const std::optional<std::string>& object_name = record[OmmField::OBJECT_NAME];
        const std::string_view name = object_name ? std::string_view(*object_name) : "";
        // The entry's name has to begin the record's name: "ABC 1" takes "ABC 10" too if that
        // comes first in the file. There is no break, so one record can serve several entries.
        for (std::size_t i = 0; i < count; ++i)
            if (!matched[i] && name.starts_with(list.entries[i].source_name))
                matched[i] = record;
        // Asks for the next record even when every entry has its match, so that a fault further on
        // in the file is still found.
        return true;
    });
    ElementUpdate update;
    // With a fault no results are given at all, so the records matched before it do not reach the
    // element file.
    if (!scan.fault.empty()) {
        update.fault = scan.fault;
        return update;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!matched[i]) {
            // Each entry adds exactly one result and one note, found or not; run_element_update
            // reads both by the entry's index.
            update.results.push_back(SetSearch::NOT_FOUND);
            update.notes.emplace_back(NOT_FOUND_NOTE);
            continue;
        }
        RecordLines lines = record_lines(*matched[i]);
        update.results.push_back(lines.note.empty() ? SetSearch::FOUND : SetSearch::UNUSABLE);
        if (lines.note.empty())
            append_record(update.element_file, list.entries[i], lines.line_1, lines.line_2);
        // The move empties the note, so it has to come after the two tests of it above.
        update.notes.push_back(std::move(lines.note));
    }
    return update;
}

// The reader borrows the file: the caller keeps it open while reading and closes it afterwards.
ReadBytes reader_of_file(std::FILE* file)
{
    return [file](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, file); };
}

} // namespace

ElementUpdate build_element_file(const SelectionList& list, KepLogReader& kep_log)
{
    ElementUpdate update;
    for (std::int16_t i = 0; i < list.count; ++i) {
        const SelectionEntry& entry = list.entries[static_cast<std::size_t>(i)];
        // Each search starts from the top, so the order of the list need not be the order of
        // kep.log, and two entries can use the same set.
        kep_log.rewind();
        const FoundSet found = find_element_set(kep_log, entry.source_name);
        update.results.push_back(found.result);
        update.notes.emplace_back(missing_set_note(found.result));
        if (found.result != SetSearch::FOUND)
            continue;
        std::string lines;
        append_line(lines, found.line_1);
        append_line(lines, found.line_2);
        append_record(update.element_file, entry, lines, {});
    }
    return update;
}

ElementUpdate build_element_file(const SelectionList& list, std::string_view kep_log_bytes)
{
    const ElementTextFormat format
        = element_text_format(kep_log_bytes.substr(0, ELEMENT_TEXT_FORMAT_PEEK_BYTES));
    if (format != ElementTextFormat::TWO_LINE) {
        std::string_view rest = kep_log_bytes;
        // Works like fread on memory: each call hands out the next bytes and shortens the rest,
        // and returns 0 once nothing is left.
        return build_from_messages(list, format, [&rest](char* buffer, std::size_t size) {
            const std::size_t given = rest.copy(buffer, size);
            rest.remove_prefix(given);
            return given;
        });
    }
    KepLogReader kep_log(kep_log_bytes);
    return build_element_file(list, kep_log);
}

std::optional<ElementUpdate> build_element_file_from_kep_log(const SelectionList& list)
{
    std::FILE* file = platform::open_for_reading(KEP_LOG_FILE_NAME);
    if (file == nullptr)
        return std::nullopt;
    std::string beginning(ELEMENT_TEXT_FORMAT_PEEK_BYTES, '\0');
    // Cut to the bytes really read, so a file shorter than the peek is judged by its own text and
    // not by the padding.
    beginning.resize(std::fread(beginning.data(), 1, beginning.size(), file));
    // The peek has moved the file position; without going back, the message reader would miss the
    // beginning of the text.
    std::rewind(file);
    const ElementTextFormat format = element_text_format(beginning);
    ElementUpdate update;
    if (format == ElementTextFormat::TWO_LINE) {
        KepLogReader kep_log(file);
        update = build_element_file(list, kep_log);
    } else {
        update = build_from_messages(list, format, reader_of_file(file));
    }
    std::fclose(file);
    return update;
}

std::string kep_log_not_whole_message(const ElementUpdate& update)
{
    return platform::formatted_text(KEP_LOG_NOT_WHOLE_FORMAT, update.fault.c_str());
}

// An empty selection list gives false, so it goes on to write an empty element file instead of
// reporting that nothing was found.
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
    case SetSearch::UNUSABLE: // its note names the field at fault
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

// The overwrite question comes before kep.log is read, so a refusal costs no search. A selection
// list that does not load ends the update without a further message from here.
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
    if (!update.fault.empty()) {
        show_failure(kep_log_not_whole_message(update));
        return;
    }
    for (std::size_t i = 0; i < update.results.size(); ++i) {
        write_message(progress_line(list.entries[i]));
        // A missing set is reported but does not stop the update. One found entry is enough for
        // the file to be written, and it then holds the found sets alone: with three entries and
        // one missing, the new file has two.
        if (update.results[i] != SetSearch::FOUND) {
            write_message(platform::BEEP);
            write_message(platform::BEEP);
            write_message(update.notes[i]);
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
