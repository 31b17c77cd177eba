/*
 * Runs the positions table inside the test process and compares its CSV fields with values
 * obtained by other routes. Most tests build their options with at() and hand them to rows(),
 * which runs the command into a string, checks the header and the width of each row, and returns
 * the split fields. The numbers are held against a reference propagation bit by bit, against the
 * model's own range rate, and against a short textbook computation for one geostationary
 * satellite. The command reads its files from the working directory and leaves the station in the
 * shared state, so a test reads state().station only after a run.
 */
#include "commands/positions_table.h"
#include "orbit/element_file.h"
#include "platform/files/files.h"
#include "platform/input/clock.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"
#include "support/csv_text.h"
#include "support/file_bytes.h"
#include "support/reference_propagation.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Columns are addressed by index from 0 in the tests, so a new column in the middle of the table
// shifts the indices used below.
constexpr std::size_t FIELDS_PER_ROW = 17;
constexpr std::size_t SAMPLE_SATELLITES = 12;
// Counted from 1, as in the table's number column; the index into rows or element sets is one
// less.
constexpr int GOES_16 = 11; // its number in the shipped element file
// The independent computation below leaves out the oblateness drift (about 0.015 degrees a
// day for a geostationary orbit) and uses another Earth figure.
constexpr double FIVE_HUNDREDTHS_DEG = 0.05;

// 2018-01-21T00:00:00Z, a day or two after the sample's epochs.
constexpr std::int64_t SAMPLE_INSTANT_S = 1516492800;
// 2018-01-01T00:00:00Z, the start of the sample's epoch year.
constexpr std::int64_t YEAR_2018_S = 1514764800;

class PositionsTable : public testing::Test {
protected:
    // The shared state outlives a single test in the same process, so what an earlier test loaded
    // has to be cleared. The members dir and cwd already exist here, because the fixture is
    // constructed before SetUp runs.
    void SetUp() override
    {
        reset_state();
        forget_propagation_reports();
    }

    // The table's rows without the header, each split into its fields.
    std::vector<std::vector<std::string>> rows(CommandLine options)
    {
        std::ostringstream out;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void
        // and this one returns the rows.
        EXPECT_EQ(run_positions_table(options, out), 0);
        const std::vector<std::string> lines = split(out.str(), '\n');
        EXPECT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), POSITIONS_HEADER);
        EXPECT_EQ(lines.back(), "") << "every row ends in a line end";
        std::vector<std::vector<std::string>> fields;
        // The first piece is the header and the last is the empty text after the final line end. A
        // table of 12 rows splits into 14 pieces, and the loop visits 1 to 12. Adding 1 to i
        // avoids subtracting from an unsigned size.
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            fields.push_back(split(lines[i], ','));
            EXPECT_EQ(fields.back().size(), FIELDS_PER_ROW) << lines[i];
        }
        return fields;
    }

    // Sets only the command and its clock; the rest keeps its defaults, and a test that wants
    // several instants sets count and every_s on the result.
    static CommandLine at(std::int64_t instant_s)
    {
        CommandLine options;
        options.program.positions = true;
        options.machine.clock_start = instant_s;
        return options;
    }

    SampleFilesDir dir;
    // Has to stay below dir: members are built in the order of declaration, and this one needs the
    // path of dir. They are destroyed in reverse, so cwd goes before the directory does.
    ScopedWorkingDirectory cwd { dir.path() };
};

