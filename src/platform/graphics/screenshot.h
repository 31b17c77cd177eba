#pragma once
// Screenshots of the emulated display.

#include <string>

namespace platform {

// Saves the visual page as a PNG in the real palette, replacing any file of that name (a link
// there is replaced, never followed); false when the file cannot be written whole, and then an
// old file of that name is as it was.
bool save_png(const std::string& path);

} // namespace platform
