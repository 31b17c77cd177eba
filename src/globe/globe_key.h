#pragma once
// The keys the globe's drawing passes answer to.

#include "platform/keyboard/keyboard.h"

#include <cstdint>
#include <optional>

enum GlobeKey : std::int16_t {
    GLOBE_KEY_NONE = 0, // any other key, or no key
    GLOBE_KEY_PRINT = 1, // F6 or "@"
    GLOBE_KEY_EXIT = -1, // Esc
};

// Reads the waiting key: one byte without echo, and a second one when the first is the zero
// byte of a function key; the last byte read decides. The key is consumed whatever it is.
GlobeKey read_waiting_globe_key();

// Nothing when no key byte is waiting (nothing is read), else read_waiting_globe_key. Inline:
// the coastline pass polls before every record, and most polls find nothing.
inline std::optional<GlobeKey> poll_globe_key()
{
    if (kbhit() == 0)
        return std::nullopt;
    return read_waiting_globe_key();
}

// poll_globe_key with no key as GLOBE_KEY_NONE.
GlobeKey read_globe_key();
