#include "orbit/element_file.h"

#include "orbit/two_line_lines.h"
#include "platform/base/text_mode.h"
#include "platform/base/units.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// A field of a line: its first column, counted from 1, and its width in characters.
struct Column {
    std::size_t first;
    std::size_t width;
};

// Element line 1 (the second line of a record).
constexpr Column CATALOGUE_COLUMNS { 3, 5 };
constexpr Column EPOCH_YEAR_COLUMNS { 19, 2 };
constexpr Column EPOCH_DAY_COLUMNS { 21, 12 };
// B*: a sign, five digits after an implied decimal point, and a signed power of ten.
constexpr Column BSTAR_COLUMNS { 54, 8 };
constexpr std::size_t BSTAR_MANTISSA_CHARS = 6;
// Element line 2 (the third line of a record).
constexpr Column INCLINATION_COLUMNS { 9, 8 };
constexpr Column RAAN_COLUMNS { 18, 8 };
constexpr Column ECCENTRICITY_COLUMNS { 27, 7 };
constexpr Column ARG_PERIGEE_COLUMNS { 35, 8 };
constexpr Column MEAN_ANOMALY_COLUMNS { 44, 8 };
constexpr Column MEAN_MOTION_COLUMNS { 53, 11 };
constexpr Column REVOLUTION_COLUMNS { 64, 5 };
// The frequency line (the fourth line of a record).
constexpr Column FREQUENCY_COLUMNS { 1, 6 };

constexpr std::size_t LINE_LIMIT_CHARS = 79;
constexpr std::size_t CHECKSUM_COLUMN = 69;
constexpr std::string_view LINE_1_START = "1 ";
constexpr std::string_view LINE_2_START = "2 ";
using platform::SECONDS_PER_DAY;
constexpr std::size_t NAME_LIMIT_CHARS = 11;

// The eccentricity is written without its leading decimal point.
constexpr std::string_view ECCENTRICITY_PREFIX = ".";

constexpr std::int16_t FIRST_TWO_DIGIT_YEAR_OF_1900S = 57;
constexpr std::int16_t CENTURY_1900 = 1900;
constexpr std::int16_t CENTURY_2000 = 2000;

// The field's characters as if it were cut out of the line; shorter (or empty) where the line
// ends inside it.
std::string cut(const std::string& line, Column column)
{
    if (line.size() < column.first)
        return {};
    return line.substr(column.first - 1, column.width);
}

double real_value(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// The real value truncated towards zero. Only corrupt text can lie outside the 32-bit range:
// it is clamped to the range, and a NaN reads as 0, so the conversion is always defined.
std::int32_t truncated_int32(double value)
{
    constexpr double LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr double HIGHEST = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value))
        return 0;
    if (value <= LOWEST)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= HIGHEST)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// " 10617-3" is 0.10617e-3; blanks in the digits count as zeros, a field without digits is 0.
double bstar_value(const std::string& field)
{
    if (field.size() < BSTAR_MANTISSA_CHARS)
        return 0.0;
    std::string text(1, field[0] == '-' ? '-' : '+');
    text += "0.";
    for (std::size_t i = 1; i < BSTAR_MANTISSA_CHARS; ++i)
        text += field[i] == ' ' ? '0' : field[i];
    text += 'e';
    for (std::size_t i = BSTAR_MANTISSA_CHARS; i < field.size(); ++i)
        if (field[i] != ' ')
            text += field[i];
    const double value = real_value(text);
    return std::isfinite(value) ? value : 0.0;
}

ElementSet element_set_of(const std::string& name_line, const std::string& line_1,
    const std::string& line_2, const std::string& frequency_line)
{
    ElementSet set;
    set.name = name_line.substr(0, NAME_LIMIT_CHARS);
    // Two characters hold -9..99, well inside 16 bits.
    set.epoch_year = static_cast<std::int16_t>(
        std::strtol(cut(line_1, EPOCH_YEAR_COLUMNS).c_str(), nullptr, 10));
    set.epoch_day = real_value(cut(line_1, EPOCH_DAY_COLUMNS));
    set.bstar = bstar_value(cut(line_1, BSTAR_COLUMNS));
    set.catalogue = cut(line_1, CATALOGUE_COLUMNS);
    std::erase(set.catalogue, ' ');
    set.inclination = real_value(cut(line_2, INCLINATION_COLUMNS));
    set.raan = real_value(cut(line_2, RAAN_COLUMNS));
    std::string eccentricity_text(ECCENTRICITY_PREFIX);
    eccentricity_text.append(cut(line_2, ECCENTRICITY_COLUMNS));
    set.eccentricity = real_value(eccentricity_text);
    set.arg_perigee = real_value(cut(line_2, ARG_PERIGEE_COLUMNS));
    set.mean_anomaly = real_value(cut(line_2, MEAN_ANOMALY_COLUMNS));
    set.mean_motion = real_value(cut(line_2, MEAN_MOTION_COLUMNS));
    set.revolution = truncated_int32(real_value(cut(line_2, REVOLUTION_COLUMNS)));
    set.frequency = real_value(cut(frequency_line, FREQUENCY_COLUMNS));
    return set;
}

