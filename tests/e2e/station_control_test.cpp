// The station's rotator and radio driven by the whole program, headless through a pass of the
// ISS over the sample station, against Debian's rotctld and rigctld with their dummy models:
// what the daemons were given is checked against the satellite's look angles and Doppler shift
// at every second of the run, as the positions table gives them.

#include "e2e/sample_run.h"
#include "support/csv_text.h"
#include "support/hamlib_daemons.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The ISS (sample satellite 1) rises at 13:17:35 in the north-west, culminates at 36.7 degrees
// in the south-west at 13:22:51 and sets in the south-east at 13:28:04 (--passes).
constexpr const char* BEFORE_ISS_PASS = "2018-01-10T13:17:00Z";
constexpr int PASS_RUN_S = 680;
constexpr const char* ISS_NUMBER = "1";
// The daemons log positions with two decimals; the rounding of an azimuth shifted by a turn may
// differ in the last one.
constexpr double TWO_DECIMALS_DEG = 0.0051;
constexpr double ONE_HZ = 1.0;
// The dummy radio takes tens of milliseconds a setting: a coarser step keeps the run short.
constexpr std::int64_t TEST_RIG_STEP_HZ = 100;

struct Cycle {
    double azimuth_deg;
    double elevation_deg;
    double frequency_hz; // the downlink corrected for Doppler
};

// The ISS at every second from the clock on, as --positions gives it.
std::vector<Cycle> iss_each_second(SampleRun& run, const std::string& clock, int seconds)
{
    const ProgramResult table = run_tarvik(
        { "--positions", "--clock", clock, "--every", "1", "--count", std::to_string(seconds + 2) },
        run.dir().path());
    EXPECT_EQ(table.status, 0);
    std::vector<Cycle> cycles;
    for (const std::string& line : lines_of(table.out)) {
        const std::vector<std::string> fields = split(line, ',');
        if (fields.size() < 15 || fields[1] != ISS_NUMBER)
            continue;
        cycles.push_back({ std::stod(fields[6]), std::stod(fields[7]),
            std::stod(fields[11]) * 1e6 + std::stod(fields[14]) });
    }
    return cycles;
}

// The direction a rotator position points to: a flipped one turned back, azimuth in 0..360.
std::pair<double, double> direction_of(std::pair<double, double> position)
{
    double azimuth = position.first;
    double elevation = position.second;
    if (elevation > 90.0) {
        azimuth += 180.0;
        elevation = 180.0 - elevation;
    }
    azimuth = std::fmod(azimuth, 360.0);
    return { azimuth < 0.0 ? azimuth + 360.0 : azimuth, elevation };
}

bool is_one_cycles_look(std::pair<double, double> position, const std::vector<Cycle>& cycles)
{
    const auto [azimuth, elevation] = direction_of(position);
    for (const Cycle& c : cycles) {
        const double d_az = std::fabs(std::remainder(azimuth - c.azimuth_deg, 360.0));
        if (d_az < TWO_DECIMALS_DEG && std::fabs(elevation - c.elevation_deg) < TWO_DECIMALS_DEG)
            return true;
    }
    return false;
}

// The latest second whose look the position is, -1 for none.
int latest_cycle_of(std::pair<double, double> position, const std::vector<Cycle>& cycles)
{
    int latest = -1;
    for (std::size_t i = 0; i < cycles.size(); ++i)
        if (is_one_cycles_look(position, { cycles[i] }))
            latest = static_cast<int>(i);
    return latest;
}

bool is_park(std::pair<double, double> position)
{
    return position.first == 0.0 && position.second == 0.0;
}

// Where the devices' state stands at 640x480: the station row right of the station's name.
constexpr int STATUS_LEFT = 340;
constexpr int STATUS_RIGHT = 630;
constexpr int STATUS_TOP = 428;
constexpr int STATUS_BOTTOM = 440;
constexpr int YELLOW_INDEX = 14;
constexpr int LIGHT_RED_INDEX = 12;
// The golden screenshot's script: the third tracking cycle's pause, snapped as
// station_status.png.
std::string station_status_keys()
{
    return sample_file("../tests/e2e/golden/station_status.keys");
}

