#pragma once
// Ground tracks, satellite markers and position ticks.

#include <cstdint>

void plot_satellite(std::int16_t draw);
void draw_position_ticks();
void erase_position_ticks();
void save_marker_background();
void draw_marker();
void restore_marker_background();
// Buffers for satellites 1..count that have none yet (safe to call again after a reload).
void allocate_marker_buffers();
void save_preview_background(std::int16_t satellite);
void restore_preview_background();
