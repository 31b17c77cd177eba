// Predictions as a user makes them: Shift-F4 and F4 run headless on hand-made element sets and
// stations at fixed instants, with Esc timed by the key script. The listing each leaves must
// equal, byte for byte, the one computed here independently from the orbit model step by step.

#include "e2e/sample_run.h"
#include "e2e/small_text.h"
#include "orbit/element_file.h"
#include "orbit/propagation.h"
#include "platform/graphics/colors.h"
#include "platform/input/clock.h"
#include "support/hand_made_sets.h"
#include "support/screen_cells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The listing's fixed lines, as every listing file has begun.
constexpr const char* HEADING
    = "Local Time & Date    Lat       Lon      Az     Elev    Range     Alt    Orbit";
constexpr const char* UNDERLINE
    = "------------------- -------  --------- -----  ------   -------- ------ ------";
constexpr const char* RECORD_FORMAT = "%19s %6.2f  %7.2f  %6.2f  %6.2f  %8.2f%8.2f  %6.0f";
constexpr const char* CRLF = "\r\n";
constexpr std::int64_t STEP_S = 120;
// The world map window at 640x480 that windows are measured on: top 70, 329 pixels high.
constexpr int MAP_TOP = 70;
constexpr int MAP_HEIGHT_PX = 329;
constexpr int WINDOW_MIN_HEIGHT_PX = 3;
// Virtual time headless: a key poll costs a microsecond, the flash of a pass's later steps
// 100 ms; the main loop polls twice before the run starts (Shift-F4's two bytes).
constexpr std::int64_t POLL_US = 1;
constexpr std::int64_t FLASH_US = 100'000;
constexpr std::int64_t POLLS_BEFORE_RUN_US = 2;
constexpr std::int64_t TIMING_SLACK_US = 10;

std::string separator()
{
    std::string dots = "  ";
    for (int i = 0; i < 37; ++i)
        dots += ". ";
    return dots + ".";
}

// Local weekday, month, day and time of day under the station's time zone, as ctime has them.
std::string local_stamp(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local {};
    ::localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S", &local);
    return text;
}

void use_time_zone(const std::string& tz_setting)
{
    ::setenv("TZ", tz_setting.substr(tz_setting.find('=') + 1).c_str(), 1);
    ::tzset();
}

int map_y(double lat_deg)
{
    return static_cast<int>(MAP_TOP + MAP_HEIGHT_PX - (lat_deg + 90.0) * (MAP_HEIGHT_PX / 180.0));
}

// A Shift-F4 run computed step by step: the listing once every step is made, where each step
// ended in it, and the virtual time of each step's key poll.
struct ExpectedRun {
    std::string bytes;
    std::vector<std::size_t> size_after; // [k - 1]: the listing's size once step k is made
    std::vector<std::int64_t> poll_us; // [k - 1]: step k's key poll, from the run's start
};

ExpectedRun expected_run(const ElementSet& set, const GroundStation& station, std::int64_t start_s,
    std::int64_t until_us, std::int64_t max_steps = INT64_MAX)
{
    ExpectedRun run;
    run.bytes = std::string(HEADING) + CRLF + UNDERLINE;
    bool in_pass = false;
    int previous_elevation = -999;
    double aos_lat = 0.0;
    double last_lat = 0.0;
    std::int64_t clock_us = POLLS_BEFORE_RUN_US;
    for (std::int64_t k = 1; clock_us <= until_us && k <= max_steps; ++k) {
        clock_us += POLL_US;
        run.poll_us.push_back(clock_us);
        const std::int64_t t = start_s + k * STEP_S;
        const Propagation at = propagate(set, platform::gmtime(t), &station);
        const double elevation = at.status == PROPAGATION_DONE ? at.angles.elevation : -999.0;
        const auto lat = static_cast<float>(at.angles.latitude);
        const auto lon = static_cast<float>(at.angles.longitude);
        if (elevation > 0.0) {
            if (!in_pass)
                aos_lat = static_cast<double>(lat);
            else
                clock_us += FLASH_US;
            in_pass = true;
            last_lat = static_cast<double>(lat);
            char line[128];
            std::snprintf(line, sizeof line, RECORD_FORMAT, local_stamp(t).c_str(),
                static_cast<double>(lat), static_cast<double>(lon), at.angles.azimuth,
                at.angles.elevation, at.angles.range, at.angles.altitude, at.angles.orbit_number);
            run.bytes += CRLF + std::string(line);
        } else {
            in_pass = false;
        }
        if (previous_elevation >= 0 && elevation <= 0.0
            && std::abs(map_y(aos_lat) - map_y(last_lat)) > WINDOW_MIN_HEIGHT_PX)
            run.bytes += CRLF + separator();
        previous_elevation = static_cast<int>(elevation);
        run.size_after.push_back(run.bytes.size());
    }
    return run;
}

