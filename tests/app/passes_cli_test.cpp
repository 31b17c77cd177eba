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

// TARVIK_SOURCE_DIR comes from the build as a string literal, so the golden files are found
// whatever directory the tests run in. The slash at the end lets a file name be appended directly,
// as in GOLDEN_DIR + "sky_plot.png".
const std::string GOLDEN_DIR = std::string(TARVIK_SOURCE_DIR) + "/tests/golden/";
const std::string GOLDEN_ARGS = std::string(TARVIK_SOURCE_DIR) + "/tests/e2e/golden/sky_plot.args";
// Passes depend on the time the search starts from, so a fixed clock keeps row counts, file names
// and order repeatable. The literal plot name GOES_16-20180121T000000Z.png below holds only for
// this value.
constexpr const char* SAMPLE_CLOCK = "2018-01-21T00:00:00Z";
// The line end belongs to the constant, so a prefix check against it proves that the header line
// stops there. Code that compares a line already split off has to add the "\n" back first.
constexpr std::string_view CSV_HEADER
    = "number,catalogue,name,aos_utc,aos_azimuth_deg,max_utc,max_elevation_deg,max_azimuth_deg,los_"
      "utc,"
      "los_azimuth_deg,duration_s,orbit,frequency,flags,sunlit_s,visibility\n";

std::vector<std::string> lines_of(const std::string& text)
{
    // A text that ends in '\n' splits into one empty piece more than it has lines: "a\nb\n" gives
    // "a", "b" and "", and the last is dropped below. Without the final line end the expectation
    // fails, and the piece dropped is real text.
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
    // The cast to unsigned char is needed because std::isalnum is undefined for negative values,
    // which a plain char above 127 can have. The length never changes, since each refused
    // character becomes one '_'.
    std::string s = name;
    std::replace_if(
        s.begin(), s.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_'; },
        '_');
    return s;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own directory of
// sample files. That is why a test may delete or overwrite tarv.dat, or leave plots behind,
// without any effect on the others. The program is run with this directory as its second argument,
// and relative names such as "plots" are then looked up under dir.path().
class PassesCommandLine : public testing::Test {
protected:
    SampleFilesDir dir;
};

TEST_F(PassesCommandLine, PrintsTheTableAndNothingElse)
{
    const ProgramResult table = run_tarvik({ "--passes", "--clock", SAMPLE_CLOCK }, dir.path());
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.err, "");
    // The same run but for --csv, so that the rows of the two forms can be compared one by one.
    const ProgramResult csv
        = run_tarvik({ "--passes", "--clock", SAMPLE_CLOCK, "--csv" }, dir.path());
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.err, "");
    // rfind with position 0 can match only at the very start, so it is a "starts with" test that
    // does not go on to search the rest of the output. The same idiom is used throughout these
    // tests.
    EXPECT_EQ(csv.out.rfind(CSV_HEADER, 0), 0U) << csv.out;
    const std::vector<std::string> people = lines_of(table.out);
    const std::vector<std::string> rows = lines_of(csv.out);
    // An assertion rather than an expectation: with few or no rows the loop below would check next
    // to nothing and still pass.
    ASSERT_GT(rows.size(), 40U);
    EXPECT_EQ(people.size(), rows.size()) << "one header, then a row a pass";
    EXPECT_EQ(people.front().rfind("Sat   Cat Name", 0), 0U) << people.front();
    // The same satellites in the same order.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // The CSV writes the satellite number bare, the table sets it flush right in three
        // columns: "7" must appear as "  7". A number of more than three digits would make 3 -
        // size() wrap round, so the sample has to stay below 1000 satellites.
        const std::string number = rows[i].substr(0, rows[i].find(','));
        EXPECT_EQ(people[i].substr(0, 3), std::string(3 - number.size(), ' ') + number)
            << people[i];
    }
}

