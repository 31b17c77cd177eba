// The positions table through the program's command line: standard output holds only the
// table, messages go to standard error, and the exit status tells failure from success.

#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// The text ends in a line end, so a match at offset 0 also shows that no further column follows
// "sunlit".
constexpr std::string_view HEADER
    = "utc,number,name,status,latitude_deg,longitude_deg,azimuth_deg,elevation_deg,range_km,"
      "altitude_km,orbit,frequency,epoch_age_days,range_rate_km_s,doppler_hz,sun_elevation_deg,"
      "sunlit\n";
// Worked out by the model for the sample at 2018-01-21T00:00:00Z (see the in-process tests,
// which check every field against the step-by-step computation).
constexpr std::string_view GOES_16_ROW
    = "2018-01-21T00:00:00Z,11,GOES 16,0,-0.006482073571048432,-75.19141463903247,"
      "179.56065617465796,46.047422023292526,37329.2012107098,35782.21323585764,434,1694.1,";

// Counts line ends, not lines, so text after the last line end would not be counted.
std::size_t line_count(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class PositionsCommandLine : public testing::Test {
protected:
    SampleFilesDir dir;
};

TEST_F(PositionsCommandLine, PrintsTheTableAndNothingElse)
{
    const ProgramResult r
        = run_tarvik({ "--positions", "--clock", "2018-01-21T00:00:00Z" }, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // With a start position of 0, rfind can match only at the very beginning, which makes it a
    // prefix test.
    EXPECT_EQ(r.out.rfind(HEADER, 0), 0U) << r.out;
    // One header line and one row for each of the 12 satellites of the sample.
    EXPECT_EQ(line_count(r.out), 13U);
    // The expected text stops after the frequency; its last comma closes that field, so 1694.10 or
    // 1694.12 would not match.
    EXPECT_NE(r.out.find(GOES_16_ROW), std::string::npos) << r.out;
}

TEST_F(PositionsCommandLine, ControlCharactersInNamesReachTheTerminalAsQuestionMarks)
{
    const std::string sample = file_bytes(SAMPLE_DATA_DIR + "tarv.dat");
    // Everything before the first line end is replaced, which renames the first satellite and
    // leaves its orbital elements as they were.
    dir.write("tarv.dat", "BAD\x1b[2J\a" + sample.substr(sample.find('\n')));
    const ProgramResult r
        = run_tarvik({ "--positions", "--clock", "2018-01-21T00:00:00Z" }, dir.path());
    EXPECT_EQ(r.status, 0);
    // Escape and bell each become one question mark, while the printable "[2J" between them stays.
    EXPECT_NE(r.out.find(",1,BAD?[2J?,0,"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

TEST_F(PositionsCommandLine, SeveralInstants)
{
    const ProgramResult r = run_tarvik(
        { "--positions", "--clock", "2018-01-21T00:00:00Z", "--count", "4", "--every", "600" },
        dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(line_count(r.out), 1U + 4U * 12U);
    // The fourth instant is 3 * 600 s = 30 minutes after the first. The leading line end ties the
    // match to the start of a row.
    EXPECT_NE(r.out.find("\n2018-01-21T00:30:00Z,12,MSG-4,0,"), std::string::npos) << r.out;
}

TEST_F(PositionsCommandLine, AMissingStationFileIsReportedOnStandardError)
{
    std::filesystem::remove(dir.path() / "nest.dat");
    const ProgramResult r
        = run_tarvik({ "--positions", "--clock", "2018-01-21T00:00:00Z" }, dir.path());
    EXPECT_EQ(r.status, 0);
    // Compared whole, so the message must come once and without a line end after it.
    EXPECT_EQ(r.err, "** Could not open NEST.DAT.  Using default values. **");
    EXPECT_EQ(r.out.rfind(HEADER, 0), 0U) << r.out;
    EXPECT_EQ(line_count(r.out), 13U);
}

TEST_F(PositionsCommandLine, AMissingElementFileEndsWithStatusTwo)
{
    std::filesystem::remove(dir.path() / "tarv.dat");
    // No clock is given, because a run that prints no rows has no time to show.
    const ProgramResult r = run_tarvik({ "--positions" }, dir.path());
    EXPECT_EQ(r.status, 2);
    // Only the beginning is compared, since the text goes on after "in " with something that this
    // test leaves open.
    EXPECT_EQ(
        r.err.rfind(
            "**  Could not find, or could not open, TARV.DAT  **\ntarvik: no TARV.DAT in ", 0),
        0U)
        << r.err;
    EXPECT_EQ(r.out, "");
}

} // namespace
