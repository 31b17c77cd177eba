/*
 * Owns the storage behind the display: reset_framebuffer sizes and clears the pages for a mode,
 * and raw_pixel and set_raw_pixel index them by whole-screen coordinates, with assertions as the
 * sole range check.
 */
#include "platform/graphics/framebuffer.h"

#include <cassert>
#include <cstddef>

namespace platform {

Framebuffer display_adapter;

namespace {

std::size_t pixel_index(int x, int y)
{
    const Framebuffer& fb = framebuffer();
    assert(x >= 0 && x < fb.width && y >= 0 && y < fb.height);
    // Row-major index: (3, 2) on a 640-wide screen is 2 * 640 + 3 = 1283.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width)
        + static_cast<std::size_t>(x);
}

} // namespace

void reset_framebuffer(int width, int height, int page_count)
{
    Framebuffer& fb = framebuffer();
    fb.width = width;
    fb.height = height;
    fb.page_count = page_count;
    fb.active_page = 0;
    fb.visual_page = 0;
    // Both vectors are sized, even when page_count is 1; page_count alone decides which pages may
    // be used.
    for (auto& page : fb.pages)
        page.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    mark_changed();
}

std::uint8_t raw_pixel(int page, int x, int y)
{
    assert(page >= 0 && page < framebuffer().page_count);
    return framebuffer().pages[static_cast<std::size_t>(page)][pixel_index(x, y)];
}

// Leaves the revision alone, so the caller runs mark_changed once its drawing is done.
void set_raw_pixel(int page, int x, int y, std::uint8_t color)
{
    assert(page >= 0 && page < framebuffer().page_count);
    framebuffer().pages[static_cast<std::size_t>(page)][pixel_index(x, y)] = color;
}

namespace {

bool (*display_probe)() = nullptr;

} // namespace

bool display_available()
{
    return display_probe != nullptr && display_probe();
}

void set_display_probe(bool (*probe)())
{
    display_probe = probe;
}

} // namespace platform