// The lines of one record; the frequency line may be missing (then empty).
struct RecordLines {
    std::string name;
    std::string line_1;
    std::string line_2;
    std::string frequency;
};

// Calls back for each record, at most MAX_SATELLITES. A record whose two element lines are cut
// off by the end of the file ends the reading.
template <typename Callback> void for_each_record(std::string_view bytes, Callback callback)
{
    platform::TextLines lines(bytes);
    for (int n = 0; n < MAX_SATELLITES; ++n) {
        const auto name_line = lines.next_line(LINE_LIMIT_CHARS);
        if (!name_line)
            return;
        const auto line_1 = lines.next_line(LINE_LIMIT_CHARS);
        const auto line_2 = lines.next_line(LINE_LIMIT_CHARS);
        // Without both element lines there is no set to propagate.
        if (!line_1 || !line_2)
            return;
        const auto frequency_line = lines.next_line(LINE_LIMIT_CHARS);
        callback(RecordLines { *name_line, *line_1, *line_2, frequency_line.value_or("") });
    }
}

// The checksum digit in column 69 is the one the line's first 68 columns give.
bool checksum_holds(const std::string& line)
{
    if (line.size() < CHECKSUM_COLUMN)
        return false;
    const char check = line[CHECKSUM_COLUMN - 1];
    return check >= '0' && check <= '9' && two_line_checksum(line) == check - '0';
}

} // namespace

ElementSet element_set_of_lines(
    std::string_view name, std::string_view line_1, std::string_view line_2)
{
    return element_set_of(std::string(name), std::string(line_1.substr(0, LINE_LIMIT_CHARS)),
        std::string(line_2.substr(0, LINE_LIMIT_CHARS)), {});
}

bool element_line_checksum_holds(std::string_view line)
{
    return checksum_holds(std::string(line));
}

std::vector<ElementSet> parse_element_file(std::string_view bytes)
{
    std::vector<ElementSet> sets;
    for_each_record(bytes, [&](const RecordLines& r) {
        sets.push_back(element_set_of(r.name, r.line_1, r.line_2, r.frequency));
    });
    return sets;
}

std::vector<RecordProblem> element_record_problems(std::string_view bytes)
{
    std::vector<RecordProblem> problems;
    int record = 0;
    for_each_record(bytes, [&](const RecordLines& r) {
        ++record;
        std::string what;
        if (!r.line_1.starts_with(LINE_1_START) || !r.line_2.starts_with(LINE_2_START))
            what = "its element lines do not begin with \"1 \" and \"2 \"";
        else if (!checksum_holds(r.line_1))
            what = "the checksum of its first element line fails";
        else if (!checksum_holds(r.line_2))
            what = "the checksum of its second element line fails";
        if (!what.empty())
            problems.push_back({ record, r.name.substr(0, NAME_LIMIT_CHARS), what });
    });
    return problems;
}

double epoch_instant_s(const ElementSet& elements)
{
    using namespace std::chrono;
    const sys_days year_start = year { epoch_calendar_year(elements) } / January / 1;
    const double days_before = static_cast<double>(year_start.time_since_epoch().count());
    return (days_before + elements.epoch_day - 1.0) * SECONDS_PER_DAY;
}

std::int16_t calendar_year_of_epoch_digits(std::int16_t epoch_year)
{
    const std::int16_t century
        = epoch_year >= FIRST_TWO_DIGIT_YEAR_OF_1900S ? CENTURY_1900 : CENTURY_2000;
    return static_cast<std::int16_t>(century + epoch_year);
}

std::int16_t epoch_calendar_year(const ElementSet& elements)
{
    return calendar_year_of_epoch_digits(elements.epoch_year);
}
