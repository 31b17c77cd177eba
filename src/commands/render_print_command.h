#pragma once
// A saved printer stream rendered as pages (tarvik --render-print FILE.prn OUTDIR): the
// emulated printer's paper, without the program's screen.

#include <string>

// The stream or the folder could not be used (the reason is on standard error).
inline constexpr int RENDER_FAILED_STATUS = 2;

// Renders the stream's pages into the folder as the emulated printer writes them; 0 when done,
// else RENDER_FAILED_STATUS.
int run_render_print_command(const std::string& stream_path, const std::string& folder);
