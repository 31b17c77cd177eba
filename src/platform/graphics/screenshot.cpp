#include "platform/graphics/screenshot.h"

#include "platform/files/files.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/png_file.h"

#include <cstddef>
#include <cstdio>

namespace platform {

bool save_png(const std::string& path)
{
    const Framebuffer& fb = framebuffer();
    // Made afresh and renamed into place when whole: never written through a link at the
    // name, and an old picture is kept when the new one cannot be written.
    std::optional<FileRewrite> rewrite = start_rewrite(path);
    if (!rewrite)
        return false;
    const PalettePicture picture { fb.width, fb.height,
        fb.pages[static_cast<std::size_t>(fb.visual_page)].data(), EGA_PALETTE };
    if (!write_palette_png(rewrite->stream(), picture))
        return false;
    return rewrite->finish();
}

} // namespace platform
