// Sunlight in the screenless tables: the passes' sunlit seconds and visibility (--passes,
// --twilight, --visible-only) and the positions' Sun elevation and sunlight (--positions),
// against Debian's python3-ephem run on the program's own positions.

#include "orbit/element_file.h"
#include "orbit/pass_search.h"
#include "orbit/sun.h"
#include "platform/input/clock.h"
#include "support/csv_text.h"
#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/sample_files.h"
#include "support/sun_oracle.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* JANUARY_WEEK_CLOCK = "2018-01-21T00:00:00Z";
constexpr double SUN_TOLERANCE_DEG = 0.015;
// The sample station (nest.dat).
const GroundStation SAMPLE_STATION { "Wallops Island, VA", 37.9462F, -75.4614F, 12.0F, "" };

// Fields of the pass table's CSV rows and of the positions' rows.
enum PassField : std::size_t {
    NUMBER = 0,
    AOS_UTC = 3,
    LOS_UTC = 8,
    SUNLIT_S = 14,
    VISIBILITY = 15
};
enum PositionField : std::size_t {
    UTC = 0,
    STATUS = 3,
    LATITUDE = 4,
    LONGITUDE = 5,
    ALTITUDE = 9,
    SUN_ELEVATION = 15,
    SUNLIT = 16,
};

std::string number_text(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::int64_t instant(const std::string& field)
{
    const auto seconds = platform::parse_iso8601_utc(field);
    EXPECT_TRUE(seconds.has_value()) << field;
    return seconds.value_or(0);
}

std::string shadow_request(std::int64_t time_s, const Vector3& position_km)
{
    return "shadow|" + std::to_string(time_s) + "|" + number_text(position_km[0]) + "|"
        + number_text(position_km[1]) + "|" + number_text(position_km[2]) + "\n";
}

std::string sun_elevation_request(std::int64_t time_s)
{
    return "sunalt|" + std::to_string(time_s) + "|"
        + number_text(static_cast<double>(SAMPLE_STATION.latitude)) + "|"
        + number_text(static_cast<double>(SAMPLE_STATION.longitude)) + "|"
        + number_text(static_cast<double>(SAMPLE_STATION.elevation)) + "\n";
}

std::vector<std::vector<std::string>> csv_rows(const ProgramResult& r)
{
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = lines_of(r.out);
    for (std::size_t i = 1; i < lines.size(); ++i)
        rows.push_back(split(lines[i], ','));
    return rows;
}

class SunlightCommandLine : public testing::Test {
protected:
    SampleFilesDir dir;
};

// Its Sun (and its sidereal time), our positions, our rule: a pass is visible when a second of
// it has the satellite sunlit with the Sun at or below -6 degrees at the station.
TEST_F(SunlightCommandLine, VisibleIssPassesOverAJanuaryWeekCountAsTheReferenceCounts)
{
    const auto rows = csv_rows(run_tarvik({ "--passes", "--clock", JANUARY_WEEK_CLOCK, "--hours",
                                              "168", "--satellite", "ISS", "--csv" },
        dir.path()));
    ASSERT_GT(rows.size(), 20U);
    const ElementSet iss = parse_element_file(file_bytes(SAMPLE_DATA_DIR + "tarv.dat")).front();
    const OrbitTerms terms = orbit_terms(iss);
    const StationTerms station = station_terms(SAMPLE_STATION);
    std::string requests;
    for (const auto& row : rows)
        for (std::int64_t t = instant(row[AOS_UTC]); t <= instant(row[LOS_UTC]); ++t) {
            const Propagation p = propagate_at(iss, terms, station, t);
            ASSERT_EQ(p.status, PROPAGATION_DONE);
            requests += shadow_request(t, earth_fixed_position_km(p.angles));
            requests += sun_elevation_request(t);
        }
    const std::vector<std::string> answers = sun_oracle_answers(requests);
    std::size_t k = 0;
    int ours = 0;
    int reference = 0;
    for (const auto& row : rows) {
        bool visible = false;
        for (std::int64_t t = instant(row[AOS_UTC]); t <= instant(row[LOS_UTC]); ++t, k += 2) {
            ASSERT_LT(k + 1, answers.size());
            visible = visible || (answers[k] == "1" && std::stod(answers[k + 1]) <= -6.0);
        }
        reference += visible ? 1 : 0;
        ours += row[VISIBILITY] == "visible" ? 1 : 0;
    }
    EXPECT_EQ(ours, reference);
    EXPECT_GT(reference, 0) << "the week has evening passes in sunlight";
}

// --twilight moves the line between a dark and a light sky; --visible-only keeps the visible.
TEST_F(SunlightCommandLine, TwilightAndVisibleOnlyChooseThePasses)
{
    const std::vector<std::string> base = { "--passes", "--clock", JANUARY_WEEK_CLOCK, "--csv" };
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return csv_rows(run_tarvik(args, dir.path()));
    };
    const auto all = with({});
    std::size_t visible = 0;
    for (const auto& row : all) {
        SCOPED_TRACE(row[NUMBER] + " " + row[AOS_UTC]);
        const std::int64_t seconds = instant(row[LOS_UTC]) - instant(row[AOS_UTC]);
        const long sunlit = std::stol(row[SUNLIT_S]);
        EXPECT_GE(sunlit, 0);
        EXPECT_LE(sunlit, seconds);
        EXPECT_TRUE(row[VISIBILITY] == "visible" || row[VISIBILITY] == "daylight"
            || row[VISIBILITY] == "eclipsed");
        if (row[VISIBILITY] == "visible") {
            ++visible;
            EXPECT_GT(sunlit, 0) << "seen only in sunlight";
        }
        if (row[VISIBILITY] == "eclipsed") {
            EXPECT_LT(sunlit, seconds) << "a fully sunlit pass is visible or in daylight";
        }
    }
    ASSERT_GT(visible, 0U);
    ASSERT_LT(visible, all.size());

    const auto visible_only = with({ "--visible-only" });
    EXPECT_EQ(visible_only.size(), visible);
    for (const auto& row : visible_only)
        EXPECT_EQ(row[VISIBILITY], "visible");

    // With the line at the zenith the sky is always dark: sunlit is visible, the rest eclipsed.
    for (const auto& row : with({ "--twilight", "90" }))
        EXPECT_EQ(row[VISIBILITY], std::stol(row[SUNLIT_S]) > 0 ? "visible" : "eclipsed");
    // With it at the nadir the sky is never dark.
    for (const auto& row : with({ "--twilight=-90" }))
        EXPECT_EQ(row[VISIBILITY], "daylight");
}

