#pragma once
// The one way the program's parts end the process: what standard output and standard error
// hold goes out first.

namespace platform {

// Flushes standard output and standard error, then exits with the status.
[[noreturn]] void exit_program(int status);

} // namespace platform
