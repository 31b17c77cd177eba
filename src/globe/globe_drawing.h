#pragma once
// The drawing passes of one globe frame, in the view setup_globe computed. A pass that reads a
// key stops at once and returns that key's GlobeKey; the rest of it is not drawn.

#include "globe/globe_key.h"

#include <cstdint>

// Step counts of the preview track drawn on the globe: a longer one is cut to this for good.
inline constexpr std::int16_t GLOBE_PREVIEW_LIMIT = 500;

// The yellow rim, the blue disk, the satellite list, then the 15-degree grid: 11 parallels of
// 121 points and 24 meridians of 59 points, yellow where visible and black where hidden. Keys
// are tested before and after the parallels, before each meridian and at the end.
GlobeKey draw_globe_grid();

// The records of active_coastline from its first byte, a key test before each. A segment start
// (code above 7) or the first visible point of the pass is a yellow pixel and sets the colour
// of the lines that follow from its category; a visible continuation is joined to the last
// point kept, which is a hidden segment start's position too. Without a file nothing is drawn
// and nothing read.
GlobeKey draw_globe_coastlines();

// Whether the latest preview run was made for satellite current: only then is it drawn.
bool preview_is_of_current();

// Points 1..step_count of the preview track, joined in green where the end point is visible and
// in dark grey where it is hidden. Cuts step_count to GLOBE_PREVIEW_LIMIT first.
void draw_globe_preview();

// Satellite current's marker at its latest position: a yellow pixel, a circle and its number.
// A satellite the model refused keeps its own last position. Leaves justification left/top and
// the small font at size 4.
void draw_globe_marker();
