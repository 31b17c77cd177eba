#pragma once
// The folder the program works in: the working directory it was started in, the folder of
// --dir, or the user's data folder (--user-dir); and --init, which puts the sample set there.

#include "state/program_options.h"

#include <optional>
#include <ostream>

// Exit status when the folder cannot be made, entered or filled.
inline constexpr int EXIT_STATUS_FOLDER_FAILED = 1;

// Makes the folder of --dir or --user-dir the working directory (--dir's folder is made first
// with --init; the user's data folder is made and filled with the sample set the first time).
// With --init then writes the sample set there, never over a file that is there, and says on
// out what it wrote. Returns the exit status when the program is to end here (--init, or a
// folder it cannot use, reported on err); nothing when it goes on in the folder.
std::optional<int> settle_working_folder(
    const ProgramOptions& options, std::ostream& out, std::ostream& err);
