// The orbit model chosen on the command line (--model kepler|sgp4) for the screenless tables:
// kepler is the default to the byte, sgp4 gives python3-sgp4's positions through the program's
// own look-angle steps, and a refused instant is named once per satellite.

#include "orbit/element_file.h"
#include "orbit/propagation.h"
#include "orbit/sidereal_time.h"
#include "platform/input/clock.h"
#include "support/csv_text.h"
#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tables print decimal text, so the comparisons allow a small gap. At a distance of 1000 km,
// 1e-6 degrees is about 1.7 cm.
constexpr double ANGLE_TOLERANCE_DEG = 1e-6;
// In km, so 1 cm.
constexpr double DISTANCE_TOLERANCE_KM = 1e-5;
// km and km/s.
constexpr double STATE_TOLERANCE = 2e-7;
constexpr double MINUTES_PER_DAY = 1440.0;
const std::string CATALOG = "/work/shared/data/catalog979_2018.tle";
const std::string ORACLE = std::string(TARVIK_SOURCE_DIR) + "/tests/support/sgp4_oracle.py";
const std::string PYTHON = "/usr/bin/python3";

std::vector<std::string> fields_of(const std::string& row)
{
    return split(row, ',');
}

// Keeps the original lines next to the parsed elements: the lines go to the oracle and into the
// program's element file, the elements into the test's own calculation.
struct CatalogSet {
    std::string name;
    std::string line_1;
    std::string line_2;
    ElementSet elements;
};

// One set of each orbit class from the catalogue, the first that fits.
std::vector<CatalogSet> orbit_class_sets()
{
    // The mean motion is in revolutions per day, and the eccentricity has no unit.
    struct OrbitClass {
        const char* why;
        double min_n, max_n, min_e, max_e;
    };
    const std::array classes {
        OrbitClass { "low", 14.0, 17.0, 0.0, 0.1 },
        OrbitClass { "deep space without resonance (navigation)", 1.8, 2.2, 0.0, 0.1 },
        OrbitClass { "Molniya", 1.9, 2.1, 0.6, 0.8 },
        OrbitClass { "geostationary", 0.99, 1.01, 0.0, 0.01 },
    };
    // The catalogue is read as groups of three lines: the name and the two element lines.
    const std::vector<std::string> lines = lines_of(file_bytes(CATALOG));
    std::vector<CatalogSet> chosen;
    for (const OrbitClass& c : classes) {
        for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
            // The program's element file has a fourth line for each satellite, the downlink in
            // MHz, so one is added before its own parser reads the set.
            const auto sets = parse_element_file(
                lines[i] + "\r\n" + lines[i + 1] + "\r\n" + lines[i + 2] + "\r\n145.80\r\n");
            // A group that the parser does not turn into exactly one set is passed over, and the
            // search goes on with the next.
            if (sets.size() != 1)
                continue;
            const ElementSet& e = sets.front();
            // The lower eccentricity bound is included, so a perfectly circular orbit with 0.0
            // still fits a class that starts there.
            if (e.mean_motion > c.min_n && e.mean_motion < c.max_n && e.eccentricity >= c.min_e
                && e.eccentricity < c.max_e) {
                chosen.push_back({ lines[i], lines[i + 1], lines[i + 2], e });
                break;
            }
        }
    }
    // A class without a match is reported here but does not stop the test, since the stopping
    // assertions cannot be used in a function that returns a value. The caller checks for an empty
    // list itself.
    EXPECT_EQ(chosen.size(), classes.size());
    return chosen;
}

// Writes the sets in the program's four-line form and in the order given, which the test later
// relies on to match rows with sets.
std::string element_file_of(const std::vector<CatalogSet>& sets)
{
    std::string bytes;
    for (const CatalogSet& s : sets)
        bytes += s.name + "\r\n" + s.line_1 + "\r\n" + s.line_2 + "\r\n145.80\r\n";
    return bytes;
}

