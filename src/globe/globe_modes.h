#pragma once
// The globe view's two modes: F3 follows the selected satellite frame after frame on the two
// pages of the 640x350 mode, each frame drawn on the hidden page and then shown whole; Shift-F3
// animates the disk and grid alone until a key is waiting.

#include <cstdint>

// A frame starts at most this often; the rest of the time goes to the pacing wait, which ends
// at once for a key.
inline constexpr std::int64_t GLOBE_FRAME_MS = 250;

// F3. Returns when Esc has been read, with graphics restarted in the full mode and the tracking
// screen back (satellite 1 selected when scan mode is on). F6 prints the page on display.
// DisplayMode is MODE_GLOBE from the start and stays so.
void run_globe_view();

// Shift-F3. Ends as soon as a key is waiting between two frames and returns without reading it,
// with graphics restarted in the full mode and the tracking screen back as F3 leaves it. In the
// one-page mode it draws on its only page.
void run_globe_animation();
