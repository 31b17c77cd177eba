#pragma once
// Reads a screen dump back from the printer bytes: the strips of bit-image lines turned back
// into the screen's dots, for comparing a printout with the screen it came from.

#include "support/png_image.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PrintedDump {
    int width = 0; // pixels of the screen: 8 per strip
    int height = 0; // data bytes per strip: one per screen row
    int strips = 0;
    // Row by row: true where a dot was printed.
    std::vector<bool> dots;
    std::size_t bytes = 0; // what the dump took of the stream, its form feed included

    bool at(int x, int y) const
    {
        return dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
            + static_cast<std::size_t>(x)];
    }
};

// The first dump in the bytes: ESC "3" 21, ten line feeds, strips of ESC "*" m n1 n2 with 79
// margin columns, one byte per screen row and a trailing zero, each followed by CR LF, then
// ESC "2" and a form feed. The screen is taken as screen_width pixels wide (the strips run
// from its right edge leftwards). Nothing when the bytes are no such dump.
std::optional<PrintedDump> read_printed_dump(std::string_view bytes, int screen_width);

// How many pixels of the screenshot the dump prints wrongly: a dot where the screen has paper
// (colour 0 or 1), or paper where it has another colour.
int dots_differing_from(const PrintedDump& dump, const PngImage& screen);
