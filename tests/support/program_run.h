#pragma once
// Runs a program as a child process for whole-program tests: arguments, working directory,
// standard input and environment changes in; standard output, standard error and exit status
// out. A run that outlives its timeout is killed with its whole process group.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProgramRequest {
    std::string binary;
    std::vector<std::string> args; // without argv[0]
    std::filesystem::path working_dir = ".";
    std::string stdin_bytes;
    // Variables to set (a value) or remove (nothing) in the child's environment.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    std::chrono::seconds timeout { 120 };
    // The child's file-size limit (RLIMIT_FSIZE), set before exec: a write past it fails as on a
    // full disk, for root too. Nothing: the limit is inherited.
    std::optional<std::uint64_t> file_size_limit_bytes;
    // The child's address space (RLIMIT_AS), for a memory bound; none by default.
    std::optional<std::uint64_t> address_space_limit_bytes;
    // Standard input stays open (and empty once stdin_bytes are written) until the child ends,
    // as a terminal's does: a child that reads it waits instead of seeing its end.
    bool hold_stdin_open = false;
};

struct ProgramResult {
    // The exit status; 128 + the signal number when the program was killed by a signal.
    int status = -1;
    std::string out;
    std::string err;
    bool timed_out = false;
};

ProgramResult run_program(const ProgramRequest& request);

// True in a build with AddressSanitizer, whose shadow memory takes terabytes of address space:
// an address-space limit cannot be set there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ADDRESS_SANITIZER_BUILD = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool ADDRESS_SANITIZER_BUILD = true;
#else
inline constexpr bool ADDRESS_SANITIZER_BUILD = false;
#endif
#else
inline constexpr bool ADDRESS_SANITIZER_BUILD = false;
#endif

#ifdef TARVIK_BINARY
// The tarvik binary of this build with the arguments, in the directory.
inline ProgramResult run_tarvik(std::vector<std::string> args,
    const std::filesystem::path& working_dir, std::string stdin_bytes = {})
{
    ProgramRequest request;
    request.binary = TARVIK_BINARY;
    request.args = std::move(args);
    request.working_dir = working_dir;
    request.stdin_bytes = std::move(stdin_bytes);
    return run_program(request);
}

// The element update of the tarvik binary in the directory, its address space limited to the
// bound.
inline ProgramResult run_element_update_within(
    const std::filesystem::path& working_dir, std::uint64_t address_space_limit_bytes)
{
    ProgramRequest request;
    request.binary = TARVIK_BINARY;
    request.args = { "--update-elements" };
    request.working_dir = working_dir;
    request.address_space_limit_bytes = address_space_limit_bytes;
    return run_program(request);
}
#endif
