/*
 * Turns the command line into machine options and program options, or ends the program with a
 * message. The machine's options are taken out first; the remaining words go through one loop,
 * which tries the program's own options, then the pass table's, then the station's. Two small
 * callables tie the option readers to that loop, so a reader can fetch a value and move the loop
 * past it. Each value is checked as it is read, while rules between options wait for the last
 * word, so they hold whatever order the options come in.
 */
#include "app/command_line.h"

#include "platform/base/plain_text.h"
#include "state/version.h"
#include "station/hamlib_protocol.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The help is kept in pieces that are joined when --help is met. This piece ends with the
// "Options:" heading, so it has to come before the option lists. The defaults and limits quoted in
// the pieces are plain text and must be changed together with the values the program uses.
constexpr const char* USAGE_TEXT
    = "Usage: tarvik [options] [1]\n"
      "  1                  use the detailed world coastline MWDB3.ALL\n"
      "The files (tarv.dat, nest.dat, the coastlines...) are read from and written to the\n"
      "working directory, or the folder of --dir.\n"
      "Options:\n";
constexpr const char* FOLDER_OPTIONS_HELP
    = "  --dir DIR          work in DIR instead of the working directory\n"
      "  --user-dir         work in ~/.local/share/tarvik (or $XDG_DATA_HOME/tarvik), made\n"
      "                     with the sample set on the first start\n"
      "  --init             write the sample set into the folder, keeping files there, and end\n";
constexpr const char* PROGRAM_OPTIONS_HELP
    = "  --positions        print the satellites' positions as CSV instead\n"
      "  --count N          with --positions: N instants\n"
      "  --every SECONDS    with --positions: SECONDS apart\n"
      "  --render-print FILE.prn OUTDIR\n"
      "                     render a saved printer stream as PNG pages in OUTDIR\n"
      "  --update-elements  rebuild tarv.dat from kep.log and TARV_LST.DAT, as F9 does\n"
      "  --model kepler|sgp4\n"
      "                     the orbit model for the whole run, screens, --positions and\n"
      "                     --passes alike: kepler (the default) is an ellipse whose node\n"
      "                     and perigee drift, a few km from sgp4 at the epoch and tens of\n"
      "                     km a week later; sgp4 is SGP4/SDP4 with drag, the model the\n"
      "                     element sets are made for, to point a beam antenna\n";
constexpr const char* PASS_TABLE_OPTIONS_HELP
    = "  --passes           list the coming passes over the station instead, with:\n"
      "    --hours H            H hours from the start (default 24)\n"
      "    --min-elevation DEG  the passes whose maximum reaches DEG degrees only\n"
      "    --horizon DEG        passes rise and set at DEG degrees (default 0)\n"
      "    --satellite N|NAME   that satellite only (with --elements: a catalogue number or\n"
      "                         the start of the names)\n"
      "    --elements FILE      the sets of FILE (two-line or OMM CSV/JSON) for tarv.dat's\n"
      "    --csv                as CSV\n"
      "    --sky-plots DIR      a sky plot of each pass, PNG files in DIR\n"
      "    --twilight DEG       the sky counts as dark with the Sun at or below DEG degrees\n"
      "                         at the station (default -6)\n"
      "    --visible-only       only the passes with the satellite sunlit in a dark sky\n"
      "    --sort aos|max-elevation|satellite\n"
      "                         the order of the passes (default aos)\n"
      "    --top N              the first N passes only\n"
      "    --jobs N             search on N threads (default: every core)\n";
constexpr const char* STATION_OPTIONS_HELP
    = "  --rotator HOST[:PORT]\n"
      "                     point the antenna at the satellite followed through rotctld at\n"
      "                     HOST (port 4533 by default)\n"
      "    --rotator-min-elevation DEG\n"
      "                         follow above DEG degrees (default 0), park below\n"
      "    --rotator-tolerance DEG\n"
      "                         move when the antenna is off by more than DEG (default 2)\n"
      "    --park AZ,EL         where the antenna parks (default 0,0)\n"
      "  --rig HOST[:PORT]  tune the radio to the satellite's downlink, Doppler corrected,\n"
      "                     through rigctld at HOST (port 4532 by default)\n"
      "    --rig-step HZ        retune when the frequency moves by HZ or more (default 10)\n";
constexpr const char* END_OPTIONS_HELP = "  -h, --help         this list\n"
                                         "  --version          the program's version\n";
