/*
 * Borrows the top of the screen for a message: pixels, colour and viewport are saved first, the
 * text is held by a blocking delay, and the three are then put back.
 */
#include "print/band_message.h"

#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int MESSAGE_BAND_BOTTOM = 20;
constexpr int MESSAGE_X = 10;
constexpr int MESSAGE_Y = 5;
constexpr int MESSAGE_COLOR = LIGHTRED;
constexpr int MESSAGE_SIZE = 5;

} // namespace

void show_band_message(std::string_view text, int beeps)
{
    viewporttype viewport {};
    getviewsettings(&viewport);
    // Image and drawing coordinates count from the viewport's corner, so the full-screen viewport
    // must stay in force from getimage until putimage has run.
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    std::vector<std::uint8_t> band(imagesize(0, 0, getmaxx(), MESSAGE_BAND_BOTTOM));
    getimage(0, 0, getmaxx(), MESSAGE_BAND_BOTTOM, band.data());
    const int color = getcolor();
    const int right = getmaxx();
    // The last point repeats the first to close the outline: ten values make 5 points.
    const std::array<int, 10> band_shape { 0, 0, right, 0, right, MESSAGE_BAND_BOTTOM, 0,
        MESSAGE_BAND_BOTTOM, 0, 0 };
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, BLACK);
    fillpoly(static_cast<int>(band_shape.size() / 2), band_shape.data());
    setcolor(MESSAGE_COLOR);
    settextstyle(SMALL_FONT, HORIZ_DIR, MESSAGE_SIZE);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    // A string_view need not end in a zero byte; the copy supplies it.
    outtextxy(MESSAGE_X, MESSAGE_Y, std::string(text).c_str());
    if (beeps > 0)
        platform::console_write(std::string(static_cast<std::size_t>(beeps), '\a'));
    delay(BAND_MESSAGE_SHOWN_MS);
    putimage(0, 0, band.data(), COPY_PUT);
    setcolor(color);
    setviewport(viewport.left, viewport.top, viewport.right, viewport.bottom, viewport.clip);
}
