/*
 * Splits the command line between the machine and the program, then sets up the clock, key source,
 * display probe, beep and printer for a headless or a window run. parse_machine_options comes
 * first: it checks the values and parses the key script into pending_script. start_machine then
 * moves that script into the headless key player, so a second start would not find it there again.
 * Bad input ends the process during parsing, before any part of the machine is started.
 */
#include "platform/machine/machine.h"

#include "platform/base/formatted_text.h"
#include "platform/base/plain_text.h"
#include "platform/base/program_exit.h"
#include "platform/base/terminal_text.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/graphics/framebuffer.h"
#include "platform/input/clock.h"
#include "platform/input/key_script.h"
#include "platform/input/virtual_clock.h"
#include "platform/keyboard/headless_keys.h"
#include "platform/keyboard/key_feed.h"
#include "platform/printer/printer_port.h"
#include "platform/window/sdl_window.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int MAX_WINDOW_SCALE = 16;
constexpr const char* SCRIPT_TOO_LONG_MESSAGE = "the key script %s is longer than %zu bytes";
constexpr const char* SCRIPT_NOT_A_FILE_MESSAGE = "the key script %s is not a plain file";

// The script parsed with the command line, waiting for start_machine.
KeyScript pending_script;

// Decides what parse_machine_options takes for itself. A name added here also needs its own branch
// there, since the last branch treats whatever is left as --keys.
bool is_machine_option(std::string_view name)
{
    return name == "--headless" || name == "--scale" || name == "--clock" || name == "--keys"
        || name == "--printer";
}

[[noreturn]] void script_too_long(const std::string& name)
{
    usage_error(formatted_text(SCRIPT_TOO_LONG_MESSAGE, name.c_str(), MAX_KEY_SCRIPT_BYTES));
}

