#pragma once
// Reading back the command-line tables' CSV in tests: lines and fields, and numbers that must
// be whole fields.

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

// The parts of the text between separators; a separator at the end gives an empty last part.
inline std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// The lines of the text without their line ends (LF or CR LF).
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The field as a double; a failure when the field is not one number from end to end.
inline double number(const std::string& field)
{
    double value = std::nan("");
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    EXPECT_EQ(result.ptr, field.data() + field.size()) << "not a whole number: " << field;
    return value;
}
