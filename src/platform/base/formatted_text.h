#pragma once
// printf-style formatting into a string, for messages built before they are written anywhere.

#include <cstdarg>
#include <string>

namespace platform {

// What printf would write, as a string.
[[gnu::format(printf, 1, 2)]] std::string formatted_text(const char* format, ...);

// The same with the arguments as a va_list (which it uses up).
std::string formatted_text_of(const char* format, std::va_list args);

} // namespace platform
