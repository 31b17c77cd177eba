#pragma once
// The emulated PC as a whole: the options that belong to it, the window or headless device,
// and the ways the program ends. The program's own options are not the machine's: they pass
// through untouched.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct MachineOptions {
    bool headless = false;
    std::optional<int> window_scale; // --scale N; without it the largest that fits the display
    std::optional<std::int64_t> clock_start; // --clock, seconds since 1970 GMT
    std::optional<std::string> key_script; // --keys FILE ("-" standard input)
    std::optional<std::string> printer; // --printer DEST
};

// The machine's options for --help, one line each.
inline constexpr const char* MACHINE_OPTIONS_HELP
    = "  --headless         no window; the screen lives in memory\n"
      "  --scale N          window scale for 640x480 (default: the largest that fits)\n"
      "  --clock T          start the clock at T (2026-12-23T08:00:00Z, UTC)\n"
      "  --keys FILE        play a key script (- for standard input), with --headless\n"
      "  --printer DEST     where printing goes: a file or device, or |COMMAND\n"
      "                     (default: the emulated printer in printer/)\n";

inline constexpr int USAGE_ERROR_STATUS = 64;

// The longest key script read: far more than any run needs, and a bound on what an endless
// standard input costs before it is refused.
inline constexpr std::size_t MAX_KEY_SCRIPT_BYTES = 16 * 1024 * 1024;

struct ParsedCommandLine {
    MachineOptions options;
    // Everything else, without argv[0], in its order: the program's arguments and options.
    std::vector<std::string> program_args;
};

// Takes the machine's options (--headless, --scale N, --clock T, --keys FILE, --printer DEST; a
// value either as the next argument or after "=") off the command line and reads the key script.
// A bad value or a bad key script is a usage error.
ParsedCommandLine parse_machine_options(int argc, char** argv);

// "tarvik: MESSAGE (see --help)" on standard error; ends the program with USAGE_ERROR_STATUS.
[[noreturn]] void usage_error(const std::string& message);

// Starts the machine with the options: the clock, the key script and the device (headless or
// window; the window opens when initgraph first needs it).
void start_machine(const MachineOptions& options);

// Starts the headless machine with the clock at clock_start (or the real time) the first time it
// is called, and does nothing later: for tests, benchmarks and fuzz targets that draw without a
// key script.
void start_headless_machine_once(std::optional<std::int64_t> clock_start = std::nullopt);

// Ends the program: closes the window, flushes standard output and exits with the status.
[[noreturn]] void end_program(int status);

// What closing the window does: the handler (the program's own shut-down) runs, then the
// program ends with status 0. Without a handler it just ends with status 0.
void set_quit_handler(void (*handler)());

// True in headless mode.
bool is_headless();

} // namespace platform
