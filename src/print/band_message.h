#pragma once
// A short message over the top band of the screen: the band (rows 0 to 20 of the active page,
// whatever viewport is in force) is painted black, the text written in light red in the small
// font at size 5, the beeps sounded, and after BAND_MESSAGE_SHOWN_MS the band is put back as it
// was. The colour and the viewport are left as they were found; the text style is left as the
// message's (callers set their own before drawing, as every drawing operation does).

#include <string_view>

inline constexpr unsigned BAND_MESSAGE_SHOWN_MS = 2000;

// Shows text over the top band for BAND_MESSAGE_SHOWN_MS after writing beeps BEL characters to
// the console; waits for no key.
void show_band_message(std::string_view text, int beeps);