// One answer line: the error code, then three position and three velocity components. Zero means
// no error.
struct OracleState {
    int error = 0;
    Vector3 position_km {};
    Vector3 velocity_km_s {};
};

// python3-sgp4's states for "LINE1|LINE2|MINUTES" requests, in order.
std::vector<OracleState> oracle_states(const std::string& requests)
{
    ProgramRequest request;
    request.binary = PYTHON;
    request.args = { ORACLE };
    // All requests go through one run of the script, so Python starts once for each batch and not
    // for each instant.
    request.stdin_bytes = requests;
    const ProgramResult r = run_program(request);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<OracleState> states;
    for (const std::string& line : lines_of(r.out)) {
        std::istringstream in(line);
        // The fields are read in the order error, position, velocity. A line that stops after the
        // error code leaves both vectors at their initial values.
        OracleState s;
        in >> s.error;
        for (double& v : s.position_km)
            in >> v;
        for (double& v : s.velocity_km_s)
            in >> v;
        states.push_back(s);
    }
    return states;
}

// Gives the form that --clock accepts; 1516579200 becomes "2018-01-22T00:00:00Z".
std::string clock_text(std::int64_t time_s)
{
    const std::tm utc = platform::gmtime(time_s);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The difference taken the short way round, from -180 to 180. For 359.9999999 and 0.0000001 it is
// -0.0000002, where a plain subtraction would give almost 360.
double angle_difference_deg(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

// GoogleTest makes a new fixture object for each test, so a tarv.dat or nest.dat that one test
// overwrites does not reach the next.
class ModelCommandLine : public testing::Test {
protected:
    SampleFilesDir dir;
};

TEST_F(ModelCommandLine, KeplerIsTheDefaultToTheByte)
{
    // Covers the position table and the pass table both as text and as CSV, since each output has
    // to stay the same.
    const std::vector<std::vector<std::string>> runs {
        { "--positions", "--clock", "2018-01-21T00:00:00Z", "--count", "5", "--every", "3000" },
        { "--passes", "--clock", "2018-01-21T00:00:00Z", "--hours", "12" },
        { "--passes", "--clock", "2018-01-21T00:00:00Z", "--hours", "12", "--csv" },
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args.front());
        const ProgramResult plain = run_tarvik(args, dir.path());
        auto with_model = args;
        with_model.insert(with_model.end(), { "--model", "kepler" });
        const ProgramResult kepler = run_tarvik(with_model, dir.path());
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(kepler.status, 0);
        EXPECT_EQ(kepler.out, plain.out);
        EXPECT_EQ(kepler.err, plain.err);
        // Two empty outputs would also be equal, so the comparison counts only if a real table was
        // printed.
        EXPECT_GT(plain.out.size(), 1000U);
    }
}

TEST_F(ModelCommandLine, AnotherModelIsAUsageError)
{
    // An unknown name, an empty value and a missing value. All three must be refused before
    // anything is written to standard output.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> {
             { "--positions", "--model", "SGP4X" },
             { "--positions", "--model=" },
             { "--positions", "--model" },
         }) {
        SCOPED_TRACE(args.back());
        const ProgramResult r = run_tarvik(args, dir.path());
        EXPECT_EQ(r.status, 64);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("--model"), std::string::npos) << r.err;
    }
}

