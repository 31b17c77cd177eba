/*
 * Checks how command-line arguments become machine and program options, and how bad ones end the
 * program. Good input goes through parse() and the returned fields are compared. Bad input makes
 * the parser exit, so those cases run as death tests that check both the status and the message on
 * standard error. Most tables hold a reason with each case, which SCOPED_TRACE prints when that
 * case fails.
 */
#include "app/command_line.h"
#include "platform/input/clock.h"
#include "support/temp_dir.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The vector is taken by value because argv needs writable characters: the pointers lead into this
// copy's strings and hold until the call returns. The program name goes in before any pointer is
// taken, since an insertion can move the strings.
CommandLine parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "tarvik");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, MachineAndProgramOptionsAndTheFirstArgument)
{
    // Options and plain arguments are mixed on purpose, and values come both as a separate
    // argument and after "=". Of the two plain arguments, "1" and "extra", the first one is kept.
    const auto parsed = parse({ "--headless", "1", "--scale", "3", "--clock=2026-12-23T08:00:00Z",
        "--positions", "--every", "0.5", "--count", "4", "extra" });
    const auto& machine = parsed.machine;
    EXPECT_TRUE(machine.headless);
    EXPECT_EQ(machine.window_scale, 3);
    // 2026-12-23 is 20810 days after 1970-01-01, and 20810 * 86400 + 8 * 3600 = 1798012800.
    EXPECT_EQ(machine.clock_start, 1798012800);
    EXPECT_FALSE(machine.key_script);
    const auto& program = parsed.program;
    EXPECT_TRUE(program.positions);
    EXPECT_EQ(program.every_s, 0.5);
    EXPECT_EQ(program.count, 4);
    EXPECT_EQ(program.first_argument, "1");
}

// The machine's parser runs first and takes out only its own options. The program's options have
// to come through untouched, with "2" still behind "--count" and "--every=5" still in one piece,
// or the program's parser would pair the wrong values.
TEST(CommandLineTest, TheMachinePassesTheProgramsOptionsThroughInOrder)
{
    std::vector<std::string> args { "tarvik", "--count", "2", "--headless", "--every=5", "1" };
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    const platform::ParsedCommandLine machine
        = platform::parse_machine_options(static_cast<int>(argv.size()), argv.data());
    EXPECT_TRUE(machine.options.headless);
    // Neither the program name nor --headless is among what is passed on.
    EXPECT_EQ(
        machine.program_args, (std::vector<std::string> { "--count", "2", "--every=5", "1" }));
}

TEST(CommandLineTest, DefaultsWithoutOptions)
{
    const auto parsed = parse({});
    EXPECT_TRUE(parsed.program.first_argument.empty());
    EXPECT_FALSE(parsed.program.positions);
    EXPECT_FALSE(parsed.machine.headless);
    EXPECT_FALSE(parsed.machine.window_scale) << "the window takes the largest scale that fits";
    // No start means that none was given, which differs from a clock started at second 0.
    EXPECT_FALSE(parsed.machine.clock_start);
}

