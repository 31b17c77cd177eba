#include "core/app.h"

#include "platform/machine.h"

int run_tarvik(int argc, char** argv)
{
    const platform::ParsedCommandLine command_line = platform::parse_command_line(argc, argv);
    platform::start_machine(command_line.options);
    return 0;
}
