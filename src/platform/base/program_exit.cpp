/*
 * Flushes both output streams before std::exit runs atexit handlers and static destructors.
 */
#include "platform/base/program_exit.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void exit_program(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

} // namespace platform