TEST_F(PositionsTable, EveryRowReadsBackToTheModelsBits)
{
    const auto table = rows(at(SAMPLE_INSTANT_S));
    ASSERT_EQ(table.size(), SAMPLE_SATELLITES);
    // Parsed from the original sample and not from the table. Rows come in the order of the file,
    // so row i belongs to set i and carries the number i + 1.
    const auto sets = parse_element_file(file_bytes(SAMPLE_DATA_DIR + "tarv.dat"));
    const GroundStation station = state().station;
    EXPECT_EQ(station.name, "Wallops Island, VA");
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& row = table[i];
        const ElementSet& s = sets[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(row[0], "2018-01-21T00:00:00Z");
        EXPECT_EQ(row[1], std::to_string(i + 1));
        EXPECT_EQ(row[2], s.name);
        EXPECT_EQ(row[3], "0");
        const ModelElements e { s.revolution, s.epoch_year, s.epoch_day, s.inclination,
            s.eccentricity, s.mean_anomaly, s.mean_motion, s.raan, s.arg_perigee };
        const ReferenceResult r
            = reference_propagate(e, platform::gmtime(SAMPLE_INSTANT_S), station, true);
        // The order is that of columns 4 to 11, from latitude to frequency; the loop relies on it
        // when it pairs expected[f] with row[4 + f].
        const std::array expected { r.latitude, r.longitude, r.azimuth, r.elevation, r.range,
            r.altitude, r.orbit_number, s.frequency };
        // Comparing bit patterns demands that the printed decimal text reads back to exactly the
        // same double, and it even tells -0 from 0.
        for (std::size_t f = 0; f < expected.size(); ++f)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(number(row[4 + f])),
                std::bit_cast<std::uint64_t>(expected[f]))
                << "field " << 4 + f << ": " << row[4 + f];
        // The model's range rate (from its velocity), and its Doppler shift.
        const double range_rate_km_s
            = propagate(s, platform::gmtime(SAMPLE_INSTANT_S), &station).angles.range_rate;
        // If the rate were zero, the two comparisons that follow could pass on a table that never
        // computed it.
        EXPECT_NE(range_rate_km_s, 0.0);
        EXPECT_EQ(number(row[13]), range_rate_km_s);
        // Minus, because a growing range lowers the received frequency. The frequency is in MHz
        // and 1e6 turns the shift into Hz: at 100 MHz a rate of +3 km/s gives about -1000.7 Hz.
        EXPECT_EQ(number(row[14]), -range_rate_km_s / 299792.458 * s.frequency * 1e6);
        // The age is in days, so the tolerance of 1e-9 is less than a tenth of a millisecond.
        EXPECT_NEAR(number(row[12]), (SAMPLE_INSTANT_S - epoch_instant_s(s)) / 86400.0, 1e-9);
    }
}

TEST_F(PositionsTable, RangeRatesOfKnownSizes)
{
    // A geostationary satellite barely moves against the station; a low one passes at up to
    // its orbital speed of some 7.5 km/s.
    const auto table = rows(at(SAMPLE_INSTANT_S));
    for (const auto& row : table) {
        SCOPED_TRACE(row[2]);
        const double rate = number(row[13]);
        if (row[2] == "GOES 16")
            EXPECT_LT(std::fabs(rate), 0.01);
        else
            EXPECT_LT(std::fabs(rate), 8.0);
    }
}

// Sub-satellite longitude of a nearly circular, nearly equatorial orbit, worked out from the
// two-line set with the IAU 1982 sidereal time and without the oblateness drift.
struct Geostationary {
    // Degrees east, brought into the range above -180 up to and including 180; west is negative.
    double longitude_deg;
    // Measured from the centre of the Earth, not from its surface.
    double radius_km;
};

// Advances the mean anomaly from the epoch to the instant, turns it into a true anomaly, and
// subtracts the Earth's rotation angle to get a longitude. It holds only for small eccentricity
// and inclination and for sets whose epoch lies in 2018, since the start of that year is built in.
Geostationary independent_geostationary(const ElementSet& s, std::int64_t instant_s)
{
    constexpr double DEG_PER_RAD = 180.0 / std::numbers::pi;
    constexpr double JD_UNIX_EPOCH = 2440587.5;
    constexpr double JD_J2000 = 2451545.0;
    // Day 0 because day numbers in element sets start at 1: epoch day 1.0 gives 2458119.5, which
    // is 2018-01-01 at 0h.
    constexpr double JD_2018_JAN_0 = 2458118.5;
    constexpr double MU_KM3_S2 = 398600.4418;
    const double jd = static_cast<double>(instant_s) / 86400.0 + JD_UNIX_EPOCH;
    // Julian centuries since J2000, the unit of the small square and cube terms in the sidereal
    // time.
    const double t = (jd - JD_J2000) / 36525.0;
    const double gmst_deg = 280.46061837 + 360.98564736629 * (jd - JD_J2000) + 0.000387933 * t * t
        - t * t * t / 38710000.0;
    const double days = jd - (JD_2018_JAN_0 + s.epoch_day);
    const double m_deg = s.mean_anomaly + 360.0 * s.mean_motion * days;
    const double m_rad = std::fmod(m_deg, 360.0) / DEG_PER_RAD;
    // The first term of the equation of the centre, 2e sin M. It comes out in radians and is
    // converted before it is added.
    const double true_anomaly_deg = m_deg + 2.0 * s.eccentricity * std::sin(m_rad) * DEG_PER_RAD;
    // Near the equator the node, the perigee and the true anomaly may simply be added to give a
    // right ascension. fmod keeps the sign of its argument, so the result lies between -360 and
    // 360 and one correction is enough: 284.8 becomes -75.2.
    double lon = std::fmod(s.raan + s.arg_perigee + true_anomaly_deg - gmst_deg, 360.0);
    if (lon > 180.0)
        lon -= 360.0;
    if (lon <= -180.0)
        lon += 360.0;
    // Revolutions per day become radians per second, which Kepler's third law then turns into the
    // semi-major axis, about 42164 km for one revolution per sidereal day.
    const double n_rad_s = s.mean_motion * 2.0 * std::numbers::pi / 86400.0;
    const double a_km = std::cbrt(MU_KM3_S2 / (n_rad_s * n_rad_s));
    return { lon, a_km * (1.0 - s.eccentricity * std::cos(m_rad)) };
}