int count_in_status_area(const PngImage& image, int color)
{
    int count = 0;
    for (int y = STATUS_TOP; y <= STATUS_BOTTOM; ++y)
        for (int x = STATUS_LEFT; x <= STATUS_RIGHT; ++x)
            count += image.at(x, y) == color ? 1 : 0;
    return count;
}

class StationControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hamlib_daemons_installed())
            GTEST_SKIP() << "rotctld and rigctld (libhamlib-utils) are not installed";
    }
    std::string rotator_option(const HamlibDaemon& daemon) const
    {
        return "127.0.0.1:" + std::to_string(daemon.port());
    }
    SampleRun run;
};

TEST_F(StationControl, AnIssPassIsFollowedByTheRotatorAndTheRadio)
{
    HamlibDaemon rotctld("rotctld", free_local_port(), run.dir().path() / "rot.log");
    HamlibDaemon rigctld("rigctld", free_local_port(), run.dir().path() / "rig.log");
    const ProgramResult result
        = run.run("wait:" + std::to_string(PASS_RUN_S) + " End", BEFORE_ISS_PASS,
            { "--rotator", rotator_option(rotctld), "--rig",
                "localhost:" + std::to_string(rigctld.port()), "--rig-step",
                std::to_string(TEST_RIG_STEP_HZ) });
    ASSERT_EQ(result.status, 0) << result.err;
    rotctld.stop();
    rigctld.stop();
    EXPECT_EQ(result.err.find("rotator"), std::string::npos) << result.err;
    const std::vector<Cycle> cycles = iss_each_second(run, BEFORE_ISS_PASS, PASS_RUN_S);
    ASSERT_GE(cycles.size(), static_cast<std::size_t>(PASS_RUN_S));

    const auto positions = rotctld.positions_given();
    // Parked before the rise, some fifty moves through the pass, parked after the set.
    ASSERT_GT(positions.size(), 30U);
    EXPECT_TRUE(is_park(positions.front()));
    EXPECT_TRUE(is_park(positions.back()));
    for (const auto& position : positions) {
        SCOPED_TRACE(std::to_string(position.first) + " " + std::to_string(position.second));
        EXPECT_TRUE(is_park(position) || is_one_cycles_look(position, cycles));
    }

    const std::vector<std::int64_t> frequencies = rigctld.frequencies_given();
    ASSERT_GT(frequencies.size(), 20U);
    for (const std::int64_t hz : frequencies) {
        SCOPED_TRACE(hz);
        bool found = false;
        for (const Cycle& c : cycles)
            found = found || std::fabs(static_cast<double>(hz) - c.frequency_hz) <= ONE_HZ;
        EXPECT_TRUE(found);
    }
    // The last cycle ran at the end of the script's wait (or the second before it).
    const double last_cycle_hz = cycles[static_cast<std::size_t>(PASS_RUN_S)].frequency_hz;
    const double before_hz = cycles[static_cast<std::size_t>(PASS_RUN_S - 1)].frequency_hz;
    const double last_hz = static_cast<double>(frequencies.back());
    EXPECT_LT(std::min(std::fabs(last_hz - last_cycle_hz), std::fabs(last_hz - before_hz)),
        static_cast<double>(TEST_RIG_STEP_HZ));
}

TEST_F(StationControl, ASatelliteBelowTheHorizonParksTheRotatorWhereTold)
{
    // At the screenshots' instant the ISS is 22 degrees below the horizon.
    HamlibDaemon rotctld("rotctld", free_local_port(), run.dir().path() / "rot.log");
    const ProgramResult result = run.run(
        "wait:5 End", SAMPLE_CLOCK, { "--rotator", rotator_option(rotctld), "--park", "90,10" });
    ASSERT_EQ(result.status, 0) << result.err;
    rotctld.stop();
    const auto positions = rotctld.positions_given();
    ASSERT_FALSE(positions.empty());
    for (const auto& position : positions)
        EXPECT_EQ(position, std::make_pair(90.0, 10.0));
}

