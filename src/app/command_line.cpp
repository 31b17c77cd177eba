#include "app/command_line.h"

#include "state/version.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr const char* USAGE_TEXT
    = "Usage: tarvik [options] [1]\n"
      "  1                  use the detailed world coastline MWDB3.ALL\n"
      "Options:\n";
constexpr const char* PROGRAM_OPTIONS_HELP
    = "  --positions        print the satellites' positions as CSV instead\n"
      "  --count N          with --positions: N instants\n"
      "  --every SECONDS    with --positions: SECONDS apart\n"
      "  --update-elements  rebuild tarv.dat from kep.log and TARV_LST.DAT, as F9 does\n"
      "  --help             this list\n"
      "  --version          the program's version\n";

template <typename T> std::optional<T> parse_number(std::string_view text)
{
    T value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

[[noreturn]] void print_and_end(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    std::exit(0);
}

ProgramOptions parse_program_options(const std::vector<std::string>& args)
{
    ProgramOptions options;
    bool have_first_argument = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (!arg.starts_with("--")) {
            if (!have_first_argument)
                options.first_argument = arg;
            have_first_argument = true;
            continue;
        }
        std::optional<std::string> inline_value;
        if (const auto equals = arg.find('='); equals != std::string::npos) {
            inline_value = arg.substr(equals + 1);
            arg.resize(equals);
        }
        const auto value = [&]() -> std::string {
            if (inline_value)
                return *inline_value;
            if (i + 1 >= args.size())
                platform::usage_error(arg + " needs a value");
            return args[++i];
        };
        const auto no_value = [&] {
            if (inline_value)
                platform::usage_error(arg + " takes no value");
        };
        if (arg == "--help") {
            print_and_end(
                std::string(USAGE_TEXT) + platform::MACHINE_OPTIONS_HELP + PROGRAM_OPTIONS_HELP);
        } else if (arg == "--version") {
            print_and_end("Tarvik " + std::string(PROGRAM_VERSION) + "\n");
        } else if (arg == "--positions") {
            no_value();
            options.positions = true;
        } else if (arg == "--every") {
            const std::string text = value();
            const auto seconds = parse_number<double>(text);
            if (!seconds || !(*seconds > 0.0))
                platform::usage_error(
                    "--every needs a number of seconds above 0, not \"" + text + "\"");
            options.every_s = seconds;
        } else if (arg == "--count") {
            const std::string text = value();
            const auto count = parse_number<long>(text);
            if (!count || *count < 1)
                platform::usage_error(
                    "--count needs a whole number of 1 or more, not \"" + text + "\"");
            options.count = count;
        } else if (arg == "--update-elements") {
            no_value();
            options.update_elements = true;
        } else {
            platform::usage_error("unknown option " + arg);
        }
    }
    return options;
}

} // namespace

CommandLine parse_command_line(int argc, char** argv)
{
    const platform::ParsedCommandLine machine = platform::parse_machine_options(argc, argv);
    return { machine.options, parse_program_options(machine.program_args) };
}