// Elevation of a point on the equator at the radius and longitude from a WGS 84 station.
double independent_elevation_deg(
    const GroundStation& station, double longitude_deg, double radius_km)
{
    constexpr double RAD_PER_DEG = std::numbers::pi / 180.0;
    constexpr double WGS84_A_KM = 6378.137;
    constexpr double WGS84_F = 1.0 / 298.257223563;
    const double e2 = WGS84_F * (2.0 - WGS84_F);
    const double phi = static_cast<double>(station.latitude) * RAD_PER_DEG;
    const double lambda = static_cast<double>(station.longitude) * RAD_PER_DEG;
    const double h_km = static_cast<double>(station.elevation) / 1000.0;
    // The radius of curvature across the meridian. The station's z coordinate below takes the
    // factor 1 - e2 because the ellipsoid is flattened along that axis.
    const double n = WGS84_A_KM / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    const double sx = (n + h_km) * std::cos(phi) * std::cos(lambda);
    const double sy = (n + h_km) * std::cos(phi) * std::sin(lambda);
    const double sz = (n * (1.0 - e2) + h_km) * std::sin(phi);
    const double lon = longitude_deg * RAD_PER_DEG;
    const double dx = radius_km * std::cos(lon) - sx;
    const double dy = radius_km * std::sin(lon) - sy;
    // The satellite is taken to be in the plane of the equator, so its own z is zero.
    const double dz = -sz;
    // The line of sight projected on the station's vertical; divided by the distance it is the
    // sine of the elevation.
    const double up = dx * std::cos(phi) * std::cos(lambda) + dy * std::cos(phi) * std::sin(lambda)
        + dz * std::sin(phi);
    return std::asin(up / std::sqrt(dx * dx + dy * dy + dz * dz)) / RAD_PER_DEG;
}

TEST_F(PositionsTable, AGeostationarySatelliteAgreesWithAnIndependentComputation)
{
    const auto table = rows(at(SAMPLE_INSTANT_S));
    ASSERT_EQ(table.size(), SAMPLE_SATELLITES);
    const auto& row = table[GOES_16 - 1];
    // Stops the test if the sample's order changes, before another satellite is compared with this
    // orbit.
    ASSERT_EQ(row[2], "GOES 16");
    const ElementSet goes
        = parse_element_file(file_bytes(SAMPLE_DATA_DIR + "tarv.dat"))[GOES_16 - 1];
    const Geostationary expected = independent_geostationary(goes, SAMPLE_INSTANT_S);
    // GOES 16 stood near 75.2 degrees west in January 2018.
    EXPECT_NEAR(expected.longitude_deg, -75.2, 0.1);
    EXPECT_NEAR(number(row[5]), expected.longitude_deg, FIVE_HUNDREDTHS_DEG);
    EXPECT_NEAR(number(row[4]), 0.0, FIVE_HUNDREDTHS_DEG);
    const double elevation
        = independent_elevation_deg(state().station, expected.longitude_deg, expected.radius_km);
    EXPECT_GT(elevation, 40.0) << "nearly due south of Wallops Island, high in the sky";
    EXPECT_NEAR(number(row[7]), elevation, FIVE_HUNDREDTHS_DEG);
    EXPECT_NEAR(number(row[6]), 180.0, 1.0);
}