TEST(CommandLineTest, Iso8601Instants)
{
    struct Case {
        const char* why;
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    // The accepted forms have every field down to the seconds. 2040-02-29 is a real leap day, and
    // its 2214172799 lies above 2147483647, the largest signed 32-bit value, so a narrower count
    // of seconds would fail here. The refused dates include fields that fit their width but not
    // the calendar, such as 30 February.
    const std::array<Case, 9> cases = { {
        { "the example instant", "2026-12-23T08:00:00Z", 1798012800 },
        { "the Z may be left off", "2026-12-23T08:00:00", 1798012800 },
        { "past 2038", "2040-02-29T23:59:59Z", 2214172799 },
        { "no seconds", "2026-12-23T08:00Z", std::nullopt },
        { "a month 13", "2026-13-01T00:00:00Z", std::nullopt },
        { "a space instead of T", "2026-12-23 08:00:00Z", std::nullopt },
        { "an hour 24", "2026-12-23T24:00:00Z", std::nullopt },
        { "30 February", "2026-02-30T00:00:00Z", std::nullopt },
        { "a sign in a field", "2026-+1-23T08:00:00Z", std::nullopt },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(platform::parse_iso8601_utc(c.text), c.seconds);
    }
}

TEST(CommandLineTest, PassTableOptions)
{
    // "-5" must be read as the value of --min-elevation although it starts with a dash, and "NOAA
    // 19" is one argument with a space inside.
    const auto parsed = parse({ "--passes", "--hours=0.5", "--min-elevation", "-5", "--satellite",
        "NOAA 19", "--csv", "--sky-plots", "plots" });
    const PassTableOptions& pass = parsed.program.pass_table;
    EXPECT_TRUE(pass.passes);
    EXPECT_EQ(pass.hours, 0.5);
    EXPECT_EQ(pass.min_elevation_deg, -5.0);
    EXPECT_EQ(pass.satellite, "NOAA 19");
    EXPECT_TRUE(pass.csv);
    EXPECT_EQ(pass.sky_plots_dir, "plots");
    EXPECT_FALSE(parsed.program.positions);
    // A new parse with only --positions shows that pass options not given stay unset, so later
    // code can tell them from values the user chose.
    const PassTableOptions none = parse({ "--positions" }).program.pass_table;
    EXPECT_FALSE(none.passes);
    EXPECT_FALSE(none.hours || none.min_elevation_deg || none.satellite || none.sky_plots_dir);
    // The ends of the ranges are allowed.
    const PassTableOptions ends
        = parse({ "--passes", "--hours", "8784", "--min-elevation", "90" }).program.pass_table;
    // 8784 hours are 366 days of 24 hours. The death test below refuses 8785, so the two together
    // fix the limit as inclusive.
    EXPECT_EQ(ends.hours, LONGEST_PASS_SPAN_HOURS);
    EXPECT_EQ(ends.min_elevation_deg, 90.0);
}

TEST(CommandLineTest, StationDeviceOptions)
{
    // The rotator and the rig are unset by default, while their settings already hold usable
    // defaults.
    const StationOptions none = parse({}).program.station;
    EXPECT_FALSE(none.rotator || none.rig) << "without the options nothing connects";
    EXPECT_EQ(none.rotator_min_elevation_deg, 0.0);
    EXPECT_EQ(none.rotator_tolerance_deg, 2.0);
    EXPECT_EQ(none.park_azimuth_deg, 0.0);
    EXPECT_EQ(none.park_elevation_deg, 0.0);
    EXPECT_EQ(none.rig_step_hz, 10);
    const StationOptions given
        = parse({ "--rotator", "shack", "--rig=10.0.0.7:7000", "--rotator-min-elevation", "5",
                    "--rotator-tolerance", "0.5", "--park", "180,90", "--rig-step", "25" })
              .program.station;
    // An assertion that stops the test, because the lines below reach through both values.
    ASSERT_TRUE(given.rotator && given.rig);
    EXPECT_EQ(given.rotator->host, "shack");
    // "shack" came without a port, so the rotator's default is used; the rig's ":7000" overrides
    // its own default, which the last line of this test shows to be 4532.
    EXPECT_EQ(given.rotator->port, 4533);
    EXPECT_EQ(given.rig->host, "10.0.0.7");
    EXPECT_EQ(given.rig->port, 7000);
    EXPECT_EQ(given.rotator_min_elevation_deg, 5.0);
    EXPECT_EQ(given.rotator_tolerance_deg, 0.5);
    EXPECT_EQ(given.park_azimuth_deg, 180.0);
    // 90 is the upper end of the park elevation and is accepted.
    EXPECT_EQ(given.park_elevation_deg, 90.0);
    EXPECT_EQ(given.rig_step_hz, 25);
    EXPECT_EQ(parse({ "--rig", "localhost" }).program.station.rig->port, 4532);
}

using CommandLineDeathTest = ::testing::Test;

TEST(CommandLineDeathTest, BadStationDeviceOptionsEndWithStatus64)
{
    struct Case {
        const char* why;
        std::vector<std::string> args;
        const char* message;
    };
    // Two kinds of refusal are covered: values outside their range, and options that lack the one
    // they belong to. The park of 0,0 equals the default and is still refused without --rotator,
    // so what counts is that the option was given, not that it changed something. A park elevation
    // of -5 is refused although a minimum elevation may go down to -90.
    const std::array<Case, 10> cases = { {
        { "no host", { "--rotator", ":4533" }, "--rotator needs HOST or HOST:PORT" },
        { "a port beyond 16 bits", { "--rig", "localhost:70000" }, "not \"localhost:70000\"" },
        { "a minimum elevation above the zenith",
            { "--rotator", "h", "--rotator-min-elevation", "91" },
            "--rotator-min-elevation needs degrees from -90 to 90" },
        { "a negative tolerance", { "--rotator", "h", "--rotator-tolerance", "-1" },
            "--rotator-tolerance needs degrees from 0 to 180" },
        { "a park without its elevation", { "--rotator", "h", "--park", "90" },
            "--park needs AZ,EL" },
        { "a park below the horizon", { "--rotator", "h", "--park", "90,-5" }, "not \"90,-5\"" },
        { "no step", { "--rig", "h", "--rig-step", "0" }, "--rig-step needs a whole number" },
        { "a park without a rotator", { "--park", "0,0" }, "go with --rotator" },
        { "a step without a radio", { "--rig-step", "50" }, "--rig-step goes with --rig" },
        { "a device with a screenless command", { "--positions", "--rig", "h" },
            "go with the tracking screen" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The parse runs in a child process, because it ends the process it runs in. The message
        // is a regular expression that has to be found somewhere in the child's standard error, so
        // a fragment is enough.
        EXPECT_EXIT(parse(c.args), ::testing::ExitedWithCode(64), c.message);
    }
}

TEST(CommandLineDeathTest, BadPassTableOptionsEndWithStatus64)
{
    struct Case {
        const char* why;
        std::vector<std::string> args;
        const char* message;
    };
    // The parentheses in the 366 days message are escaped because the text is a regular
    // expression. The number cases sit just past the limits, such as 8785 against 8784, and "inf"
    // is there because strtod would read it as a number. In the case of an update with a
    // rendering, --update-elements is given first but the message names --render-print first, so
    // the wording does not follow the order typed.
    const std::array<Case, 15> cases = { {
        { "no hours", { "--passes", "--hours", "0" }, "--hours needs a number of hours above 0" },
        { "negative hours", { "--passes", "--hours", "-24" }, "not \"-24\"" },
        { "more than 366 days", { "--passes", "--hours", "8785" }, "at most 8784 \\(366 days\\)" },
        { "hours that are no number", { "--passes", "--hours", "inf" }, "--hours needs" },
        { "elevation above the zenith", { "--passes", "--min-elevation", "90.5" },
            "--min-elevation needs degrees from -90 to 90, not \"90.5\"" },
        { "elevation below the nadir", { "--passes", "--min-elevation=-91" }, "not \"-91\"" },
        { "an empty satellite", { "--passes", "--satellite", "" }, "--satellite needs" },
        { "sky plots without --passes", { "--sky-plots", "plots" },
            "--sky-plots goes with --passes" },
        { "hours without --passes", { "--hours", "3" }, "--hours goes with --passes" },
        { "CSV without --passes", { "--positions", "--csv" }, "--csv goes with --passes" },
        { "both tables", { "--passes", "--positions" },
            "--passes and --positions cannot be used together" },
        { "an update and a table", { "--update-elements", "--passes" },
            "--update-elements and --passes cannot be used together" },
        { "a rendering and a table", { "--render-print", "a.prn", "out", "--positions" },
            "--render-print and --positions cannot be used together" },
        { "an update and a rendering, in either order",
            { "--update-elements", "--render-print", "a.prn", "out" },
            "--render-print and --update-elements cannot be used together" },
        { "a value given to --csv", { "--passes", "--csv=yes" }, "--csv takes no value" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EXIT(parse(c.args), ::testing::ExitedWithCode(64), c.message);
    }
}

TEST(CommandLineDeathTest, BadOptionsEndWithStatus64)
{
    struct Case {
        const char* why;
        std::vector<std::string> args;
        const char* message;
    };
    // A missing value, a value out of range and a value that a flag does not take are separate
    // failures with their own messages. --count and --every are refused alone because they would
    // have no effect without --positions.
    const std::array<Case, 9> cases = { {
        { "unknown option", { "--fast" }, "unknown option --fast" },
        { "missing value", { "--scale" }, "--scale needs a value" },
        { "scale out of range", { "--scale", "0" }, "--scale needs" },
        { "bad clock", { "--clock", "tomorrow" }, "--clock needs a UTC time" },
        { "value given to a flag", { "--headless=yes" }, "--headless takes no value" },
        { "missing key script", { "--headless", "--keys", "no-such-file.keys" },
            "cannot open the key script" },
        { "a key script needs the headless machine", { "--keys", "-" }, "headless runs only" },
        { "--count alone does nothing", { "--count", "3" }, "go with --positions" },
        { "--every alone does nothing", { "--every=60" }, "go with --positions" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EXIT(parse(c.args), ::testing::ExitedWithCode(64), c.message);
    }
}

TEST(CommandLineDeathTest, ABadKeyScriptIsRefusedWithItsLineAndItem)
{
    TempDir dir;
    dir.write("demo.keys", "F1\nwait:5 F11\n");
    const std::string path = (dir.path() / "demo.keys").string();
    EXPECT_EXIT(parse({ "--headless", "--keys", path }), ::testing::ExitedWithCode(64),
        "key script .*demo.keys, line 2: item \"F11\": unknown key name");
}

TEST(CommandLineDeathTest, VersionAndHelpPrintAndEndWithStatus0)
{
    // The child's standard output goes to its standard error, where the death test reads it.
    EXPECT_EXIT(
        {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            parse({ "--version" });
        },
        ::testing::ExitedWithCode(0), "^Tarvik 3.00\n$");
    // The pattern also fixes the order in which the help lists the options, from --headless to
    // --version. The bar in "N|NAME" is escaped, since a bare one would mean a choice between two
    // patterns. --headless ahead of --help shows that help is still reached after another option.
    EXPECT_EXIT(
        {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            parse({ "--headless", "--help" });
        },
        ::testing::ExitedWithCode(0),
        "--headless.*--scale N.*--clock T.*--keys FILE.*--positions.*--count N.*--every "
        "SECONDS.*--passes.*--hours H.*--min-elevation DEG.*--satellite N\\|NAME.*--csv.*"
        "--sky-plots DIR.*--help"
        ".*--version");
}

} // namespace