TEST_F(ModelCommandLine, HelpSaysWhatEachModelIsFor)
{
    const ProgramResult r = run_tarvik({ "--help" }, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--model kepler|sgp4"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("beam antenna"), std::string::npos) << r.out;
}

// Every look angle of --positions --model sgp4 is python3-sgp4's position at that instant put
// through the program's own look-angle steps.
TEST_F(ModelCommandLine, Sgp4PositionsAreTheOraclesThroughTheSameLookAngleSteps)
{
    const std::vector<CatalogSet> sets = orbit_class_sets();
    ASSERT_FALSE(sets.empty());
    dir.write("tarv.dat", element_file_of(sets));
    // The fixed seed repeats the same stations and start times on each run with the same standard
    // library, so a failure can be reproduced.
    std::mt19937 random(20180121);
    std::uniform_real_distribution<double> latitude(-80.0, 80.0);
    std::uniform_real_distribution<double> longitude(-179.0, 179.0);
    std::uniform_real_distribution<double> height_m(0.0, 3000.0);
    // From a day to ten days after the sets' January 2018 epochs.
    std::uniform_int_distribution<std::int64_t> start_s(1516579200, 1517356800);
    constexpr int INSTANTS = 6;
    // The step is no round number of minutes, so the instants fall on varied seconds. Six of them
    // span 5 * 4321 = 21605 s, about six hours.
    constexpr std::int64_t EVERY_S = 4321;
    int compared = 0;
    for (int run = 0; run < 3; ++run) {
        char station[128];
        std::snprintf(station, sizeof station, "Random %d\r\n%.4f\r\n%.4f\r\n%.1f\r\nTZ=UTC0\r\n",
            run, latitude(random), longitude(random), height_m(random));
        dir.write("nest.dat", station);
        // The station is read back from the text and not taken from the random doubles. The file
        // holds four decimals for the angles and one for the height, and the expected angles must
        // start from those rounded values.
        const std::vector<std::string> station_lines = lines_of(station);
        GroundStation ground;
        ground.latitude = static_cast<float>(std::strtod(station_lines[1].c_str(), nullptr));
        ground.longitude = static_cast<float>(std::strtod(station_lines[2].c_str(), nullptr));
        ground.elevation = static_cast<float>(std::strtod(station_lines[3].c_str(), nullptr));
        const StationTerms station_at = station_terms(ground);
        const std::int64_t start = start_s(random);
        const ProgramResult r = run_tarvik(
            { "--positions", "--model", "sgp4", "--clock", clock_text(start), "--count",
                std::to_string(INSTANTS), "--every", std::to_string(EVERY_S) },
            dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::vector<std::string> rows = lines_of(r.out);
        // One header line, then a row for each satellite at each instant: with four sets, 1 + 6 *
        // 4 = 25 lines.
        ASSERT_EQ(rows.size(), 1U + INSTANTS * sets.size());

        std::string requests;
        std::vector<double> days_of_row;
        for (std::size_t k = 1; k < rows.size(); ++k) {
            // The rows run through all satellites before the time moves on. With four sets, row 6
            // gives set 5 % 4 = 1 and instant 5 / 4 = 1, that is the second satellite at start +
            // 4321 s.
            const std::size_t set = (k - 1) % sets.size();
            const std::int64_t t
                = start + EVERY_S * static_cast<std::int64_t>((k - 1) / sets.size());
            const ElementSet& e = sets[set].elements;
            // Counted from the start of the epoch's year, the same origin as epoch_day, so their
            // difference is the time since the epoch even when the instant lies in a later year.
            const double days = days_since_year_start(epoch_calendar_year(e), platform::gmtime(t));
            days_of_row.push_back(days);
            char minutes[64];
            // 17 significant digits carry a double through text without loss, so the oracle works
            // at exactly the instant used here.
            std::snprintf(minutes, sizeof minutes, "%.17g", (days - e.epoch_day) * MINUTES_PER_DAY);
            requests += sets[set].line_1 + "|" + sets[set].line_2 + "|" + minutes + "\n";
        }
        const std::vector<OracleState> oracle = oracle_states(requests);
        // The answers are matched to the rows by position alone, so a missing or extra line would
        // shift all that follow.
        ASSERT_EQ(oracle.size(), rows.size() - 1);

        for (std::size_t k = 1; k < rows.size(); ++k) {
            const std::size_t set = (k - 1) % sets.size();
            SCOPED_TRACE(rows[k]);
            const std::vector<std::string> f = fields_of(rows[k]);
            ASSERT_GE(f.size(), 11U);
            // A row with another status has no look angles to compare.
            ASSERT_EQ(f[3], "0");
            const OracleState& o = oracle[k - 1];
            ASSERT_EQ(o.error, 0);
            const ElementSet& e = sets[set].elements;
            const OrbitTerms terms = orbit_terms(e);
            // SGP4's own state is the oracle's, velocity included.
            const Sgp4State own = sgp4_state(orbit_terms(e, OrbitModel::SGP4).sgp4,
                (days_of_row[k - 1] - e.epoch_day) * MINUTES_PER_DAY);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(own.position_km[i], o.position_km[i], STATE_TOLERANCE);
                EXPECT_NEAR(own.velocity_km_s[i], o.velocity_km_s[i], STATE_TOLERANCE);
            }
            // The orbit number is taken from the row itself, so this comparison does not test it.
            // Position and velocity come from the oracle.
            const InertialFix at
                = inertial_fix_of(o.position_km, o.velocity_km_s, std::stod(f[10]));
            // From here on the steps are the program's own, so a difference from the row comes
            // from the state the program started with or from how it was carried to the table.
            const Propagation expected
                = seen_from_inertial(at, days_of_row[k - 1], terms, &station_at);
            ASSERT_EQ(expected.status, PROPAGATION_DONE);
            const LookAngles& look = expected.angles;
            EXPECT_NEAR(std::stod(f[4]), look.latitude, ANGLE_TOLERANCE_DEG);
            // Longitude and azimuth wrap at a full turn, so they are compared by their difference.
            // Latitude and elevation do not wrap and are compared directly.
            EXPECT_NEAR(
                angle_difference_deg(std::stod(f[5]), look.longitude), 0.0, ANGLE_TOLERANCE_DEG);
            EXPECT_NEAR(
                angle_difference_deg(std::stod(f[6]), look.azimuth), 0.0, ANGLE_TOLERANCE_DEG);
            EXPECT_NEAR(std::stod(f[7]), look.elevation, ANGLE_TOLERANCE_DEG);
            EXPECT_NEAR(std::stod(f[8]), look.range, DISTANCE_TOLERANCE_KM);
            EXPECT_NEAR(std::stod(f[9]), look.altitude, DISTANCE_TOLERANCE_KM);
            EXPECT_NEAR(std::stod(f[13]), look.range_rate, 2.0 * STATE_TOLERANCE);
            ++compared;
        }
    }
    // Shows that the loops really ran: with four sets, 3 * 6 * 4 = 72 rows.
    EXPECT_EQ(compared, 3 * INSTANTS * static_cast<int>(sets.size()));
}

TEST_F(ModelCommandLine, Sgp4DiffersFromKeplerByTheModelsGapOnly)
{
    const std::vector<std::string> args { "--positions", "--clock", "2018-01-21T00:00:00Z" };
    const ProgramResult kepler = run_tarvik(args, dir.path());
    auto sgp4_args = args;
    sgp4_args.insert(sgp4_args.end(), { "--model", "sgp4" });
    const ProgramResult sgp4 = run_tarvik(sgp4_args, dir.path());
    ASSERT_EQ(sgp4.status, 0);
    const auto kepler_rows = lines_of(kepler.out);
    const auto sgp4_rows = lines_of(sgp4.out);
    ASSERT_EQ(sgp4_rows.size(), kepler_rows.size());
    // The model changes values only, not the columns, which is what makes the comparison field by
    // field possible.
    EXPECT_EQ(sgp4_rows.front(), kepler_rows.front());
    for (std::size_t k = 1; k < sgp4_rows.size(); ++k) {
        SCOPED_TRACE(sgp4_rows[k]);
        const auto a = fields_of(kepler_rows[k]);
        const auto b = fields_of(sgp4_rows[k]);
        ASSERT_EQ(a.size(), b.size());
        // Time, number, name, status; orbit number, frequency and epoch age are the same.
        for (const std::size_t same : { 0U, 1U, 2U, 3U, 10U, 11U, 12U })
            EXPECT_EQ(b[same], a[same]);
        // The range differs, by the tens of km the two models stand apart at most.
        const double range_gap_km = std::stod(b[8]) - std::stod(a[8]);
        // An exact zero would mean that --model sgp4 was accepted but had no effect on this
        // satellite.
        EXPECT_NE(range_gap_km, 0.0);
        EXPECT_LT(std::fabs(range_gap_km), 40.0);
    }
}

// A set SGP4 cannot carry far: the ISS with a huge drag term decays within days.
TEST_F(ModelCommandLine, AnInstantSgp4RefusesIsNamedOncePerSatellite)
{
    // In the element format "50000-0" stands for 0.50000 with a power of ten of 0, so the drag
    // term is 0.5.
    const std::string decaying
        = "DECAYING\r\n"
          "1 25544U 98067A   18020.89808844  .00002078  00000-0  50000-0 0  9992\r\n"
          "2 25544  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95614\r\n"
          "145.80\r\n";
    // The set is put ahead of the sample file, which makes it satellite 1 and the first row of
    // every instant.
    dir.write("tarv.dat", decaying + file_bytes(SAMPLE_DATA_DIR + "tarv.dat"));
    // 864000 s are ten days, so the four instants are 21 January, 31 January, 10 February and 20
    // February.
    const std::vector<std::string> args { "--positions", "--model", "sgp4", "--clock",
        "2018-01-21T00:00:00Z", "--count", "4", "--every", "864000" };
    const ProgramResult r = run_tarvik(args, dir.path());
    ASSERT_EQ(r.status, 0);
    const auto rows = lines_of(r.out);
    // A header and four instants of 13 satellites. Refused rows are still printed, so the count
    // does not shrink.
    ASSERT_EQ(rows.size(), 1U + 4U * 13U);
    // At the first instant it still flies; ten days on it is refused, and stays so.
    EXPECT_EQ(fields_of(rows[1])[3], "0");
    // The same satellite comes back every 13 rows: 1, 14, 27 and 40.
    for (const std::size_t k : { 14U, 27U, 40U })
        EXPECT_EQ(fields_of(rows[k])[3], "-1") << rows[k];
    // Found at position 0, so nothing else is written to standard error before it.
    EXPECT_EQ(r.err.find("Satellite 1 (DECAYING): SGP4 gives no position ("), 0U) << r.err;
    // Three instants are refused, yet only one line reports it.
    EXPECT_EQ(lines_of(r.err).size(), 1U) << r.err;
    // The pass table leaves it out, saying why.
    const ProgramResult passes = run_tarvik({ "--passes", "--model", "sgp4", "--clock",
                                                "2018-01-21T00:00:00Z", "--hours", "240", "--csv" },
        dir.path());
    // One satellite that cannot be propagated does not make the whole table fail; the ISS passes
    // below are still listed.
    EXPECT_EQ(passes.status, 0);
    // The 240 hours end on 31 January, so the instant named lies in January whatever its day.
    EXPECT_NE(passes.err.find("tarvik: satellite 1 (DECAYING) cannot be propagated at 2018-01-"),
        std::string::npos)
        << passes.err;
    EXPECT_NE(passes.err.find("(SGP4: "), std::string::npos) << passes.err;
    EXPECT_EQ(passes.out.find(",DECAYING,"), std::string::npos);
    EXPECT_NE(passes.out.find(",ISS,"), std::string::npos);
    // The same run with the default model refuses nothing.
    const ProgramResult kepler = run_tarvik(
        { "--positions", "--clock", "2018-01-21T00:00:00Z", "--count", "4", "--every", "864000" },
        dir.path());
    // The file still holds the decaying set, so the refusal belongs to SGP4 and not to the
    // elements as such.
    EXPECT_EQ(kepler.err, "");
}

} // namespace
