/*
 * Reads a file of element sets in one of several formats and finds sets in the result by number or
 * name. The first bytes decide the format, and the file is then read from its start by the
 * two-line or the message reader. Both produce ElementSet values by way of two element lines and
 * send the sets they leave out to one ProblemReport. A bad set therefore costs only itself, while
 * a file that cannot be opened gives no list at all.
 */
#include "commands/element_sets_file.h"

#include "orbit/element_file.h"
#include "orbit/omm_record.h"
#include "orbit/two_line_lines.h"
#include "platform/base/plain_text.h"
#include "platform/base/terminal_text.h"
#include "platform/files/files.h"
#include "setup/kep_log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr std::string_view LINE_1_START = "1 ";
constexpr std::string_view LINE_2_START = "2 ";
// A name line of the three-line form may begin so.
constexpr std::string_view NAME_LINE_START = "0 ";

using platform::without_surrounding_blanks;

// Problems named one by one up to the limit, then counted.
class ProblemReport {
public:
    // The format has to take a size_t and two strings, in that order.
    void line(const char* format, std::size_t where, std::string_view name, std::string_view what)
    {
        // Counting goes on past the limit, so 103 problems give 100 lines and a closing line that
        // says 3 more.
        if (++count_ > MOST_NAMED_ELEMENT_PROBLEMS)
            return;
        std::fprintf(stderr, format, where, platform::terminal_name(name).c_str(),
            std::string(what).c_str());
    }
    ~ProblemReport()
    {
        if (count_ > MOST_NAMED_ELEMENT_PROBLEMS)
            std::fprintf(
                stderr, ELEMENTS_MORE_PROBLEMS_MESSAGE, count_ - MOST_NAMED_ELEMENT_PROBLEMS);
        std::fflush(stderr);
    }
    ProblemReport() = default;
    // A copy would write the closing count a second time when it is destroyed.
    ProblemReport(const ProblemReport&) = delete;
    ProblemReport& operator=(const ProblemReport&) = delete;

private:
    std::size_t count_ = 0;
};

bool begins_with(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

std::string name_of_line(std::string_view line)
{
    std::string_view name = without_surrounding_blanks(line);
    // Blanks are cut before and after the mark is removed, so "0  ISS" gives "ISS".
    if (begins_with(name, NAME_LINE_START))
        name = without_surrounding_blanks(name.substr(NAME_LINE_START.size()));
    return std::string(name);
}

// Two-line sets: a name line (optional), element line 1, element line 2.
void read_two_line_sets(std::FILE* file, std::vector<ElementSet>& sets, ProblemReport& problems)
{
    KepLogReader reader(file);
    KepLogLine line;
    std::size_t number = 0;
    std::optional<std::string> name; // the line before, when it may be a name
    std::size_t name_number = 0;
    std::optional<KepLogLine> held; // a line read ahead
    const auto next = [&] {
        // A held line is handed out before the file is read again. It is counted here and not when
        // it was read ahead, which keeps the line numbers right.
        if (held) {
            line = std::move(*held);
            held.reset();
            ++number;
            return true;
        }
        if (!reader.read_line(line))
            return false;
        ++number;
        return true;
    };
    const auto drop_name = [&] {
        if (name)
            problems.line(ELEMENTS_LINE_PROBLEM_MESSAGE, name_number, *name, NOT_A_SET_PROBLEM);
        name.reset();
    };
    while (next()) {
        const std::string_view text = line.text;
        if (without_surrounding_blanks(text).empty()) {
            drop_name();
            continue;
        }
        if (begins_with(text, LINE_2_START)) {
            drop_name();
            problems.line(ELEMENTS_LINE_PROBLEM_MESSAGE, number, "", STRAY_LINE_2_PROBLEM);
            continue;
        }
        // Any other text may be the name of the next set. Of two such lines in a row the first is
        // reported and the second is kept.
        if (!begins_with(text, LINE_1_START)) {
            drop_name();
            name = name_of_line(text);
            name_number = number;
            continue;
        }
        // A problem is reported at the line where the set begins, which is the name line if there
        // is one.
        const std::size_t line_1_number = name ? name_number : number;
        const std::string set_name = name.value_or("");
        name.reset();
        const std::string line_1 = line.text;
        KepLogLine line_2;
        if (!reader.read_line(line_2)) {
            problems.line(
                ELEMENTS_LINE_PROBLEM_MESSAGE, line_1_number, set_name, NO_LINE_2_PROBLEM);
            break;
        }
        if (!begins_with(line_2.text, LINE_2_START)) {
            problems.line(
                ELEMENTS_LINE_PROBLEM_MESSAGE, line_1_number, set_name, NO_LINE_2_PROBLEM);
            held = std::move(line_2);
            continue;
        }
        ++number;
        // Checked before the conversion, so no elements are made from a damaged line.
        if (!element_line_checksum_holds(without_surrounding_blanks(line_1))
            || !element_line_checksum_holds(without_surrounding_blanks(line_2.text))) {
            problems.line(ELEMENTS_LINE_PROBLEM_MESSAGE, line_1_number, set_name, CHECKSUM_PROBLEM);
            continue;
        }
        ElementSet set = element_set_of_lines(set_name, line_1, line_2.text);
        // Replaces whatever name the conversion stored with the name as read.
        set.name = set_name;
        sets.push_back(std::move(set));
    }
    // A name at the very end of the file has no set after it and is reported too.
    drop_name();
}

std::string omm_problem_text(OmmProblem problem, OmmField field)
{
    const std::string name(omm_field_name(field));
    return problem == OmmProblem::MISSING_FIELD ? "no " + name : name + " is not a number";
}

std::string two_line_problem_text(TwoLineProblem problem, OmmField field)
{
    // The field matters only for the range problem; a catalogue number that is too large is named
    // by the problem alone.
    return problem == TwoLineProblem::CATALOGUE_NUMBER_TOO_LARGE
        ? std::string("catalogue number too large")
        : std::string(omm_field_name(field)) + " is out of range";
}

void read_omm_sets(std::FILE* file, ElementTextFormat format, std::vector<ElementSet>& sets,
    ProblemReport& problems)
{
    std::size_t record = 0;
    const OmmScan scan = read_omm(
        format,
        [file](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, file); },
        [&](const OmmText& text) {
            // Records are counted from 1 and those left out count too, so the number matches the
            // place in the file.
            ++record;
            const std::string name = text[OmmField::OBJECT_NAME].value_or("");
            const OmmConversion conversion = omm_elements(text);
            if (!conversion.elements) {
                problems.line(ELEMENTS_RECORD_PROBLEM_MESSAGE, record, name,
                    omm_problem_text(conversion.problem, conversion.field));
                // A record left out gives the scan the same answer as a good one.
                return true;
            }
            // The values are written as two element lines and read back, so these sets go through
            // the same conversion as two-line ones. A value that does not fit the lines leaves the
            // set out.
            const TwoLineBuild built = two_line_lines(*conversion.elements);
            if (!built.lines) {
                problems.line(ELEMENTS_RECORD_PROBLEM_MESSAGE, record, name,
                    two_line_problem_text(built.problem, built.field));
                return true;
            }
            ElementSet set = element_set_of_lines(name, built.lines->line_1, built.lines->line_2);
            set.name = conversion.elements->name;
            sets.push_back(std::move(set));
            return true;
        });
    // The sets read before the fault stay in the list.
    if (!scan.fault.empty())
        std::fprintf(
            stderr, ELEMENTS_NOT_WHOLE_MESSAGE, platform::terminal_name(scan.fault).c_str());
}