TEST_F(PassesCommandLine, BadInputIsReportedWithStatus64)
{
    // One refused command line: why names it in a failure, args is what is passed before the
    // clock, and message is the whole of standard error, line end included.
    struct Case {
        const char* why;
        std::vector<std::string> args;
        const char* message;
    };
    // The size must follow the list. More rows than 19 do not compile, and fewer would leave cases
    // at the end with null pointers for why and message. Limits are tried from just outside as
    // well as far off, as with -90.01 and 95 for degrees from -90 to 90.
    const std::array<Case, 19> cases { {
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
        { "a horizon above 90", { "--passes", "--horizon", "91" },
            "tarvik: --horizon needs degrees from -90 to 90, not \"91\" (see --help)\n" },
        { "a horizon without the pass table", { "--horizon", "5" },
            "tarvik: --horizon goes with --passes (see --help)\n" },
        { "sky plots without the pass table", { "--sky-plots", "plots" },
            "tarvik: --sky-plots goes with --passes (see --help)\n" },
        { "twilight not a number", { "--passes", "--twilight", "dusk" },
            "tarvik: --twilight needs degrees from -90 to 90, not \"dusk\" (see --help)\n" },
        { "twilight without the pass table", { "--twilight", "-12" },
            "tarvik: --twilight goes with --passes (see --help)\n" },
        { "visible-only with a value", { "--passes", "--visible-only=yes" },
            "tarvik: --visible-only takes no value (see --help)\n" },
        { "no threads", { "--passes", "--jobs", "0" },
            "tarvik: --jobs needs a whole number of threads from 1 to 1024, not \"0\" (see "
            "--help)\n" },
        { "an absurd number of threads", { "--passes", "--jobs", "100000" },
            "tarvik: --jobs needs a whole number of threads from 1 to 1024, not \"100000\" (see "
            "--help)\n" },
        { "an unknown order", { "--passes", "--sort", "name" },
            "tarvik: --sort needs aos, max-elevation or satellite, not \"name\" (see --help)\n" },
        { "top zero", { "--passes", "--top", "0" },
            "tarvik: --top needs a whole number of 1 or more, not \"0\" (see --help)\n" },
        { "jobs without the pass table", { "--jobs", "2" },
            "tarvik: --jobs goes with --passes (see --help)\n" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> args = c.args;
        // The clock goes to the cases without --passes too, and the message must still name the
        // option under test, not --clock.
        args.insert(args.end(), { "--clock", SAMPLE_CLOCK });
        const ProgramResult r = run_tarvik(args, dir.path());
        EXPECT_EQ(r.status, 64);
        EXPECT_EQ(r.err, c.message);
        // Nothing on standard output, not even a header, so a script that reads the table cannot
        // take a refused run for an empty one.
        EXPECT_EQ(r.out, "");
    }
    // One case asks for sky plots in "plots" without --passes. The refusal has to come before any
    // directory is made.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "plots"));
}

TEST_F(PassesCommandLine, AMissingElementFileEndsWithStatusTwo)
{
    // Only this test's copy goes. The file is in lower case on disk, while the messages write
    // TARV.DAT.
    std::filesystem::remove(dir.path() / "tarv.dat");
    const ProgramResult r = run_tarvik({ "--passes", "--sky-plots", "plots" }, dir.path());
    EXPECT_EQ(r.status, 2);
    // Two messages are expected in this order. The comparison stops after "no TARV.DAT in ", so
    // whatever the second one goes on to say is left unchecked.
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
    // Neither plots nor plots/today exists yet, so the program has to make the parent directory as
    // well. Three hours keep the number of images to decode small.
    const std::vector<std::string> args { "--passes", "--clock", SAMPLE_CLOCK, "--hours", "3",
        "--csv", "--sky-plots", "plots/today" };
    const ProgramResult r = run_tarvik(args, dir.path());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The expected names are worked out from the CSV of the same run, so the test ties the files
    // to the rows printed. Sets are used because a directory is listed in no particular order.
    std::set<std::string> expected;
    for (const std::string& row : lines_of(r.out)) {
        // lines_of has taken the line end off, hence the "\n" added before the comparison with the
        // header.
        if (row + "\n" == CSV_HEADER)
            continue;
        const std::vector<std::string> fields = split(row, ',');
        std::string aos = fields[3];
        // Dropping '-' and ':' turns 2018-01-21T00:00:00Z into 20180121T000000Z, which leaves no
        // colon in the file name.
        aos.erase(
            std::remove_if(aos.begin(), aos.end(), [](char c) { return c == '-' || c == ':'; }),
            aos.end());
        expected.insert(safe(fields[2]) + "-" + aos + ".png");
    }
    ASSERT_GT(expected.size(), 5U);
    // One name is written out in full, so that the rule for names is also pinned by a literal and
    // not only by the code above. The AOS of this pass is the clock time itself.
    EXPECT_TRUE(expected.count("GOES_16-20180121T000000Z.png"));
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "plots/today")) {
        written.insert(entry.path().filename().string());
        const auto image = load_png(entry.path().string());
        // The image has to be there before it is dereferenced below. A file that does not decode
        // as a PNG ends the test here with its path.
        ASSERT_TRUE(image.has_value()) << entry.path();
        EXPECT_EQ(image->width, 640);
        EXPECT_EQ(image->height, 480);
    }
    // Equality of the sets catches a missing plot and a file too many alike.
    EXPECT_EQ(written, expected);
}

