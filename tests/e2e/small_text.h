#pragma once
// Texts of the small stroked font in screenshots: whether a spot shows exactly a given text, as
// this process draws it on its own headless screen with the program's font.

#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "support/png_image.h"

#include <gtest/gtest.h>
#include <string>

// Where a text of small font size 5 with left/top justification starts, and the rectangle
// (corners included) that holds it and nothing else drawn in its colour.
struct TextSpot {
    int x, y;
    int left, top, right, bottom;
};

// The GMT clock of the tracking screen at 640x480.
inline constexpr TextSpot GMT_CLOCK { 580, 464, 578, 462, 639, 479 };

// Whether the pixels of the colour in the spot are exactly those of the text drawn there.
inline bool shows_text(
    const PngImage& shot, const TextSpot& spot, const std::string& text, int color)
{
    static const bool started = [] {
        platform::start_headless_machine_once();
        int driver = VGA;
        int mode = VGAHI;
        initgraph(&driver, &mode, "");
        return driver == VGA;
    }();
    EXPECT_TRUE(started);
    cleardevice();
    setcolor(color);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(spot.x, spot.y, text.c_str());
    for (int y = spot.top; y <= spot.bottom; ++y)
        for (int x = spot.left; x <= spot.right; ++x)
            if ((getpixel(x, y) == color) != (shot.at(x, y) == color))
                return false;
    return true;
}