TEST_F(StationControl, AzimuthsFitTheRotatorsTravelAndAFlippedPassKeepsOneSide)
{
    // The pass runs from 302 through 226 to 148 degrees: across the south stop of a -180..180
    // rotator, which turns back through its travel unless it can flip over.
    struct Case {
        const char* why;
        const char* conf;
        bool flips;
    };
    const std::array<Case, 2> cases { {
        { "-180..180, elevation to 90", "--set-conf=min_az=-180,max_az=180", false },
        { "-180..180, elevation to 180", "--set-conf=min_az=-180,max_az=180,max_el=180", true },
    } };
    const std::vector<Cycle> cycles = iss_each_second(run, BEFORE_ISS_PASS, PASS_RUN_S);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HamlibDaemon rotctld("rotctld", free_local_port(),
            run.dir().path() / (std::string("rot") + (c.flips ? "1" : "0") + ".log"), { c.conf });
        const ProgramResult result = run.run("wait:" + std::to_string(PASS_RUN_S) + " End",
            BEFORE_ISS_PASS, { "--rotator", rotator_option(rotctld) });
        ASSERT_EQ(result.status, 0) << result.err;
        rotctld.stop();
        EXPECT_EQ(result.err.find("RPRT"), std::string::npos) << result.err;
        const auto positions = rotctld.positions_given();
        ASSERT_GT(positions.size(), 30U);
        int flipped = 0;
        int following = 0;
        for (const auto& position : positions) {
            EXPECT_GE(position.first, -180.0);
            EXPECT_LE(position.first, 180.0);
            if (is_park(position))
                continue;
            EXPECT_TRUE(is_one_cycles_look(position, cycles));
            ++following;
            flipped += position.second > 90.0 ? 1 : 0;
        }
        EXPECT_EQ(flipped, c.flips ? following : 0);
    }
}

// The rotator's positions with the run of them that follows a satellite: a park, then positions
// of the pass, then parks only at the end; the index of each park in order.
std::vector<std::size_t> parks_in(const std::vector<std::pair<double, double>>& positions)
{
    std::vector<std::size_t> parks;
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (is_park(positions[i]))
            parks.push_back(i);
    return parks;
}

TEST_F(StationControl, TheZoomAndGlobeViewsSteerAndTheScanKeepsItsFirstSatellite)
{
    struct Case {
        const char* why;
        const char* keys;
    };
    // Up at 13:17:35; the keys come from 13:19:00 on, well inside the pass.
    const std::array<Case, 3> cases { {
        { "the zoom view", "wait:120 F2 wait:400 Esc End" },
        { "the globe view", "wait:120 F3 wait:400 Esc End" },
        { "scan moves through the satellites, most of them below", "wait:120 F5 wait:400 End" },
    } };
    const std::vector<Cycle> cycles = iss_each_second(run, BEFORE_ISS_PASS, PASS_RUN_S);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HamlibDaemon rotctld(
            "rotctld", free_local_port(), run.dir().path() / (std::string(c.why) + ".log"));
        const ProgramResult result
            = run.run(c.keys, BEFORE_ISS_PASS, { "--rotator", rotator_option(rotctld) });
        ASSERT_EQ(result.status, 0) << result.err;
        rotctld.stop();
        const auto positions = rotctld.positions_given();
        ASSERT_GT(positions.size(), 20U);
        for (const auto& position : positions)
            EXPECT_TRUE(is_park(position) || is_one_cycles_look(position, cycles));
        // Parked before the rise and at the end only: nothing in between took the ISS away.
        EXPECT_EQ(parks_in(positions), (std::vector<std::size_t> { 0, positions.size() - 1 }));
        // The view steered until it was left, 520 seconds into the run.
        EXPECT_GE(latest_cycle_of(positions[positions.size() - 2], cycles), 500);
    }
}

TEST_F(StationControl, TimeSteppingParksTheRotatorAndTheTrackingScreenTakesItBack)
{
    HamlibDaemon rotctld("rotctld", free_local_port(), run.dir().path() / "rot.log");
    const ProgramResult result = run.run("wait:200 C-F4 wait:5 Esc wait:60 End", BEFORE_ISS_PASS,
        { "--rotator", rotator_option(rotctld) });
    ASSERT_EQ(result.status, 0) << result.err;
    rotctld.stop();
    const auto positions = rotctld.positions_given();
    const std::vector<std::size_t> parks = parks_in(positions);
    // Before the rise, for the time stepping, at the end; the pass followed before and after.
    ASSERT_EQ(parks.size(), 3U);
    EXPECT_EQ(parks[0], 0U);
    EXPECT_GT(parks[1], 1U);
    EXPECT_LT(parks[1] + 1, parks[2]);
    EXPECT_EQ(parks[2], positions.size() - 1);
}