// Each position's Sun elevation is the reference's at the station, and its sunlight the
// reference's cylindrical shadow at the same point.
TEST_F(SunlightCommandLine, PositionsCarryTheSunsElevationAndTheSatellitesSunlight)
{
    const auto rows = csv_rows(run_tarvik(
        { "--positions", "--clock", JANUARY_WEEK_CLOCK, "--count", "48", "--every", "1800" },
        dir.path()));
    ASSERT_EQ(rows.size(), 48U * 12U);
    std::string requests;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 17U);
        ASSERT_EQ(row[STATUS], "0");
        LookAngles angles;
        angles.latitude = std::stod(row[LATITUDE]);
        angles.longitude = std::stod(row[LONGITUDE]);
        angles.altitude = std::stod(row[ALTITUDE]);
        requests += shadow_request(instant(row[UTC]), earth_fixed_position_km(angles));
        requests += sun_elevation_request(instant(row[UTC]));
    }
    const std::vector<std::string> answers = sun_oracle_answers(requests);
    ASSERT_EQ(answers.size(), 2 * rows.size());
    std::array<int, 2> seen {};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][UTC] + " satellite " + rows[i][1]);
        EXPECT_EQ(rows[i][SUNLIT], answers[2 * i]);
        EXPECT_NEAR(
            std::stod(rows[i][SUN_ELEVATION]), std::stod(answers[2 * i + 1]), SUN_TOLERANCE_DEG);
        ++seen[rows[i][SUNLIT] == "1" ? 1 : 0];
    }
    EXPECT_GT(seen[0], 0) << "some in shadow";
    EXPECT_GT(seen[1], 0) << "some in sunlight";
}

} // namespace
