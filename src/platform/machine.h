#pragma once
// The emulated PC as a whole: the options that belong to it, the window or headless device,
// and the ways the program ends.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct MachineOptions {
    bool headless = false;
    int window_scale = 2;
    std::optional<std::int64_t> clock_start; // --clock, seconds since 1970 GMT
    std::optional<std::string> key_script; // --keys FILE ("-" standard input)
    bool positions = false; // --positions
    std::optional<double> every_s; // --every SECONDS
    std::optional<long> count; // --count N
};

struct ParsedCommandLine {
    MachineOptions options;
    std::vector<std::string> program_args; // what remains for the program, without argv[0]
};

// Splits the options beginning with "--" off the command line. --help and --version print and
// end the process (status 0); a bad option or a bad key script prints its error on standard
// error and ends it with status 64.
ParsedCommandLine parse_command_line(int argc, char** argv);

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

// Whether graphics can be shown: always in headless mode, else when SDL finds a real display.
bool display_available();

} // namespace platform