bool all_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        // The cast is needed because isdigit is undefined for negative char values.
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

bool name_begins_with(std::string_view name, std::string_view start)
{
    return name.size() >= start.size()
        && platform::same_name_ignoring_case(name.substr(0, start.size()), start);
}

std::optional<std::int64_t> catalogue_number_of_set(const ElementSet& set)
{
    // Comparing numbers instead of texts makes 5 and 00005 the same satellite.
    if (all_digits(set.catalogue))
        return platform::parse_number<std::int64_t>(set.catalogue);
    return catalogue_number_of_text(set.catalogue);
}

} // namespace

std::optional<std::vector<ElementSet>> read_element_sets_file(const std::string& path)
{
    const platform::FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        std::fprintf(stderr, ELEMENTS_FILE_MISSING_MESSAGE, platform::terminal_name(path).c_str());
        return std::nullopt;
    }
    std::string beginning(ELEMENT_TEXT_FORMAT_PEEK_BYTES, '\0');
    // A file shorter than the peek leaves only the bytes really read, without the zero filling.
    beginning.resize(std::fread(beginning.data(), 1, beginning.size(), file.get()));
    std::rewind(file.get());
    const ElementTextFormat format = element_text_format(beginning);
    std::vector<ElementSet> sets;
    {
        // The block ends the report's life here, so its closing count is written before the
        // message that no set was found.
        ProblemReport problems;
        if (format == ElementTextFormat::TWO_LINE)
            read_two_line_sets(file.get(), sets, problems);
        else
            read_omm_sets(file.get(), format, sets, problems);
    }
    if (sets.empty())
        std::fprintf(stderr, ELEMENTS_NONE_MESSAGE, platform::terminal_name(path).c_str());
    std::fflush(stderr);
    // A file that opened but held no usable set gives an empty list, not nothing.
    return sets;
}

std::vector<std::size_t> element_sets_named(
    const std::vector<ElementSet>& sets, std::string_view text)
{
    const std::string_view wanted = without_surrounding_blanks(text);
    std::optional<std::int64_t> number;
    // Digits too large to parse, or a text of catalogue-number length that is no such number,
    // leave number empty, and the text is then taken as the start of a name.
    if (all_digits(wanted))
        number = platform::parse_number<std::int64_t>(wanted);
    else if (wanted.size() == CATALOGUE_NUMBER_CHARS)
        number = catalogue_number_of_text(wanted);
    std::vector<std::size_t> named;
    for (std::size_t k = 0; k < sets.size(); ++k) {
        // A set whose own catalogue number cannot be read compares as empty and so never matches a
        // number. Every match is returned, in file order, because several sets may share a number
        // or a beginning.
        const bool match = number ? catalogue_number_of_set(sets[k]) == number
                                  : name_begins_with(sets[k].name, wanted);
        if (match)
            named.push_back(k);
    }
    return named;
}