TEST_F(PositionsTable, RefusedOneSecondBeforeTheEpochsYear)
{
    const auto before = rows(at(YEAR_2018_S - 1));
    ASSERT_EQ(before.size(), SAMPLE_SATELLITES);
    for (const auto& row : before) {
        SCOPED_TRACE(row[2]);
        EXPECT_EQ(row[0], "2017-12-31T23:59:59Z");
        EXPECT_EQ(row[3], "-1");
        // Position, orbit number, range rate and Doppler shift stay empty when the model refuses.
        // The sun columns 15 and 16 are not in this list, so the test says nothing about them.
        for (const std::size_t f : { 4U, 5U, 6U, 7U, 8U, 9U, 10U, 13U, 14U })
            EXPECT_EQ(row[f], "") << "field " << f;
        EXPECT_FALSE(row[11].empty()) << "the frequency is the element set's, not computed";
        EXPECT_FALSE(row[12].empty()) << "so is the age of the set";
    }
    // The sample's epochs lie some weeks later than this instant, so status 0 here also shows that
    // propagating backwards within the year is accepted.
    const auto at_start = rows(at(YEAR_2018_S));
    for (const auto& row : at_start) {
        SCOPED_TRACE(row[2]);
        EXPECT_EQ(row[3], "0");
        EXPECT_FALSE(row[4].empty());
    }
}

TEST_F(PositionsTable, SeveralInstantsApart)
{
    CommandLine options = at(SAMPLE_INSTANT_S);
    options.program.count = 3;
    options.program.every_s = 90.0;
    const auto table = rows(options);
    ASSERT_EQ(table.size(), 3 * SAMPLE_SATELLITES);
    EXPECT_EQ(table[0][0], "2018-01-21T00:00:00Z");
    // Rows are grouped by instant, so instant k starts at row k * 12; the second is 90 s after the
    // first.
    EXPECT_EQ(table[SAMPLE_SATELLITES][0], "2018-01-21T00:01:30Z");
    EXPECT_EQ(table[2 * SAMPLE_SATELLITES][0], "2018-01-21T00:03:00Z");
    EXPECT_EQ(table[2 * SAMPLE_SATELLITES + 1][1], "2");
    EXPECT_NE(table[0][5], table[SAMPLE_SATELLITES][5]) << "the space station has moved";
}

TEST_F(PositionsTable, WithoutAStationFileTheMessageGoesToStandardError)
{
    std::filesystem::remove(dir.path() / "nest.dat");
    testing::internal::CaptureStderr();
    const auto table = rows(at(SAMPLE_INSTANT_S));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "** Could not open NEST.DAT.  Using default values. **");
    EXPECT_EQ(table.size(), SAMPLE_SATELLITES);
    // 42.25 has an exact float representation, so plain equality is sound here.
    EXPECT_EQ(state().station.latitude, 42.25F);
}

TEST_F(PositionsTable, NamesWithSeparatorsAreQuoted)
{
    const std::string sets = file_bytes(SAMPLE_DATA_DIR + "tarv.dat");
    // Cutting at the carriage return keeps the line end of the name line, so only the name itself
    // changes.
    dir.write("tarv.dat", "A,\"B\"" + sets.substr(sets.find('\r')));
    std::ostringstream out;
    ASSERT_EQ(run_positions_table(at(SAMPLE_INSTANT_S), out), 0);
    // In CSV the whole field goes into quotes and each quote inside it is doubled.
    EXPECT_NE(out.str().find("\n2018-01-21T00:00:00Z,1,\"A,\"\"B\"\"\",0,"), std::string::npos)
        << out.str();
}

using PositionsTableDeathTest = PositionsTable;

TEST_F(PositionsTableDeathTest, AMissingElementFileEndsWithStatusTwo)
{
    // In this style the child process starts the test program afresh and runs this test up to the
    // statement below, so it sets up its own directory and removes the file there itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::filesystem::remove(dir.path() / "tarv.dat");
    std::ostringstream out;
    // The command ends the process instead of returning, so it has to run in a child. The expected
    // text is a regular expression, hence the escaped asterisks.
    EXPECT_EXIT(run_positions_table(at(SAMPLE_INSTANT_S), out), testing::ExitedWithCode(2),
        "^\\*\\*  Could not find, or could not open, TARV.DAT  \\*\\*\ntarvik: no TARV.DAT in ");
}

} // namespace
