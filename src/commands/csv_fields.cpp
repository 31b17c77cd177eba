/*
 * Appends numbers and texts to a CSV row; the caller writes the separators between them.
 */
#include "commands/csv_fields.h"

#include <charconv>

namespace {

constexpr std::size_t DOUBLE_TEXT_BYTES = 32;

} // namespace

void append_csv_double(std::string& row, double value)
{
    char text[DOUBLE_TEXT_BYTES];
    const auto result = std::to_chars(text, text + sizeof text, value);
    row.append(text, result.ptr);
}

void append_csv_text(std::string& row, std::string_view text)
{
    // Most texts pass through unquoted; a text such as 5" dish becomes "5"" dish".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        row += text;
        return;
    }
    row += '"';
    for (const char c : text) {
        if (c == '"')
            row += '"';
        row += c;
    }
    row += '"';
}
