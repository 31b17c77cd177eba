// The pass table through the program's command line: standard output holds only the table,
// messages go to standard error, the exit status tells failure from success, and the sky plots
// are files as the reviewed one.

#include "support/csv_text.h"
#include "support/file_bytes.h"
#include "support/png_image.h"
#include "support/program_run.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string GOLDEN_DIR = std::string(TARVIK_SOURCE_DIR) + "/tests/golden/";
const std::string GOLDEN_ARGS = std::string(TARVIK_SOURCE_DIR) + "/tests/e2e/golden/sky_plot.args";
constexpr const char* SAMPLE_CLOCK = "2018-01-21T00:00:00Z";
constexpr std::string_view CSV_HEADER
    = "number,name,aos_utc,aos_azimuth_deg,max_utc,max_elevation_deg,max_azimuth_deg,los_utc,"
      "los_azimuth_deg,duration_s,orbit,frequency,flags,sunlit_s,visibility\n";

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines = split(text, '\n');
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "") << "the output ends in a line end";
    if (!lines.empty())
        lines.pop_back();
    return lines;
}

// "NOAA 18" as a file name: only letters, digits, '-' and '_'.
std::string safe(const std::string& name)
{
    std::string s = name;
    std::replace_if(
        s.begin(), s.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_'; },
        '_');
    return s;
}

class PassesCommandLine : public testing::Test {
protected:
    SampleFilesDir dir;
};

TEST_F(PassesCommandLine, PrintsTheTableAndNothingElse)
{
    const ProgramResult table = run_tarvik({ "--passes", "--clock", SAMPLE_CLOCK }, dir.path());
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.err, "");
    const ProgramResult csv
        = run_tarvik({ "--passes", "--clock", SAMPLE_CLOCK, "--csv" }, dir.path());
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.err, "");
    EXPECT_EQ(csv.out.rfind(CSV_HEADER, 0), 0U) << csv.out;
    const std::vector<std::string> people = lines_of(table.out);
    const std::vector<std::string> rows = lines_of(csv.out);
    ASSERT_GT(rows.size(), 40U);
    EXPECT_EQ(people.size(), rows.size()) << "one header, then a row a pass";
    EXPECT_EQ(people.front().rfind("Sat  Name", 0), 0U) << people.front();
    // The same satellites in the same order.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string number = rows[i].substr(0, rows[i].find(','));
        EXPECT_EQ(people[i].substr(0, 3), std::string(3 - number.size(), ' ') + number)
            << people[i];
    }
}

TEST_F(PassesCommandLine, BadInputIsReportedWithStatus64)
{
    struct Case {
        const char* why;
        std::vector<std::string> args;
        const char* message;
    };
    const std::array<Case, 12> cases { {
        { "an unknown satellite name", { "--passes", "--satellite", "Sputnik" },
            "tarvik: --satellite: no satellite \"Sputnik\" in TARV.DAT (see --help)\n" },
        { "a satellite number past the file's", { "--passes", "--satellite", "13" },
            "tarvik: --satellite: no satellite \"13\" in TARV.DAT (see --help)\n" },
        { "satellite number 0", { "--passes", "--satellite", "0" },
            "tarvik: --satellite: no satellite \"0\" in TARV.DAT (see --help)\n" },
        { "no hours", { "--passes", "--hours", "0" },
            "tarvik: --hours needs a number of hours above 0 and at most 8784 (366 days), not "
            "\"0\" (see --help)\n" },
        { "negative hours", { "--passes", "--hours", "-1" },
            "tarvik: --hours needs a number of hours above 0 and at most 8784 (366 days), not "
            "\"-1\" (see --help)\n" },
        { "ten years", { "--passes", "--hours", "87660" },
            "tarvik: --hours needs a number of hours above 0 and at most 8784 (366 days), not "
            "\"87660\" (see --help)\n" },
        { "elevation above 90", { "--passes", "--min-elevation", "95" },
            "tarvik: --min-elevation needs degrees from -90 to 90, not \"95\" (see --help)\n" },
        { "elevation below -90", { "--passes", "--min-elevation", "-90.01" },
            "tarvik: --min-elevation needs degrees from -90 to 90, not \"-90.01\" (see --help)\n" },
        { "sky plots without the pass table", { "--sky-plots", "plots" },
            "tarvik: --sky-plots goes with --passes (see --help)\n" },
        { "twilight not a number", { "--passes", "--twilight", "dusk" },
            "tarvik: --twilight needs degrees from -90 to 90, not \"dusk\" (see --help)\n" },
        { "twilight without the pass table", { "--twilight", "-12" },
            "tarvik: --twilight goes with --passes (see --help)\n" },
        { "visible-only with a value", { "--passes", "--visible-only=yes" },
            "tarvik: --visible-only takes no value (see --help)\n" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), { "--clock", SAMPLE_CLOCK });
        const ProgramResult r = run_tarvik(args, dir.path());
        EXPECT_EQ(r.status, 64);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "plots"));
}

