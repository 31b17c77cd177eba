#pragma once
// Screenshots of the emulated display.

#include <string>

namespace platform {

// Saves the visual page as a PNG in the real palette; false when the file cannot be written.
bool save_png(const std::string& path);

} // namespace platform