// The step at which a run whose Esc came at esc_us left exactly this listing, or 0: a step
// whose key poll is the first at or after the Esc.
std::size_t matching_step(const ExpectedRun& run, const std::string& listing, std::int64_t esc_us)
{
    for (std::size_t k = 1; k <= run.size_after.size(); ++k) {
        const bool polled_after = run.poll_us[k - 1] + TIMING_SLACK_US >= esc_us;
        const bool previous_before = k == 1 || run.poll_us[k - 2] < esc_us + TIMING_SLACK_US;
        if (polled_after && previous_before && run.size_after[k - 1] == listing.size()
            && run.bytes.compare(0, listing.size(), listing) == 0)
            return k;
    }
    return 0;
}

int count_of(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A run in a fresh working directory with the coastline sets, the element set and station.
struct PredictionRun {
    SampleRun run { "MWDB3.ALL", "MWDB5.CCI" };
    ProgramResult result;

    PredictionRun(const HandMadeSet& set, const HandMadeStation& station)
    {
        run.dir().write("tarv.dat", element_record(set));
        run.dir().write("nest.dat", station_file(station));
    }
};

std::int64_t instant(const char* iso)
{
    const auto seconds = platform::parse_iso8601_utc(iso);
    EXPECT_TRUE(seconds) << iso;
    return seconds.value_or(0);
}

TEST(Predictions, TheShiftF4ListingEqualsTheModelsStepByStep)
{
    struct Case {
        const char* why;
        HandMadeSet set;
        HandMadeStation station;
        const char* clock;
        double esc_s;
        int min_records;
        int min_separators;
    };
    const HandMadeSet low = low_orbit_set();
    const HandMadeSet molniya = molniya_set();
    HandMadeStation moscow { "Moscow", "55.7500", "37.6200", "150", "TZ=MSK-3" };
    HandMadeSet year_end = low;
    year_end.name = "YEAR END";
    year_end.epoch_year = 18;
    year_end.epoch_day = 364.5;
    HandMadeStation tokyo { "Tokyo", "35.6800", "139.7700", "40", "TZ=JST-9" };
    const std::int64_t geo_clock = instant("2023-11-15T00:00:00Z");
    const std::array cases {
        Case { "a low orbit over a station on US Eastern time", low, HandMadeStation {},
            "2023-11-15T00:00:00Z", 3.0, 30, 5 },
        // Its passes rise and set at nearly the same latitude: no window is tall enough to draw.
        Case { "a Molniya from Moscow", molniya, moscow, "2023-11-15T00:00:00Z", 90.0, 900, 0 },
        Case { "a geostationary satellite always in view", geostationary_set(),
            station_for(geostationary_set(), geo_clock, Sky::IN_VIEW), "2023-11-15T00:00:00Z", 2.0,
            20, 0 },
        Case { "a geostationary satellite never in view", geostationary_set(),
            station_for(geostationary_set(), geo_clock, Sky::FAR_SIDE), "2023-11-15T00:00:00Z",
            0.05, 0, 0 },
        Case { "a run from Tokyo across the year end", year_end, tokyo, "2018-12-31T13:00:00Z", 5.0,
            50, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PredictionRun p(c.set, c.station);
        char keys[96];
        std::snprintf(keys, sizeof keys, "S-F4 wait:%g Esc Esc End", c.esc_s);
        p.result = p.run.run(keys, c.clock);
        ASSERT_EQ(p.result.status, 0) << p.result.err;
        const std::string listing = p.run.dir().read(c.set.name + ".win");

        use_time_zone(c.station.tz_setting);
        const auto esc_us = static_cast<std::int64_t>(c.esc_s * 1e6);
        const ExpectedRun expected = expected_run(loaded_set(c.set), loaded_station(c.station),
            instant(c.clock), esc_us + FLASH_US + TIMING_SLACK_US);
        const std::size_t step = matching_step(expected, listing, esc_us);
        EXPECT_NE(step, 0U) << "the listing is not the model's at the step Esc was read in:\n"
                            << listing;
        EXPECT_GE(count_of(listing, CRLF) - 1, c.min_records + c.min_separators);
        EXPECT_GE(count_of(listing, separator()), c.min_separators);
        if (c.min_records == 0) {
            EXPECT_EQ(listing, std::string(HEADING) + CRLF + UNDERLINE);
        }
        if (c.set.name == year_end.name) {
            EXPECT_NE(listing.find("Mon Dec 31"), std::string::npos);
            EXPECT_NE(listing.find("Tue Jan  1"), std::string::npos);
        }
        ::unsetenv("TZ");
        ::tzset();
    }
}

TEST(Predictions, TheListingIsNamedAfterTheSatelliteWithoutLeavingTheWorkingDirectory)
{
    struct Case {
        const char* why;
        const char* name;
        const char* file;
    };
    const std::array<Case, 3> cases { {
        { "a plain name, spaces kept", "NOAA 18", "NOAA 18.win" },
        { "a slash would name a folder", "AO/7", "AO_7.win" },
        { "a name that climbs out", "../../x", ".._.._x.win" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HandMadeSet set;
        set.name = c.name;
        PredictionRun p(set, HandMadeStation {});
        p.result = p.run.run("S-F4 wait:0.01 Esc Esc End", "2023-11-15T00:00:00Z");
        ASSERT_EQ(p.result.status, 0) << p.result.err;
        EXPECT_EQ(p.run.dir().read(c.file).substr(0, std::string(HEADING).size()), HEADING);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(p.run.dir().path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(std::count(names.begin(), names.end(), c.file), 1);
        EXPECT_EQ(names.size(), 8U) << "the coastlines, tarv.dat, nest.dat, the map images, "
                                       "the key script and the listing: nothing else";
        EXPECT_FALSE(std::filesystem::exists(p.run.dir().path().parent_path() / "x.win"));
    }
}

TEST(Predictions, F4DrawsFifteenOrbitsInTheSatellitesColourAndShowsTheListing)
{
    // Satellite 2's track colour, light magenta, is in no coastline, grid or furniture.
    constexpr int SATELLITE_2_COLOR = LIGHTMAGENTA;
    const HandMadeSet low = low_orbit_set();
    const std::string elements = element_record(geostationary_set()) + element_record(low);
    SampleRun plain { "MWDB3.ALL", "MWDB5.CCI" };
    plain.dir().write("tarv.dat", elements);
    plain.dir().write("nest.dat", station_file(HandMadeStation {}));
    ASSERT_EQ(plain.run("Down wait:1.5 snap:plain.png End", "2023-11-15T00:00:00Z").status, 0);
    SampleRun preview { "MWDB3.ALL", "MWDB5.CCI" };
    preview.dir().write("tarv.dat", elements);
    preview.dir().write("nest.dat", station_file(HandMadeStation {}));
    const ProgramResult result
        = preview.run("Down F4 wait:1000 snap:viewer.png Esc wait:1.5 snap:after.png End",
            "2023-11-15T00:00:00Z");
    ASSERT_EQ(result.status, 0) << result.err;

    const PngImage viewer = preview.snap("viewer.png");
    EXPECT_EQ(cell_row_text(viewer, 2, 1, 77), HEADING);
    EXPECT_EQ(cell_row_text(viewer, 3, 1, 77), UNDERLINE);
    const std::string listing = preview.dir().read("LOW.win");
    ASSERT_GT(listing.size(), 2 * 79U);
    EXPECT_EQ(cell_row_text(viewer, 4, 1, 77), listing.substr(2 * 79, 77));
    const int before = count_color(plain.snap("plain.png"), 40, 70, 504, 399, SATELLITE_2_COLOR);
    const int after = count_color(preview.snap("after.png"), 40, 70, 504, 399, SATELLITE_2_COLOR);
    EXPECT_LT(before, 50);
    EXPECT_GT(after, 5000) << "the preview track stays on the map";

    // The run counts its orbits from satellite 2's own number (not from the satellite selected
    // before, whose number the tracking cycle left), and lists like Shift-F4 up to the first
    // step 15 revolutions on.
    const ElementSet set = loaded_set(low);
    const GroundStation station = loaded_station(HandMadeStation {});
    const std::int64_t start = instant("2023-11-15T00:00:00Z");
    const auto orbit_at = [&](std::int64_t k) {
        return propagate(set, platform::gmtime(start + k * STEP_S), &station).angles.orbit_number;
    };
    std::int64_t last_step = 2;
    while (orbit_at(last_step) - orbit_at(1) <= 14.0)
        ++last_step;
    EXPECT_GE(last_step, 700);
    EXPECT_LE(last_step, 750);
    use_time_zone(HandMadeStation {}.tz_setting);
    EXPECT_EQ(listing, expected_run(set, station, start, INT64_MAX, last_step).bytes);
    ::unsetenv("TZ");
    ::tzset();
}

TEST(Predictions, AStepTheModelRefusesLastsAsLongAsAFlashedOne)
{
    // The space station's elements dated 2030: at the clock's 2018 the model refuses every
    // step, and F4 runs until Esc. Each step lasts 100 ms: the space read 1.05 s in pauses the
    // run after eleven steps, and the pause shows their clock, 22 minutes on.
    constexpr int CLOCK_COLOR = YELLOW;
    std::string refused = sample_file("tarv.dat").substr(0, sample_file("tarv.dat").find("HST"));
    const std::size_t epoch_year = refused.find('\n') + 1 + 18;
    refused.replace(epoch_year, 2, "30");
    SampleRun run;
    run.dir().write("tarv.dat", refused);
    const ProgramResult result
        = run.run("F4 wait:1.05 Space snap:paused.png Esc Esc wait:0.2 Esc End");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(shows_text(run.snap("paused.png"), GMT_CLOCK, "12:22:00", CLOCK_COLOR));
    EXPECT_EQ(run.dir().read("ISS.win"), std::string(HEADING) + CRLF + UNDERLINE);
}

TEST(Predictions, AHighOrbitsWideValuesKeepEveryLineAt77Characters)
{
    // Five revolutions a day... one every five days: 123,000 km out, further than any column
    // was made for.
    HandMadeSet high;
    high.name = "HIGH";
    high.inclination = 10.0;
    high.mean_motion = 0.2;
    const std::int64_t start = instant("2023-11-15T00:00:00Z");
    PredictionRun p(high, station_for(high, start, Sky::IN_VIEW));
    p.result
        = p.run.run("S-F4 wait:2 Esc Down wait:1 snap:high.png Esc End", "2023-11-15T00:00:00Z");
    ASSERT_EQ(p.result.status, 0) << p.result.err;
    const std::string listing = p.run.dir().read("HIGH.win");
    ASSERT_GT(listing.size(), 79U * 10);
    EXPECT_EQ((listing.size() + 2) % 79, 0U) << "lines of 77 characters and CR LF";
    for (std::size_t at = 77; at < listing.size(); at += 79)
        ASSERT_EQ(listing.substr(at, 2), CRLF) << "at byte " << at;
    for (std::size_t at = 2 * 79; at < listing.size(); at += 79) {
        const std::string range = listing.substr(at + 53, 8);
        ASSERT_EQ(range.size(), 8U);
        EXPECT_EQ(range[6], '.') << "one decimal left: " << range;
        EXPECT_GE(std::atof(range.c_str()), 100'000.0) << range;
    }
    // The viewer finds line 3 at byte 3 * 79, where it is.
    const PngImage shot = p.run.snap("high.png");
    EXPECT_EQ(cell_row_text(shot, 4, 1, 77), listing.substr(3 * 79, 77));
}

} // namespace