TEST_F(StationControl, TheDevicesStateStandsBesideTheStationAndMovesNothingElse)
{
    HamlibDaemon rotctld("rotctld", free_local_port(), run.dir().path() / "rot.log");
    HamlibDaemon rigctld("rigctld", free_local_port(), run.dir().path() / "rig.log");
    const ProgramResult result = run.run(station_status_keys(), SAMPLE_CLOCK,
        { "--rotator", rotator_option(rotctld), "--rig", rotator_option(rigctld) });
    ASSERT_EQ(result.status, 0) << result.err;
    const PngImage screen = run.snap("station_status.png");
    // "ROT 0.0 0.0" parked, "RIG 145.79693": the downlink 145.80 MHz less the Doppler shift of
    // the receding ISS.
    EXPECT_TRUE(same_pixels(screen, 0, 0, golden("station_status.png"), 0, 0, 640, 480));
    // Everything else is the tracking screen without the devices.
    const PngImage tracking = golden("tracking.png");
    EXPECT_TRUE(same_pixels(screen, 0, 0, tracking, 0, 0, 640, STATUS_TOP));
    EXPECT_TRUE(same_pixels(screen, 0, STATUS_BOTTOM + 1, tracking, 0, STATUS_BOTTOM + 1, 640,
        480 - STATUS_BOTTOM - 1));
    EXPECT_TRUE(same_pixels(screen, 0, STATUS_TOP, tracking, 0, STATUS_TOP, STATUS_LEFT,
        STATUS_BOTTOM - STATUS_TOP + 1));
    EXPECT_GT(count_in_status_area(screen, YELLOW_INDEX), 100);
}

TEST_F(StationControl, ADaemonThatIsNotThereIsReportedOnceAndShownInRed)
{
    const std::uint16_t port = free_local_port();
    const ProgramResult result = run.run(
        station_status_keys(), SAMPLE_CLOCK, { "--rotator", "127.0.0.1:" + std::to_string(port) });
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string message = "tarvik: rotator 127.0.0.1:" + std::to_string(port)
        + ": refused; trying again every 10 s\n";
    const std::size_t first = result.err.find(message);
    ASSERT_NE(first, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(message, first + 1), std::string::npos) << result.err;
    EXPECT_EQ(result.out, FAREWELL);
    const PngImage screen = run.snap("station_status.png");
    EXPECT_GT(count_in_status_area(screen, LIGHT_RED_INDEX), 50);
    EXPECT_EQ(count_in_status_area(screen, YELLOW_INDEX), 0);
}

TEST_F(StationControl, ASilentDaemonDoesNotHoldTheProgramUp)
{
    // It takes the connection and never answers: the program tracks on and ends as always.
    StandInDaemon silent(StandInBehaviour::SILENT);
    const ProgramResult result = run.run("wait:60 End", BEFORE_ISS_PASS,
        { "--rotator", "127.0.0.1:" + std::to_string(silent.port()) });
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.out, FAREWELL);
    const std::string message = "tarvik: rotator 127.0.0.1:" + std::to_string(silent.port())
        + ": no answer; trying again every 10 s\n";
    const std::size_t first = result.err.find(message);
    ASSERT_NE(first, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(message, first + 1), std::string::npos) << result.err;
    EXPECT_GE(silent.command_lines(), 1);
}

TEST_F(StationControl, WithoutTheOptionsNothingConnects)
{
    std::optional<StandInDaemon> rotator;
    std::optional<StandInDaemon> rig;
    try {
        rotator.emplace(StandInBehaviour::SILENT, 4533);
        rig.emplace(StandInBehaviour::SILENT, 4532);
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "the daemons' default ports are in use on this machine";
    }
    ASSERT_EQ(run.run("wait:3 End").status, 0);
    EXPECT_EQ(rotator->connections(), 0);
    EXPECT_EQ(rig->connections(), 0);
    // The same listeners are reached by the options' default ports.
    ASSERT_EQ(
        run.run("wait:1 End", SAMPLE_CLOCK, { "--rotator", "127.0.0.1", "--rig", "127.0.0.1" })
            .status,
        0);
    EXPECT_GE(rotator->connections(), 1);
    EXPECT_GE(rig->connections(), 1);
}

} // namespace
