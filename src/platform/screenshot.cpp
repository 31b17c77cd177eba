/*
 * Writes the framebuffer's visual page to a PNG file and removes that file if writing or closing
 * fails.
 */
#include "platform/screenshot.h"

#include "platform/framebuffer.h"
#include "platform/palette.h"
#include "platform/png_file.h"

#include <cstddef>
#include <cstdio>

namespace platform {

bool save_png(const std::string& path)
{
    const Framebuffer& fb = framebuffer();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const PalettePicture picture { fb.width, fb.height,
        fb.pages[static_cast<std::size_t>(fb.visual_page)].data(), EGA_PALETTE };
    const bool written = write_palette_png(out, picture);
    // fclose comes first so that it always runs; buffered bytes may fail only there.
    if (std::fclose(out) == 0 && written)
        return true;
    std::remove(path.c_str());
    return false;
}

} // namespace platform
