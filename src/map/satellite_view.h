#pragma once
// Ground tracks, satellite markers and position ticks.

#include "platform/graphics/colors.h"

#include <cstdint>

// A jump of this many pixels or more along either axis between two track points draws no line
// (a track crossing the +-180 degree meridian would otherwise cross the whole map).
inline constexpr int TRACK_NO_LINE_JUMP_PX = 180;
inline constexpr int MARKER_RADIUS_PX = 8;
// A marker's rim follows the direction of motion; its number is drawn in small font size 5.
inline constexpr int NORTHBOUND_RIM_COLOR = YELLOW;
inline constexpr int SOUTHBOUND_RIM_COLOR = LIGHTRED;
inline constexpr int MARKER_NUMBER_SIZE = 5;
// The saved block around a marker reaches this far from its centre: 17x17 pixels in all.
inline constexpr int MARKER_HALF_BOX_PX = 8;

// What a plot draws besides placing the satellite: nothing (a position for the panel, the zoom
// bounds or the globe; the track, marker place and track_started untouched), or the new track
// point joined to the track, the ticks moved.
enum class PlotDraw : std::int8_t { NOTHING, TRACK };

void plot_satellite(PlotDraw draw);
// Steps of plot_satellite after the propagation, with the sub-satellite point given (degrees):
// updates satellite current's view and draws as draw says.
void plot_satellite_at(double lat_deg, double lon_deg, PlotDraw draw);
// The colour satellite i draws its track in: max_color - i, kept inside the palette.
std::int16_t track_color_for(int satellite);
void draw_position_ticks();
void erase_position_ticks();
void save_marker_background();
void draw_marker();
// How a marker is filled and numbered, and where its flood fill starts (from the centre).
struct MarkerStyle {
    int fill_color;
    int number_color;
    int seed_dx;
    int seed_dy;
};
// Satellite current's marker in the style: the rim follows the direction of motion. A satellite
// the model has never placed has none. The text is left in the marker number's style.
void draw_marker_in(const MarkerStyle& style);
void restore_marker_background();
// Puts satellite current's saved block back at the marker box around the window offset (x, y),
// where it was saved.
void restore_marker_background_at(std::int16_t x, std::int16_t y);
// Buffers for satellites 1..count that have none yet (safe to call again after a reload).
void allocate_marker_buffers();
void save_preview_background(std::int16_t satellite);
void restore_preview_background();
