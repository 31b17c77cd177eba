#pragma once
// The program's command line: the machine's options (platform/machine.h), the program's own
// options and its one argument.

#include "platform/machine.h"

#include <optional>
#include <string>

struct ProgramOptions {
    bool positions = false; // --positions
    std::optional<double> every_s; // --every SECONDS
    std::optional<long> count; // --count N
    bool update_elements = false; // --update-elements
    std::string first_argument; // the first argument that is no option, "" when none
};

struct CommandLine {
    platform::MachineOptions machine;
    ProgramOptions program;
};

// Parses the whole command line. --help and --version print and end the program with status 0;
// a bad option, a bad value or a bad key script is reported on standard error and ends it with
// status 64.
CommandLine parse_command_line(int argc, char** argv);
