#pragma once
// The program's options as its command line gave them: the machine's (platform/machine), the
// screenless commands' and the tracker's own, and its one argument. app/command_line.h reads them.

#include "orbit/propagation.h"
#include "platform/machine/machine.h"

#include <cstdint>
#include <optional>
#include <string>

// The pass table (--passes) and its sky plots.
inline constexpr double LONGEST_PASS_SPAN_HOURS = 366.0 * 24.0;
inline constexpr double LOWEST_ELEVATION_DEG = -90.0;
inline constexpr double HIGHEST_ELEVATION_DEG = 90.0;
// The order of the pass table's rows.
enum class PassOrder : std::int8_t {
    AOS, // by AOS, then satellite number
    MAX_ELEVATION, // highest maximum first, then by AOS and satellite number
    SATELLITE, // by satellite number, then AOS
};
// More threads than this is taken for a mistake.
inline constexpr long MOST_PASS_JOBS = 1024;
struct PassTableOptions {
    bool passes = false; // --passes
    std::optional<double> hours; // --hours H, above 0 and at most LONGEST_PASS_SPAN_HOURS
    // --min-elevation DEG, -90 to 90: the passes whose maximum reaches DEG.
    std::optional<double> min_elevation_deg;
    std::optional<double> horizon_deg; // --horizon DEG, -90 to 90: where passes rise and set
    std::optional<std::string> satellite; // --satellite N|NAME, as written
    std::optional<std::string> elements_file; // --elements FILE: its sets instead of tarv.dat's
    bool csv = false; // --csv
    std::optional<std::string> sky_plots_dir; // --sky-plots DIR
    std::optional<double> twilight_deg; // --twilight DEG, -90 to 90
    bool visible_only = false; // --visible-only
    std::optional<unsigned> jobs; // --jobs N, 1 to MOST_PASS_JOBS; the machine's cores by default
    std::optional<PassOrder> order; // --sort aos|max-elevation|satellite
    std::optional<long> top; // --top N, 1 or more: the first N rows after sorting
};

// The station's devices, reached through hamlib's network daemons (rotctld, rigctld).
inline constexpr std::uint16_t DEFAULT_ROTATOR_PORT = 4533;
inline constexpr std::uint16_t DEFAULT_RIG_PORT = 4532;
struct DeviceAddress {
    std::string host;
    std::uint16_t port = 0;
};
struct StationOptions {
    std::optional<DeviceAddress> rotator; // --rotator HOST[:PORT]
    std::optional<DeviceAddress> rig; // --rig HOST[:PORT]
    // --rotator-min-elevation DEG, -90 to 90: the rotator follows above it, else parks.
    double rotator_min_elevation_deg = 0.0;
    double rotator_tolerance_deg = 2.0; // --rotator-tolerance DEG: the error that moves it
    double park_azimuth_deg = 0.0; // --park AZ,EL
    double park_elevation_deg = 0.0;
    std::int64_t rig_step_hz = 10; // --rig-step HZ: the change that retunes the radio
    // Given explicitly, so that they can be told apart from the defaults.
    bool rotator_settings_given = false;
    bool rig_settings_given = false;
};

struct ProgramOptions {
    bool positions = false; // --positions
    // --render-print FILE.prn OUTDIR: a saved printer stream rendered as pages.
    std::optional<std::string> render_print_stream;
    std::string render_print_folder;
    std::optional<double> every_s; // --every SECONDS
    std::optional<long> count; // --count N
    PassTableOptions pass_table;
    bool update_elements = false; // --update-elements
    std::optional<std::string> dir; // --dir DIR: the folder to work in
    bool user_dir = false; // --user-dir: work in the user's data folder
    bool init = false; // --init: write the sample set into the folder and end
    OrbitModel model = OrbitModel::KEPLER; // --model kepler|sgp4
    StationOptions station;
    std::string first_argument; // the first argument that is no option, "" when none
};

struct CommandLine {
    platform::MachineOptions machine;
    ProgramOptions program;
};
