/*
 * Formats in two vsnprintf passes, the first only measuring the length and the second writing into
 * a buffer of that size; the variadic form hands its arguments to the va_list form.
 */
#include "platform/base/formatted_text.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace platform {

std::string formatted_text_of(const char* format, std::va_list args)
{
    // Measuring uses up its list, so it works on a copy and args stays unread for the writing
    // pass.
    std::va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length is a formatting error; it gives an empty string, as empty output does.
    if (length <= 0)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string formatted_text(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string text = formatted_text_of(format, args);
    va_end(args);
    return text;
}

} // namespace platform
