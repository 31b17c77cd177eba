// The element update from orbit mean-element messages through the program's command line: the
// catalogue's CSV and JSON of the same records give the same element file, whose lines python-
// sgp4 reads as it reads the messages themselves; a kep.log that is not whole leaves the old
// element file.

#include "orbit/element_file.h"
#include "support/csv_text.h"
#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

namespace {

const std::string SOURCE_DIR = TARVIK_SOURCE_DIR;
const std::string OLD_ELEMENTS = "OLD\r\n";

// What the update says for the hand-made messages and tarv_lst_omm.dat, in either form.
constexpr std::string_view HAND_MADE_REPORT
    = "\nNumber of satellites found (max 16) in TARV_LST.DAT:  9.\n"
      "\n ISS (ZARYA)       ISS        145.80"
      "\n   MOLNIYA 1   MOLN191        1000.0"
      "\n OBJECT A, D     OBJ-A        437.10"
      "\n NEW SAT \"J\"   NEWSATJ        435.50"
      "\n  LAST ALPHA     LASTZ        2401.5"
      "\n     TOO BIG       BIG          1.00 **  CATALOGUE NUMBER TOO LARGE  **"
      "\n     NO DRAG    NODRAG          2.00 **  INCOMPLETE RECORD: NO BSTAR  **"
      "\n  BAD MOTION     BADMM          3.00 **  NOT A NUMBER: MEAN_MOTION  **"
      "\n   NOT THERE      NONE          4.00 **  NOT FOUND -- CHECK SPELLING  **\n";

// The lines of the element file's bytes, without their CR LF.
std::vector<std::string> crlf_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

class UpdateElementsFromMessages : public testing::Test {
protected:
    void SetUp() override
    {
        dir.write("tarv_lst.dat", fixture_bytes("tarv_lst_omm.dat"));
        dir.write("tarv.dat", OLD_ELEMENTS);
    }
    ProgramResult update_from(const std::string& kep_log)
    {
        dir.write("kep.log", kep_log);
        return run_tarvik({ "--update-elements" }, dir.path());
    }

