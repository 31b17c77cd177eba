/*
 * Passes both paths to the platform's renderer and reduces its result to an exit status.
 */
#include "commands/render_print_command.h"

#include "platform/printer/printed_pages.h"

int run_render_print_command(const std::string& stream_path, const std::string& folder)
{
    const platform::PrintFileRendering rendering = platform::render_print_file(stream_path, folder);
    return rendering.error ? RENDER_FAILED_STATUS : 0;
}
