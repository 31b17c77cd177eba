// Feeds arbitrary bytes to the PCX reader as a stored map image: it must return a status, never
// read or write outside its buffers.

#include "platform/pcx/pcx.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string image_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/tarvik-pcx-fuzz-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0)
        std::abort();
    ::close(fd);
    image_path = pattern;
    if (pcxSetDisplay(PCX_DISPLAY_VGA_640X480) != PCX_OK || pcxSetMode(PCX_MODE_GRAPHICS) != PCX_OK)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* out = std::fopen(image_path.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    // Where the program shows its images, and across the bottom-right corner of the screen.
    pcxFileDisplay(image_path.c_str(), 1, 55, 0);
    pcxFileDisplay(image_path.c_str(), 600, 450, 0);
    return 0;
}