TEST_F(PassesCommandLine, TheSkyPlotIsTheReviewedOne)
{
    // The file holds one argument a line, taken as it stands with no quoting, so an argument may
    // contain blanks, but an empty line would become an empty argument.
    std::ifstream in(GOLDEN_ARGS);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg);)
        args.push_back(arg);
    // A file that cannot be opened reads as no lines at all, so this also catches a wrong
    // GOLDEN_ARGS path.
    ASSERT_FALSE(args.empty());
    const ProgramResult r = run_tarvik(args, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // All entries are gathered before any is opened, so that a second plot fails the count instead
    // of being passed over.
    std::vector<std::filesystem::path> plots;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "plots"))
        plots.push_back(entry.path());
    ASSERT_EQ(plots.size(), 1U) << "the arguments make one plot";
    EXPECT_EQ(plots.front().filename(), "AO-7-20180121T082114Z.png");
    const auto plot = load_png(plots.front().string());
    const auto golden = load_png(GOLDEN_DIR + "sky_plot.png");
    // Both must have been read before the pointers below are used. A missing golden image fails
    // here rather than counting as a difference.
    ASSERT_TRUE(plot && golden);
    // The decoded indexes are compared, not the bytes of the files, so a PNG packed differently
    // but with the same picture still matches.
    EXPECT_EQ(plot->indexes, golden->indexes)
        << "regenerate on purpose with `make golden` and review the PNG";
}

TEST_F(PassesCommandLine, APlotThatCannotBeWrittenFailsTheRunAfterTheTable)
{
    // A regular file already has the name, so the directory cannot be made, whatever rights the
    // user has.
    dir.write("plots", "a file where the directory should go");
    const ProgramResult r = run_tarvik(
        { "--passes", "--clock", SAMPLE_CLOCK, "--hours", "1", "--sky-plots", "plots" },
        dir.path());
    // Status 1 keeps this failure apart from bad input (64) and from a missing element file (2).
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tarvik: cannot make the directory plots for the sky plots\n");
    EXPECT_EQ(r.out.rfind("Sat   Cat Name", 0), 0U) << "the table is written all the same";
}

} // namespace