constexpr const char* KEYS_HELP
    = "Keys: F1 help, F2 zoom view, F3 globe view (Shift-F3 animated), F4 preview orbits,\n"
      "  Shift-F4 acquisition windows, Ctrl-F4 time stepping, F5 scan (Shift-F5 alarm),\n"
      "  F6 print the screen, F8 station set-up, F9 element update, F10 the other menu,\n"
      "  Shift-F2 redraw the map, Up and Down select a satellite, End ends.\n";
constexpr const char* EXAMPLES_HELP
    = "Examples:\n"
      "  tarvik --dir ~/sats --init      put the sample set into ~/sats\n"
      "  tarvik --dir ~/sats --passes    the coming passes over the station of ~/sats\n";

// Ends the run with status 0 from inside the parsing loop, so words after --help or --version are
// not examined and the checks between options do not run.
[[noreturn]] void print_and_end(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    std::exit(0);
}

// The degrees of an option that takes an elevation, -90 to 90; anything else ends the program.
double elevation_value(const std::string& option, const std::string& text)
{
    const auto degrees = platform::parse_number<double>(text);
    // The range test is written as a negated "inside" test because a NaN compares false with
    // everything: it fails the inside test and is refused, where a test for "below or above" would
    // let it through. The message spells the bounds out, so it must change with the two constants.
    if (!degrees || !(*degrees >= LOWEST_ELEVATION_DEG && *degrees <= HIGHEST_ELEVATION_DEG))
        platform::usage_error(option + " needs degrees from -90 to 90, not \"" + text + "\"");
    return *degrees;
}

// The pass table's options. True when arg is one of them; a bad value ends the program.
template <typename Value, typename NoValue>
bool parse_pass_table_option(
    const std::string& arg, Value value, NoValue no_value, PassTableOptions& options)
{
    // A name is compared before its value is fetched, so an option that belongs to another reader
    // leaves the loop's position untouched. The callables are passed by copy but hold references,
    // so calling value() here still advances the caller's index.
    if (arg == "--passes") {
        no_value();
        options.passes = true;
    } else if (arg == "--hours") {
        const std::string text = value();
        const auto hours = platform::parse_number<double>(text);
        // The limit is 366 days of 24 hours, 366 * 24 = 8784, which the message repeats as text.
        // Zero is refused, as are negative spans, and the negated comparisons refuse a NaN as
        // well.
        if (!hours || !(*hours > 0.0) || !(*hours <= LONGEST_PASS_SPAN_HOURS))
            platform::usage_error(
                "--hours needs a number of hours above 0 and at most 8784 (366 days), not \"" + text
                + "\"");
        options.hours = hours;
    } else if (arg == "--min-elevation") {
        options.min_elevation_deg = elevation_value(arg, value());
    } else if (arg == "--horizon") {
        options.horizon_deg = elevation_value(arg, value());
    } else if (arg == "--satellite") {
        const std::string text = value();
        if (text.empty())
            platform::usage_error("--satellite needs a satellite's number or name");
        options.satellite = text;
    } else if (arg == "--elements") {
        const std::string text = value();
        if (text.empty())
            platform::usage_error("--elements needs a file of element sets");
        // Named from where the program was started, whatever folder it then works in.
        std::error_code error;
        // This has to happen while parsing, because the working folder is settled afterwards.
        // Started in /home/u, "sets.txt" becomes "/home/u/sets.txt" and still names the same file
        // after --dir has moved the program elsewhere. The overload with an error code does not
        // throw for a path it cannot resolve; the text is then kept as typed.
        const std::filesystem::path path = std::filesystem::absolute(text, error);
        options.elements_file = error ? text : path.string();
    } else if (arg == "--csv") {
        no_value();
        options.csv = true;
    } else if (arg == "--twilight") {
        options.twilight_deg = elevation_value(arg, value());
    } else if (arg == "--jobs") {
        const std::string text = value();
        const auto jobs = platform::parse_number<long>(text);
        if (!jobs || *jobs < 1 || *jobs > MOST_PASS_JOBS)
            platform::usage_error(
                "--jobs needs a whole number of threads from 1 to 1024, not \"" + text + "\"");
        // The range check comes first so that the narrowing from long to unsigned cannot change
        // the number: a negative or huge count has already ended the program.
        options.jobs = static_cast<unsigned>(*jobs);
    } else if (arg == "--sort") {
        const std::string text = value();
        // The names must match exactly, capitals included. The order stays unset until --sort is
        // given, even for aos, the default, so check_pass_table_options can tell that the option
        // was written.
        if (text == "aos")
            options.order = PassOrder::AOS;
        else if (text == "max-elevation")
            options.order = PassOrder::MAX_ELEVATION;
        else if (text == "satellite")
            options.order = PassOrder::SATELLITE;
        else
            platform::usage_error(
                "--sort needs aos, max-elevation or satellite, not \"" + text + "\"");
    } else if (arg == "--top") {
        const std::string text = value();
        const auto top = platform::parse_number<long>(text);
        if (!top || *top < 1)
            platform::usage_error("--top needs a whole number of 1 or more, not \"" + text + "\"");
        // The count is stored as an optional, so "no --top" stays distinct from every number; 0 is
        // refused and cannot serve as a way to say "all".
        options.top = top;
    } else if (arg == "--visible-only") {
        no_value();
        options.visible_only = true;
    } else if (arg == "--sky-plots") {
        const std::string text = value();
        if (text.empty())
            platform::usage_error("--sky-plots needs a directory");
        options.sky_plots_dir = text;
    } else {
        return false;
    }
    return true;
}

