#pragma once
// Text written forwards into a buffer the caller gives room, for the texts made at every step of
// a prediction run (the listing's time stamp and record line): no allocation and no check per
// character, as a growing string would make.

#include <cstddef>
#include <string_view>

namespace platform {

struct CharWriter {
    char* at; // where the next character goes
    void put(char c) { *at++ = c; }
    void put(std::string_view text)
    {
        for (const char c : text)
            *at++ = c;
    }
    void put_repeated(char c, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            *at++ = c;
    }
};

} // namespace platform
