#pragma once
// The emulated display adapter's memory: up to two pages of one byte (a palette index 0..15)
// per pixel, row-major, width 640 and height 350 or 480. Drawing code writes through the
// graphics operations (graphics.h); the window and the screenshot writer read the visual page.

#include <array>
#include <cstdint>
#include <vector>

struct Framebuffer {
    int width = 640;
    int height = 480;
    int page_count = 1;
    int active_page = 0;
    int visual_page = 0;
    std::array<std::vector<std::uint8_t>, 2> pages { std::vector<std::uint8_t>(640 * 480),
        std::vector<std::uint8_t>(640 * 480) };
    // Bumped by every operation that may have changed a page; the window presents only when the
    // visual page's revision differs from the one it showed last.
    std::uint64_t revision = 0;
    // True between initgraph and closegraph; otherwise the display shows the text screen.
    bool graphics_on = false;
    // Bumped by initgraph and closegraph: the console sets its cursor and window back at the
    // next write, as after a BIOS mode set.
    std::uint64_t mode_sets = 0;
};

namespace platform {

// The one display adapter of the program, defined in framebuffer.cpp. An object of its own
// rather than a function's static: every pixel operation asks for it, and a first-use guard
// would cost each one.
extern Framebuffer display_adapter;

} // namespace platform

inline Framebuffer& framebuffer()
{
    return platform::display_adapter;
}

namespace platform {

// True when a display can be shown: what the probe the machine set says (always in headless
// mode, else whether a window can open); false before one is set. detectgraph asks it.
bool display_available();
void set_display_probe(bool (*probe)());

// Sets the screen geometry and clears every page to colour 0.
void reset_framebuffer(int width, int height, int page_count);

// Raw pixel access on a page. Callers must do clipping: coordinates are asserted in range.
std::uint8_t raw_pixel(int page, int x, int y);
void set_raw_pixel(int page, int x, int y, std::uint8_t color);

// Marks the framebuffer changed (call once per drawing operation).
inline void mark_changed()
{
    ++framebuffer().revision;
}

} // namespace platform