// The degrees of a station option, a number within low and high; anything else ends the program.
struct DegreeRange {
    double low;
    double high;
    // Used in the error message only. It is not derived from low and high, so all three must be
    // written to agree.
    const char* text; // "-90 to 90"
};
double degrees_value(const std::string& option, const std::string& text, DegreeRange range)
{
    const auto degrees = platform::parse_number<double>(text);
    // As in elevation_value, the negated test refuses a NaN along with numbers outside the range.
    // Both ends of the range are accepted, so a tolerance of exactly 0 or 180 is valid.
    if (!degrees || !(*degrees >= range.low && *degrees <= range.high))
        platform::usage_error(
            option + " needs degrees from " + range.text + ", not \"" + text + "\"");
    return *degrees;
}

// The station's device options. True when arg is one of them; a bad value ends the program.
template <typename Value>
bool parse_station_option(const std::string& arg, Value value, StationOptions& options)
{
    // The two device options share one branch as they differ only in the default port and in the
    // field that is filled. A second --rotator replaces the address of the first.
    if (arg == "--rotator" || arg == "--rig") {
        const std::string text = value();
        const bool rotator = arg == "--rotator";
        // The default port is used when the text names none, so "--rig radio" and "--rotator
        // radio" give the same host with different ports. An empty result means the text could not
        // be read as an address.
        const auto address
            = parse_device_address(text, rotator ? DEFAULT_ROTATOR_PORT : DEFAULT_RIG_PORT);
        if (!address)
            platform::usage_error(
                arg + " needs HOST or HOST:PORT with a port from 1 to 65535, not \"" + text + "\"");
        (rotator ? options.rotator : options.rig) = address;
    } else if (arg == "--rotator-min-elevation") {
        options.rotator_min_elevation_deg
            = degrees_value(arg, value(), { -90.0, 90.0, "-90 to 90" });
        // The flag records that a setting was written, which its value cannot show: "--park 0,0"
        // leaves the same numbers as the default. check_station_options needs it to refuse
        // settings without a rotator.
        options.rotator_settings_given = true;
    } else if (arg == "--rotator-tolerance") {
        options.rotator_tolerance_deg = degrees_value(arg, value(), { 0.0, 180.0, "0 to 180" });
        options.rotator_settings_given = true;
    } else if (arg == "--park") {
        const std::string text = value();
        // Without a comma, find gives npos and substr(0, npos) is the whole text: "180" reads as
        // azimuth 180 with no elevation, and the missing elevation is what refuses it. "180,45"
        // splits into 180 and 45.
        const std::size_t comma = text.find(',');
        const auto azimuth = platform::parse_number<double>(text.substr(0, comma));
        const auto elevation = comma == std::string::npos
            ? std::nullopt
            : platform::parse_number<double>(text.substr(comma + 1));
        // Both numbers must be present before they are dereferenced; the order of the || tests
        // ensures that. Elevation goes up to 180, beyond the zenith at 90, while azimuth may be
        // negative or go a full turn either way.
        if (!azimuth || !elevation || !(*azimuth >= -360.0 && *azimuth <= 360.0)
            || !(*elevation >= 0.0 && *elevation <= 180.0))
            platform::usage_error("--park needs AZ,EL: azimuth -360 to 360 and elevation 0 to "
                                  "180 degrees, not \""
                + text + "\"");
        // Nothing is stored until both halves have passed, so the park position is replaced as a
        // pair.
        options.park_azimuth_deg = *azimuth;
        options.park_elevation_deg = *elevation;
        options.rotator_settings_given = true;
    } else if (arg == "--rig-step") {
        const std::string text = value();
        const auto step = platform::parse_number<long>(text);
        // Accepted steps run from 1 to 1,000,000,000 hertz, which a long holds even where it is 32
        // bits wide. Zero is refused, so a retuning step is at least one hertz.
        if (!step || *step < 1 || *step > 1'000'000'000)
            platform::usage_error(
                "--rig-step needs a whole number of hertz of 1 or more, not \"" + text + "\"");
        options.rig_step_hz = *step;
        options.rig_settings_given = true;
    } else {
        return false;
    }
    return true;
}

// The devices' settings mean nothing without their device, and the devices follow the
// satellites on the screens only.
void check_station_options(const ProgramOptions& program)
{
    const StationOptions& options = program.station;
    // A new screenless command has to be added here as well as in check_one_command, or the device
    // options would be accepted with it and have no tracking screen to follow.
    const bool screenless = program.render_print_stream || program.update_elements
        || program.pass_table.passes || program.positions;
    if (screenless && (options.rotator || options.rig))
        platform::usage_error("--rotator and --rig go with the tracking screen, not a screenless "
                              "command");
    if (options.rotator_settings_given && !options.rotator)
        platform::usage_error(
            "--rotator-min-elevation, --rotator-tolerance and --park go with --rotator");
    if (options.rig_settings_given && !options.rig)
        platform::usage_error("--rig-step goes with --rig");
}

// The screenless commands: one at a time, as a second would be dropped without a word.
void check_one_command(const ProgramOptions& options)
{
    // The order of this table decides the order of the names in the message, not the order on the
    // command line: "--positions --passes" is reported as "--passes and --positions".
    const std::pair<bool, const char*> commands[] = {
        { options.render_print_stream.has_value(), "--render-print" },
        { options.update_elements, "--update-elements" },
        { options.pass_table.passes, "--passes" },
        { options.positions, "--positions" },
    };
    const char* first = nullptr;
    for (const auto& [is_given, name] : commands) {
        if (!is_given)
            continue;
        // The second command found ends the program at once, so with three given only the first
        // two of the table are named.
        if (first != nullptr)
            platform::usage_error(std::string(first) + " and " + name + " cannot be used together");
        first = name;
    }
}

// The pass table's options other than --passes mean nothing without it.
void check_pass_table_options(const ProgramOptions& options)
{
    const PassTableOptions& pass = options.pass_table;
    if (pass.passes)
        return;
    // Values count as given by their presence, not their size, so "--horizon 0" without --passes
    // is refused although 0 is the default. A new pass table option needs a row here, or it would
    // be ignored without --passes.
    const std::pair<bool, const char*> given[] = {
        { pass.sky_plots_dir.has_value(), "--sky-plots" },
        { pass.hours.has_value(), "--hours" },
        { pass.min_elevation_deg.has_value(), "--min-elevation" },
        { pass.horizon_deg.has_value(), "--horizon" },
        { pass.satellite.has_value(), "--satellite" },
        { pass.elements_file.has_value(), "--elements" },
        { pass.csv, "--csv" },
        { pass.twilight_deg.has_value(), "--twilight" },
        { pass.visible_only, "--visible-only" },
        { pass.jobs.has_value(), "--jobs" },
        { pass.order.has_value(), "--sort" },
        { pass.top.has_value(), "--top" },
    };
    for (const auto& [is_given, name] : given)
        if (is_given)
            platform::usage_error(std::string(name) + " goes with --passes");
}

ProgramOptions parse_program_options(const std::vector<std::string>& args)
{
    ProgramOptions options;
    bool have_first_argument = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A copy, since the word may be rewritten below: "-h" becomes the long name, and an
        // "=value" ending is cut off.
        std::string arg = args[i];
        // This must come before the test for two dashes, which would otherwise take "-h" as the
        // first argument.
        if (arg == "-h")
            arg = "--help";
        // Words without two leading dashes are positional. The first is kept and later ones are
        // passed over without an error; a word used up as an option's value does not come through
        // here.
        if (!arg.starts_with("--")) {
            if (!have_first_argument)
                options.first_argument = arg;
            have_first_argument = true;
            continue;
        }
        std::optional<std::string> inline_value;
        // Only the first equals sign splits, so "--elements=a=b.txt" gives the option "--elements"
        // and the value "a=b.txt". "--dir=" gives an empty value that is still present, so the
        // next word is not taken in its place.
        if (const auto equals = arg.find('='); equals != std::string::npos) {
            inline_value = arg.substr(equals + 1);
            arg.resize(equals);
        }
        // Gives the value after the equals sign, or else takes the next word and moves the loop's
        // index onto it, so that the loop does not read it again as an option. The word is taken
        // whatever it starts with, which lets "--twilight -6" pass a negative number. Call it once
        // for an option: a second call without an inline value would take another word.
        const auto value = [&]() -> std::string {
            if (inline_value)
                return *inline_value;
            if (i + 1 >= args.size())
                platform::usage_error(arg + " needs a value");
            return args[++i];
        };
        // A switch calls this before it is set, so "--csv=no" ends with an error and does not turn
        // CSV on.
        const auto no_value = [&] {
            if (inline_value)
                platform::usage_error(arg + " takes no value");
        };
        if (arg == "--help") {
            // The order of the pieces is the order on the screen. The machine's options come from
            // the platform layer, which parses them itself, so they do not appear in the branches
            // below.
            print_and_end(std::string(USAGE_TEXT) + FOLDER_OPTIONS_HELP
                + platform::MACHINE_OPTIONS_HELP + STATION_OPTIONS_HELP + PROGRAM_OPTIONS_HELP
                + PASS_TABLE_OPTIONS_HELP + END_OPTIONS_HELP + KEYS_HELP + EXAMPLES_HELP);
        } else if (arg == "--version") {
            print_and_end("Tarvik " + std::string(PROGRAM_VERSION) + "\n");
        } else if (arg == "--positions") {
            no_value();
            options.positions = true;
        } else if (arg == "--render-print") {
            options.render_print_stream = value();
            // The folder is a second word, taken after value() has dealt with the file. For
            // "--render-print a.prn out" the index goes from the option to a.prn, then to out; for
            // "--render-print=a.prn out" it goes straight to out. A word with two dashes is
            // refused as the folder, so a forgotten folder does not swallow the next option.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
                platform::usage_error("--render-print needs a stream file and a folder");
            options.render_print_folder = args[++i];
        } else if (arg == "--every") {
            const std::string text = value();
            const auto seconds = platform::parse_number<double>(text);
            if (!seconds || !(*seconds > 0.0))
                platform::usage_error(
                    "--every needs a number of seconds above 0, not \"" + text + "\"");
            options.every_s = seconds;
        } else if (arg == "--count") {
            const std::string text = value();
            const auto count = platform::parse_number<long>(text);
            if (!count || *count < 1)
                platform::usage_error(
                    "--count needs a whole number of 1 or more, not \"" + text + "\"");
            options.count = count;
        } else if (arg == "--model") {
            const std::string text = value();
            if (text == "kepler")
                options.model = OrbitModel::KEPLER;
            else if (text == "sgp4")
                options.model = OrbitModel::SGP4;
            else
                platform::usage_error("--model needs kepler or sgp4, not \"" + text + "\"");
        } else if (arg == "--update-elements") {
            no_value();
            options.update_elements = true;
        } else if (arg == "--dir") {
            options.dir = value();
            // An empty folder name can come from "--dir=" or from an empty quoted word; it is
            // refused here so that later code receives either no folder or a name.
            if (options.dir->empty())
                platform::usage_error("--dir needs a folder");
        } else if (arg == "--user-dir") {
            no_value();
            options.user_dir = true;
        } else if (arg == "--init") {
            no_value();
            // The && stops at the first reader that knows the option, so the value is fetched
            // once. The word is unknown only when both readers have returned false.
            options.init = true;
        } else if (!parse_pass_table_option(arg, value, no_value, options.pass_table)
            && !parse_station_option(arg, value, options.station)) {
            platform::usage_error("unknown option " + arg);
        }
    }
    // These checks come after the loop so that "--count 5 --positions" is as good as the other
    // order.
    if (!options.positions && (options.count || options.every_s))
        platform::usage_error("--count and --every go with --positions");
    // Conflicting commands are reported before stray settings, so a line with both faults names
    // the commands.
    check_one_command(options);
    check_pass_table_options(options);
    check_station_options(options);
    if (options.dir && options.user_dir)
        platform::usage_error("--dir and --user-dir cannot be used together");
    return options;
}

} // namespace

CommandLine parse_command_line(int argc, char** argv)
{
    // The machine's options must be removed before the rest is parsed: parse_program_options ends
    // the program at any option it does not know.
    const platform::ParsedCommandLine machine = platform::parse_machine_options(argc, argv);
    return { machine.options, parse_program_options(machine.program_args) };
}