namespace {

// Places counted from 0 in CSV_HEADER: number is 0, catalogue 1, name 2, aos_utc 3 and
// max_elevation_deg 6. A column put in before one of them shifts these constants too.
constexpr std::size_t CATALOGUE_FIELD = 1;
constexpr std::size_t AOS_FIELD = 3;
constexpr std::size_t MAX_ELEVATION_FIELD = 6;
constexpr std::size_t TERMINAL_COLUMNS = 132;

std::vector<std::vector<std::string>> csv_rows(const std::string& out)
{
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = lines_of(out);
    // Starts at 1 to leave the header out, so output with only a header gives no rows.
    for (std::size_t i = 1; i < lines.size(); ++i)
        rows.push_back(split(lines[i], ','));
    return rows;
}

// A week of the sample on one thread and on many, with either model: the same bytes, the
// messages of a refused satellite too.
TEST_F(PassesCommandLine, TheOutputIsTheSameWhateverTheNumberOfThreads)
{
    // The last set dated a year on: the model refuses it, and says so on standard error.
    std::string sample = file_bytes(SAMPLE_DATA_DIR + "tarv.dat");
    const std::size_t last = sample.rfind("\n1 ");
    ASSERT_NE(last, std::string::npos);
    sample[last + 19] = '9';
    sample[last + 20] = '9';
    dir.write("tarv.dat", sample);
    for (const char* model : { "kepler", "sgp4" }) {
        // The second value only repeats the hours already given. It fills the slot with a harmless
        // option, so that the run prints the table instead of CSV.
        for (const char* format : { "--csv", "--hours=168" }) {
            SCOPED_TRACE(std::string(model) + " " + format);
            const std::vector<std::string> args = { "--passes", "--clock", SAMPLE_CLOCK, "--hours",
                "168", "--model", model, format };
            std::vector<std::string> one = args;
            one.insert(one.end(), { "--jobs", "1" });
            std::vector<std::string> many = args;
            many.insert(many.end(), { "--jobs", "15" });
            const ProgramResult a = run_tarvik(one, dir.path());
            const ProgramResult b = run_tarvik(many, dir.path());
            const ProgramResult c = run_tarvik(args, dir.path());
            EXPECT_EQ(a.status, 0);
            EXPECT_GT(lines_of(a.out).size(), 200U);
            // Were nothing refused, the comparisons of standard error below would only match empty
            // text with empty text.
            EXPECT_NE(a.err, "") << "the refused set is named";
            EXPECT_EQ(a.out, b.out);
            EXPECT_EQ(a.err, b.err);
            EXPECT_EQ(a.out, c.out) << "the default, one thread a core";
            EXPECT_EQ(a.err, c.err);
        }
    }
}

TEST_F(PassesCommandLine, SortAndTopChooseTheOrderAndTheCount)
{
    const std::vector<std::string> base = { "--passes", "--clock", SAMPLE_CLOCK, "--csv" };
    // Runs the base arguments plus the given ones and returns the rows without the header. The
    // check inside is an EXPECT because a GoogleTest ASSERT returns without a value, which a
    // lambda that returns rows does not allow.
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        const ProgramResult r = run_tarvik(args, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        return csv_rows(r.out);
    };
    // The run without --sort is the measure for the others: AOS order must be the default, and
    // sorting may neither add nor lose rows.
    const auto by_aos = with({});
    ASSERT_GT(by_aos.size(), 40U);
    EXPECT_EQ(with({ "--sort", "aos" }), by_aos);

    const auto highest = with({ "--sort", "max-elevation" });
    ASSERT_EQ(highest.size(), by_aos.size());
    // Comparing neighbours is enough to prove the whole order. Equal elevations are allowed, so
    // the check is "not less" rather than "greater".
    for (std::size_t i = 1; i < highest.size(); ++i)
        EXPECT_GE(std::stod(highest[i - 1][MAX_ELEVATION_FIELD]),
            std::stod(highest[i][MAX_ELEVATION_FIELD]));

    const auto by_satellite = with({ "--sort", "satellite" });
    ASSERT_EQ(by_satellite.size(), by_aos.size());
    for (std::size_t i = 1; i < by_satellite.size(); ++i) {
        // Compared as numbers, because as text "10" would come before "9".
        const int a = std::stoi(by_satellite[i - 1][0]);
        const int b = std::stoi(by_satellite[i][0]);
        EXPECT_LE(a, b);
        if (a == b) {
            // Passes of one satellite must follow each other strictly in time. Comparing text
            // works here because UTC stamps of one fixed width sort as the times do.
            EXPECT_LT(by_satellite[i - 1][AOS_FIELD], by_satellite[i][AOS_FIELD]);
        }
    }

    const auto top = with({ "--sort", "max-elevation", "--top", "5" });
    // The count must apply after the sort: these are the five highest passes of all, not the first
    // five by AOS put in order of elevation.
    EXPECT_EQ(top, std::vector(highest.begin(), highest.begin() + 5));
    EXPECT_EQ(with({ "--top", "100000" }), by_aos) << "more than there are: all of them";
}

// The catalogue number as the set's first line writes it, in the CSV and in the table.
TEST_F(PassesCommandLine, TheCatalogueNumberFollowsTheRecordNumber)
{
    const ProgramResult csv = run_tarvik(
        { "--passes", "--clock", SAMPLE_CLOCK, "--csv", "--satellite", "ISS" }, dir.path());
    const auto rows = csv_rows(csv.out);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows)
        EXPECT_EQ(row[CATALOGUE_FIELD], "25544");
    const ProgramResult table
        = run_tarvik({ "--passes", "--clock", SAMPLE_CLOCK, "--satellite", "ISS" }, dir.path());
    const std::vector<std::string> lines = lines_of(table.out);
    ASSERT_EQ(lines.size(), rows.size() + 1);
    // The prefix holds the record number in three columns, a blank, the catalogue number and the
    // name, so it fixes the order of the columns as well as their values.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("  1 25544 ISS ", 0), 0U) << lines[i];
}

// A day of every sample satellite, passes across midnight and under way at both ends
// included, at most 132 columns a line.
TEST_F(PassesCommandLine, TheTableFitsA132ColumnTerminal)
{
    const ProgramResult r = run_tarvik({ "--passes", "--clock", SAMPLE_CLOCK }, dir.path());
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GT(lines.size(), 40U);
    // The width check means little unless the longest rows occur. A "+1" in at least one line is
    // taken as the sign of a pass that runs into the next day.
    bool across_midnight = false;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), TERMINAL_COLUMNS) << line;
        across_midnight = across_midnight || line.find("+1") != std::string::npos;
    }
    EXPECT_TRUE(across_midnight) << "the widest rows are met";
}

} // namespace
