#pragma once
// printf-style formatting into a std::string, for the command-line tables' short texts.

#include <algorithm>
#include <cstdio>
#include <string>

inline constexpr std::size_t FORMATTED_TEXT_BYTES = 256;

// The text snprintf makes of the format and values, cut at FORMATTED_TEXT_BYTES - 1 characters
// ("" when the format fails).
template <typename... Values> std::string formatted_text(const char* format, Values... values)
{
    char text[FORMATTED_TEXT_BYTES];
    const int length = std::snprintf(text, sizeof text, format, values...);
    if (length <= 0)
        return {};
    return std::string(text, std::min(static_cast<std::size_t>(length), sizeof text - 1));
}
