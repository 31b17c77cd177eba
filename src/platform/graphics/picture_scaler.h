#pragma once
// Draws the emulated screen into a window's pixels, scaled, touching only what changed.
//
// The picture is one palette index per pixel, row by row. It is drawn stretched to the
// destination rectangle (each destination pixel takes the source pixel it falls on), and only
// the destination rows of source rows that differ from the picture drawn last are written, so
// a screen where little changes costs little to show.

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct ScaledPicture {
    const std::uint8_t* indexes = nullptr;
    int width = 0;
    int height = 0;
};

// The largest rectangle of the picture shape width_ratio:height_ratio centred in the area.
PixelRect fit_rect(int area_width, int area_height, int width_ratio, int height_ratio);

// Draws into pixels (32-bit, pitch_pixels per row) the rows of the picture that differ from
// last_drawn, or every row when last_drawn has another size; last_drawn becomes a copy of the
// picture. Returns the destination bands written, top to bottom.
std::vector<PixelRect> draw_scaled_changes(const ScaledPicture& picture,
    std::vector<std::uint8_t>& last_drawn, std::uint32_t* pixels, int pitch_pixels,
    const PixelRect& dest, const std::array<std::uint32_t, 16>& colors);

} // namespace platform