    TempDir dir;
};

TEST_F(UpdateElementsFromMessages, CsvAndJsonGiveTheSameElementFile)
{
    const ProgramResult csv = update_from(fixture_bytes("omm_hand_made.csv"));
    const std::string from_csv = dir.read("tarv.dat");
    dir.write("tarv.dat", OLD_ELEMENTS);
    const ProgramResult json = update_from(fixture_bytes("omm_hand_made.json"));
    const std::string from_json = dir.read("tarv.dat");

    for (const ProgramResult* r : { &csv, &json }) {
        EXPECT_EQ(r->status, 1) << "four listed satellites are not written";
        EXPECT_EQ(r->err, "");
        EXPECT_EQ(r->out, HAND_MADE_REPORT);
    }
    EXPECT_EQ(from_csv, from_json);

    const std::vector<std::string> lines = crlf_lines(from_csv);
    ASSERT_EQ(lines.size(), 20U) << from_csv;
    EXPECT_TRUE(element_record_problems(from_csv).empty()) << "every line's checksum holds";
    // The sample's own sets come back as the sample kep.log has them.
    const std::string kep_log = file_bytes(SOURCE_DIR + "/data/kep.log");
    for (const std::size_t record : { 0U, 1U }) {
        const std::string two_lines = lines[4 * record + 1] + "\r\n" + lines[4 * record + 2];
        EXPECT_NE(kep_log.find(two_lines), std::string::npos) << two_lines;
    }
    EXPECT_EQ(lines[0], "ISS");
    EXPECT_EQ(lines[3], "145.80");
    // Numbers from 100000 in the Alpha-5 form, on both lines.
    EXPECT_EQ(lines[9].substr(0, 8), "1 A0000U");
    EXPECT_EQ(lines[10].substr(0, 7), "2 A0000");
    EXPECT_EQ(lines[13].substr(0, 8), "1 J9999U");
    EXPECT_EQ(lines[17].substr(0, 8), "1 Z9999U");
    EXPECT_EQ(lines[16], "LASTZ");
    EXPECT_EQ(lines[19], "2401.5");
    // And the program loads what it wrote: the values the messages hold, rounded.
    const std::vector<ElementSet> sets = parse_element_file(from_csv);
    ASSERT_EQ(sets.size(), 5U);
    EXPECT_EQ(sets[2].name, "OBJ-A");
    EXPECT_EQ(sets[2].epoch_year, 26);
    EXPECT_NEAR(sets[2].mean_motion, 14.122475341234, 5e-9);
    EXPECT_NEAR(sets[4].eccentricity, 0.71998741, 5e-8);
}

TEST_F(UpdateElementsFromMessages, TheSatellitesWrittenAreTrackedAlpha5NumbersIncluded)
{
    // Mean motion 14.1224753 revolutions a day is an orbit about 840 km up; half a day of
    // revolutions after the epoch the orbit number has grown by about 7.
    constexpr double LOW_ALTITUDE_KM = 800.0;
    constexpr double HIGH_ALTITUDE_KM = 900.0;
    ASSERT_EQ(update_from(fixture_bytes("omm_hand_made.json")).status, 1);
    const ProgramResult r
        = run_tarvik({ "--positions", "--clock", "2026-12-20T18:00:00Z" }, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = split(r.out, '\n');
    ASSERT_EQ(rows.size(), 7U) << r.out; // a header, five satellites, the final line end
    const std::vector<std::string> header = split(rows[0], ',');
    const std::vector<std::string> object_a = split(rows[3], ',');
    ASSERT_EQ(object_a.size(), header.size());
    const auto field = [&](std::string_view name) {
        return object_a[static_cast<std::size_t>(
            std::find(header.begin(), header.end(), name) - header.begin())];
    };
    EXPECT_EQ(field("name"), "OBJ-A");
    EXPECT_EQ(field("status"), "0");
    EXPECT_GT(number(field("altitude_km")), LOW_ALTITUDE_KM);
    EXPECT_LT(number(field("altitude_km")), HIGH_ALTITUDE_KM);
    EXPECT_EQ(field("orbit"), "46119");
}

// python-sgp4 sets up one satellite from each message and one from our two lines: at the epoch
// and a week later they must stand where the two-line format's rounding lets them.
TEST_F(UpdateElementsFromMessages, PythonSgp4FindsOurLinesWhereItFindsTheMessages)
{
    constexpr double FIFTY_METRES_KM = 0.05;
    constexpr double ONE_KILOMETRE_KM = 1.0;
    ASSERT_EQ(update_from(fixture_bytes("omm_hand_made.csv")).status, 1);
    ProgramRequest oracle;
    oracle.binary = "/usr/bin/python3";
    oracle.args = { SOURCE_DIR + "/tests/app/omm_oracle.py",
        std::string(TARVIK_TEST_DATA_DIR) + "/omm_hand_made.csv", (dir.path() / "tarv.dat") };
    const ProgramResult r = run_program(oracle);
    if (r.err.find("No module named 'sgp4'") != std::string::npos)
        GTEST_SKIP() << "python3-sgp4 is not installed (scripts/install-deps installs it)";
    ASSERT_EQ(r.status, 0) << r.err;

    // Name, number, near earth or deep space, km at the epoch, km a week later.
    std::map<std::int64_t, std::string> methods;
    std::istringstream rows(r.out);
    std::string name;
    std::int64_t number = 0;
    std::string method;
    double at_epoch_km = 0.0;
    double week_later_km = 0.0;
    while (rows >> name >> number >> method >> at_epoch_km >> week_later_km) {
        SCOPED_TRACE(name);
        methods[number] = method;
        EXPECT_LT(at_epoch_km, FIFTY_METRES_KM);
        EXPECT_LT(week_later_km, ONE_KILOMETRE_KM);
    }
    // python-sgp4 reads our Alpha-5 numbers back to the catalogue's; a low and a deep-space
    // orbit are among them.
    EXPECT_EQ(methods,
        (std::map<std::int64_t, std::string> {
            { 25544, "n" }, { 25485, "d" }, { 100000, "n" }, { 189999, "d" }, { 339999, "d" } }))
        << r.out;
}

TEST_F(UpdateElementsFromMessages, AKepLogThatIsNotWholeLeavesTheOldFile)
{
    const std::string csv = fixture_bytes("omm_hand_made.csv");
    const std::string json = fixture_bytes("omm_hand_made.json");
    struct Case {
        const char* why;
        std::string kep_log;
        const char* reason; // part of the message
    };
    const std::array cases {
        Case { "a CSV whose last record is cut short", csv.substr(0, csv.rfind(",U,")),
            "line 9: 12 fields where the header names 18" },
        Case { "a JSON record cut short", json.substr(0, json.rfind("\"MEAN_MOTION_DDOT\"")),
            "unexpected end of input" },
        Case { "a JSON nested a million deep", std::string(1'000'000, '['),
            "an array inside the array of records" },
        Case { "a CSV header and junk", csv.substr(0, csv.find('\n') + 1) + std::string(70, 'x'),
            "line 2: 1 fields where the header names 18" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ProgramResult r = update_from(c.kep_log);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.starts_with("tarvik: kep.log is not a whole element file (")) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_TRUE(r.err.ends_with("); tarv.dat is unchanged\n")) << r.err;
        EXPECT_EQ(dir.read("tarv.dat"), OLD_ELEMENTS);
    }
}

TEST_F(UpdateElementsFromMessages, FiftyMegabytesOfJunkAreReadInUnder200Megabytes)
{
    if (ADDRESS_SANITIZER_BUILD)
        GTEST_SKIP() << "AddressSanitizer's shadow memory needs an address space without limit";
    constexpr std::size_t JUNK_BYTES = 50'000'000;
    constexpr std::uint64_t MEMORY_BOUND_BYTES = 200ULL * 1024 * 1024;
    const std::string csv = fixture_bytes("omm_hand_made.csv");
    const std::string header = csv.substr(0, csv.find('\n') + 1);
    std::string junk;
    junk.reserve(JUNK_BYTES);
    // Rows of the right shape, then fields that grow without a line end; and a JSON string as
    // long.
    for (std::size_t i = 0; junk.size() < JUNK_BYTES / 2; ++i)
        junk += csv.substr(header.size(), csv.find('\n', header.size()) + 1 - header.size());
    junk += std::string(JUNK_BYTES / 2, ',');
    struct Case {
        const char* why;
        std::string kep_log;
        const char* reason;
    };
    const std::array cases {
        Case { "CSV", header + junk, "a record longer than 4096 bytes" },
        Case { "JSON", "[{\"OBJECT_NAME\":\"" + std::string(JUNK_BYTES, 'x') + "\"}]",
            "a token longer than 4096 bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dir.write("kep.log", c.kep_log);
        const ProgramResult r = run_element_update_within(dir.path(), MEMORY_BOUND_BYTES);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(dir.read("tarv.dat"), OLD_ELEMENTS);
    }
}

} // namespace