// Standard input up to its end; a script longer than MAX_KEY_SCRIPT_BYTES is a usage error, so
// that an endless input is not read for ever.
std::string read_script_from_standard_input()
{
    std::string text;
    constexpr std::size_t CHUNK_BYTES = 64 * 1024;
    for (;;) {
        const std::size_t filled = text.size();
        // Checked before each read, so the text can pass the limit by at most one chunk. Exactly
        // 16 MiB is still accepted: the next read then finds the end of the input.
        if (filled > MAX_KEY_SCRIPT_BYTES)
            script_too_long("-");
        text.resize(filled + CHUNK_BYTES);
        const ssize_t got = ::read(STDIN_FILENO, text.data() + filled, CHUNK_BYTES);
        // Trims the chunk to what was really read; an error counts as 0 bytes, so an interrupted
        // read is retried with the text unchanged.
        text.resize(filled + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            usage_error("cannot read the key script from standard input");
        if (got == 0)
            return text;
    }
}

std::string read_script_text(const std::string& name)
{
    if (name == "-")
        return read_script_from_standard_input();
    struct stat status { };
    // Looked at before opening, because a pipe or a device could block or go on without end. When
    // stat itself fails, the read below reports the file as one that cannot be opened.
    if (::stat(name.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            usage_error(formatted_text(SCRIPT_NOT_A_FILE_MESSAGE, name.c_str()));
        if (static_cast<std::uintmax_t>(status.st_size) > MAX_KEY_SCRIPT_BYTES)
            script_too_long(name);
    }
    auto text = read_whole_file(name);
    if (!text)
        usage_error("cannot open the key script " + name);
    return *text;
}

} // namespace

// Whether this run is headless; the parts of the machine keep their own state (the clock's
// source, the key source, the printer's destination).
bool headless_run = false;

bool window_display_available()
{
    return sdl_display_available();
}

bool headless_display_available()
{
    return true;
}

// Callers rely on this not returning: they use an optional's value right after the check that
// calls it.
void usage_error(const std::string& message)
{
    std::fprintf(stderr, "tarvik: %s (see --help)\n", message.c_str());
    std::fflush(stderr);
    std::exit(USAGE_ERROR_STATUS);
}

ParsedCommandLine parse_machine_options(int argc, char** argv)
{
    ParsedCommandLine parsed;
    MachineOptions& options = parsed.options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inline_value;
        // Splits at the first "=", so "--printer=a=b" gives the name "--printer" and the value
        // "a=b". An argument that turns out to be the program's is passed on from argv, unsplit.
        if (const auto equals = arg.find('=');
            arg.starts_with("--") && equals != std::string::npos) {
            inline_value = arg.substr(equals + 1);
            arg.resize(equals);
        }
        if (!is_machine_option(arg)) {
            parsed.program_args.emplace_back(argv[i]);
            continue;
        }
        // Without an inline value this steps i past the next argument, so a branch must call it
        // just once. The next argument is taken as it stands, even when it begins with "--".
        const auto value = [&]() -> std::string {
            if (inline_value)
                return *inline_value;
            if (i + 1 >= argc)
                usage_error(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--headless") {
            if (inline_value)
                usage_error(arg + " takes no value");
            options.headless = true;
        } else if (arg == "--scale") {
            const std::string text = value();
            const auto scale = parse_number<int>(text);
            if (!scale || *scale < 1 || *scale > MAX_WINDOW_SCALE)
                usage_error("--scale needs a whole number from 1 to 16, not \"" + text + "\"");
            options.window_scale = *scale;
        } else if (arg == "--clock") {
            const std::string text = value();
            options.clock_start = parse_iso8601_utc(text);
            if (!options.clock_start)
                usage_error(
                    "--clock needs a UTC time like 2026-12-23T08:00:00Z, not \"" + text + "\"");
        } else if (arg == "--printer") {
            const std::string text = value();
            // Parsed here just to refuse a bad value early; the text is what is kept, and
            // start_machine parses it again.
            if (!parse_printer_destination(text))
                usage_error("--printer needs a file, a device or |COMMAND, not \"" + text + "\"");
            options.printer = text;
        } else {
            options.key_script = value();
        }
    }
    // Checked after the loop, since --headless may follow --keys on the command line.
    if (options.key_script && !options.headless)
        usage_error("--keys plays a key script in headless runs only; add --headless");
    if (options.key_script) {
        const auto result = parse_key_script(read_script_text(*options.key_script));
        if (const auto* error = std::get_if<KeyScriptError>(&result)) {
            // The item is the script's own bytes: escaped, as a name read from a file is.
            std::fprintf(stderr, "tarvik: key script %s, %s\n", options.key_script->c_str(),
                terminal_name(describe(*error)).c_str());
            std::exit(USAGE_ERROR_STATUS);
        }
        pending_script = std::get<KeyScript>(result);
    }
    return parsed;
}

void start_machine(const MachineOptions& options)
{
    headless_run = options.headless;
    const std::int64_t start_ms = options.clock_start ? *options.clock_start * 1000 : real_now_ms();
    // Dereferenced without a check: options built by hand must hold a destination that parses, as
    // parse_machine_options ensures for its own.
    if (options.printer)
        set_printer_destination(*parse_printer_destination(*options.printer));
    // The order matters here: start_headless_keys takes the virtual clock's present reading as the
    // script's time 0, so the clock must be set before it.
    if (headless_run) {
        set_clock_source(ClockSource { .is_virtual = true, .offset_ms = 0 });
        set_virtual_now_ms(start_ms);
        set_key_source(KeySource::SCRIPT);
        set_display_probe(headless_display_available);
        set_beep_sound(nullptr);
        start_headless_keys(std::move(pending_script));
    } else {
        // The real clock keeps running and the offset shifts it: a --clock one hour ahead gives
        // 3600000 ms. Without --clock both readings are of the real time, so the offset is about
        // 0.
        set_clock_source(
            ClockSource { .is_virtual = false, .offset_ms = start_ms - real_now_ms() });
        set_key_source(KeySource::WINDOW);
        set_display_probe(window_display_available);
        set_beep_sound(window_beep);
        set_window_scale(options.window_scale);
    }
}

void start_headless_machine_once(std::optional<std::int64_t> clock_start)
{
    static bool started = false;
    // Later calls return here whatever clock_start they pass; the first call's clock stays in
    // force.
    if (started)
        return;
    MachineOptions options;
    options.headless = true;
    options.clock_start = clock_start;
    start_machine(options);
    started = true;
}

void end_program(int status)
{
    close_window();
    exit_program(status);
}

void set_quit_handler(void (*handler)())
{
    set_window_quit_handler(handler);
}

bool is_headless()
{
    return headless_run;
}

} // namespace platform