TEST_F(PassesCommandLine, AMissingElementFileEndsWithStatusTwo)
{
    std::filesystem::remove(dir.path() / "tarv.dat");
    const ProgramResult r = run_tarvik({ "--passes", "--sky-plots", "plots" }, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(
        r.err.rfind(
            "**  Could not find, or could not open, TARV.DAT  **\ntarvik: no TARV.DAT in ", 0),
        0U)
        << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "plots"));
}

TEST_F(PassesCommandLine, SkyPlotsOneAPassNamedBySatelliteAndAos)
{
    const std::vector<std::string> args { "--passes", "--clock", SAMPLE_CLOCK, "--hours", "3",
        "--csv", "--sky-plots", "plots/today" };
    const ProgramResult r = run_tarvik(args, dir.path());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::set<std::string> expected;
    for (const std::string& row : lines_of(r.out)) {
        if (row + "\n" == CSV_HEADER)
            continue;
        const std::vector<std::string> fields = split(row, ',');
        std::string aos = fields[2];
        aos.erase(
            std::remove_if(aos.begin(), aos.end(), [](char c) { return c == '-' || c == ':'; }),
            aos.end());
        expected.insert(safe(fields[1]) + "-" + aos + ".png");
    }
    ASSERT_GT(expected.size(), 5U);
    EXPECT_TRUE(expected.count("GOES_16-20180121T000000Z.png"));
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "plots/today")) {
        written.insert(entry.path().filename().string());
        const auto image = load_png(entry.path().string());
        ASSERT_TRUE(image.has_value()) << entry.path();
        EXPECT_EQ(image->width, 640);
        EXPECT_EQ(image->height, 480);
    }
    EXPECT_EQ(written, expected);
}

TEST_F(PassesCommandLine, TheSkyPlotIsTheReviewedOne)
{
    std::ifstream in(GOLDEN_ARGS);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg);)
        args.push_back(arg);
    ASSERT_FALSE(args.empty());
    const ProgramResult r = run_tarvik(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::filesystem::path> plots;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "plots"))
        plots.push_back(entry.path());
    ASSERT_EQ(plots.size(), 1U) << "the arguments make one plot";
    EXPECT_EQ(plots.front().filename(), "AO-7-20180121T082114Z.png");
    const auto plot = load_png(plots.front().string());
    const auto golden = load_png(GOLDEN_DIR + "sky_plot.png");
    ASSERT_TRUE(plot && golden);
    EXPECT_EQ(plot->indexes, golden->indexes)
        << "regenerate on purpose with `make golden` and review the PNG";
}

TEST_F(PassesCommandLine, APlotThatCannotBeWrittenFailsTheRunAfterTheTable)
{
    dir.write("plots", "a file where the directory should go");
    const ProgramResult r = run_tarvik(
        { "--passes", "--clock", SAMPLE_CLOCK, "--hours", "1", "--sky-plots", "plots" },
        dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tarvik: cannot make the directory plots for the sky plots\n");
    EXPECT_EQ(r.out.rfind("Sat  Name", 0), 0U) << "the table is written all the same";
}

} // namespace
