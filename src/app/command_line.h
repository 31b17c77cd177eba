#pragma once
// The program's command line, read into its options (state/program_options.h).

#include "state/program_options.h"

// Parses the whole command line. --help and --version print and end the program with status 0;
// a bad option, a bad value or a bad key script is reported on standard error and ends it with
// status 64, as do the pass table's options without --passes and two of the screenless
// commands (--render-print, --update-elements, --passes, --positions) together.
CommandLine parse_command_line(int argc, char** argv);
