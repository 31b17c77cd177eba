#pragma once
// Graphics tests run on the headless machine with a freshly started screen.

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Starts graphics in the mode (VGAHI: one 640x480 page, VGAMED: two 640x350 pages); the
// screen is black, the drawing state as initgraph leaves it.
inline void start_graphics(int mode)
{
    platform::start_headless_machine_once();
    int driver = VGA;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(driver, VGA) << "initgraph failed";
}

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { start_graphics(VGAHI); }
};

// Inclusive bounding box of the pixels of one colour on a page; empty (right < left) if none.
struct PixelBox {
    int left, top, right, bottom;
    int count;
};

// The same within the inclusive screen rectangle (left, top)-(right, bottom).
inline PixelBox pixels_in(int page, int color, int left, int top, int right, int bottom)
{
    PixelBox box { right + 1, bottom + 1, left - 1, top - 1, 0 };
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (platform::raw_pixel(page, x, y) == color) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    return box;
}

inline PixelBox pixels_of(int page, int color)
{
    return pixels_in(page, color, 0, 0, getmaxx(), getmaxy());
}

// A copy of a whole page.
inline std::vector<std::uint8_t> page_copy(int page)
{
    return framebuffer().pages[static_cast<std::size_t>(page)];
}
