// Where the program works: the working directory, the folder of --dir or the user's data
// folder (--user-dir), --init putting the sample set there, and what a missing element file
// tells the user; -h and --help.

#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Spelled as --init creates them, capitals included; on a file system that tells case apart,
// another spelling would not be found.
constexpr std::array<const char*, 6> SAMPLE_SET
    = { "tarv.dat", "tarv_lst.dat", "nest.dat", "kep.log", "MWDB3.ALL", "MWDB5.CCI" };
constexpr const char* SAMPLE_CLOCK = "2018-01-21T00:00:00Z";

// Runs the program with chosen environment variables. A value of nullopt asks for the variable to
// be absent, which differs from setting it to an empty string.
ProgramResult run_with_environment(const std::vector<std::string>& args, const fs::path& dir,
    std::vector<std::pair<std::string, std::optional<std::string>>> environment)
{
    ProgramRequest request;
    request.binary = TARVIK_BINARY;
    request.args = args;
    request.working_dir = dir;
    request.environment = std::move(environment);
    return run_program(request);
}

// Compares contents byte for byte but does not notice extra files; a test that cares about those
// has to count the entries itself.
void expect_sample_set_in(const fs::path& folder)
{
    for (const char* name : SAMPLE_SET) {
        SCOPED_TRACE(name);
        EXPECT_EQ(file_bytes((folder / name).string()), file_bytes(SAMPLE_DATA_DIR + name));
    }
}

TEST(WorkingFolder, InitWritesTheSampleSetIntoTheFolderOfDirAndSaysWhatItWrote)
{
    const TempDir dir;
    // Neither stations nor wallops exists yet, so --init has to make both levels.
    const ProgramResult r = run_tarvik({ "--dir", "stations/wallops", "--init" }, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Only valid after the run, because canonical throws for a path that does not exist. The
    // program reports the resolved path, which differs from dir.path() when the temporary folder
    // is reached through a symbolic link.
    const fs::path folder = fs::canonical(dir.path() / "stations/wallops");
    expect_sample_set_in(folder);
    EXPECT_EQ(r.out,
        "tarvik: wrote the sample set into " + folder.string() + " from "
            + fs::canonical(SAMPLE_DATA_DIR).string()
            + ": tarv.dat tarv_lst.dat nest.dat kep.log MWDB3.ALL MWDB5.CCI\n");
    // The iterator leaves out "." and "..", so a temporary file left behind by the copying would
    // raise the count above six.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, SAMPLE_SET.size()) << "the sample set and nothing else";
}

TEST(WorkingFolder, InitNeverWritesOverAFileThatIsThereWhateverTheCaseOfItsName)
{
    const TempDir dir;
    // The sample set calls this file nest.dat. Where case matters both could exist side by side,
    // so a plain check for the exact name would miss the user's file and add a second station
    // file.
    dir.write("NEST.DAT", "My own station\r\n");
    const ProgramResult r = run_tarvik({ "--init" }, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("NEST.DAT"), "My own station\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "nest.dat"));
    // The colon before and the line end after make this the whole list of written names: five of
    // the six, without nest.dat.
    EXPECT_NE(
        r.out.find(": tarv.dat tarv_lst.dat kep.log MWDB3.ALL MWDB5.CCI\n"), std::string::npos)
        << r.out;
    // The kept file is reported under the sample set's spelling, not as the NEST.DAT found on
    // disk.
    EXPECT_NE(r.out.find(
                  "tarvik: kept what " + fs::canonical(dir.path()).string() + " holds: nest.dat\n"),
        std::string::npos)
        << r.out;
}

TEST(WorkingFolder, DirRunsTheProgramInTheFolder)
{
    const TempDir dir;
    // The rest means nothing without the filled folder, hence ASSERT. The outer folder never gets
    // a tarv.dat, so the GOES 16 below can only come from the one in sats.
    ASSERT_EQ(run_tarvik({ "--dir", "sats", "--init" }, dir.path()).status, 0);
    const ProgramResult passes
        = run_tarvik({ "--dir", "sats", "--passes", "--clock", SAMPLE_CLOCK }, dir.path());
    EXPECT_EQ(passes.status, 0) << passes.err;
    EXPECT_NE(passes.out.find("GOES 16"), std::string::npos) << passes.out;
    EXPECT_TRUE(fs::exists(dir.path() / "sats/tarv.dat"));
    EXPECT_FALSE(fs::exists(dir.path() / "tarv.dat"));
}

TEST(WorkingFolder, AFolderThatCannotBeEnteredEndsTheRunWithStatusOne)
{
    const TempDir dir;
    const ProgramResult r = run_tarvik({ "--dir", "missing", "--passes" }, dir.path());
    EXPECT_EQ(r.status, 1);
    // The folder is named as it was typed, since there is nothing to resolve, followed by the
    // system's text for the error.
    EXPECT_EQ(r.err, "tarvik: cannot work in missing: No such file or directory\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir.path() / "missing")) << "only --init makes the folder";
}

TEST(WorkingFolder, DirAndUserDirTogetherAreAUsageError)
{
    const TempDir dir;
    // "." can be entered, so the pair of options is the only reason to stop. 64 is EX_USAGE of
    // sysexits.h.
    const ProgramResult r = run_tarvik({ "--dir", ".", "--user-dir", "--passes" }, dir.path());
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.err, "tarvik: --dir and --user-dir cannot be used together (see --help)\n");
}

// Both starts use the same arguments and data home; only the state of the folder differs. The
// first makes it and says so on the error stream, which leaves the table on standard output alone;
// the second must say nothing.
TEST(WorkingFolder, UserDirIsMadeAndFilledWithTheSampleSetOnTheFirstStartOnly)
{
    const TempDir dir;
    const fs::path data_home = dir.path() / "data-home";
    const std::vector<std::string> args = { "--user-dir", "--positions", "--clock", SAMPLE_CLOCK };
    const ProgramResult first
        = run_with_environment(args, dir.path(), { { "XDG_DATA_HOME", data_home.string() } });
    EXPECT_EQ(first.status, 0) << first.err;
    expect_sample_set_in(data_home / "tarvik");
    EXPECT_EQ(first.err.rfind("tarvik: made and filled " + (data_home / "tarvik").string(), 0), 0U)
        << first.err;
    EXPECT_NE(first.out.find(",11,GOES 16,"), std::string::npos) << first.out;

    // The positions can be printed without the selection list, so the second start still succeeds,
    // and the gap shows whether an existing folder is filled up again.
    fs::remove(data_home / "tarvik/tarv_lst.dat");
    const ProgramResult second
        = run_with_environment(args, dir.path(), { { "XDG_DATA_HOME", data_home.string() } });
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_FALSE(fs::exists(data_home / "tarvik/tarv_lst.dat")) << "the user's folder is theirs";
}

TEST(WorkingFolder, UserDirWithoutXdgDataHomeIsInTheHomeFolder)
{
    const TempDir dir;
    // HOME points into the temporary folder, so the test does not write to the real home. The XDG
    // base directory rules give .local/share under it as the default data folder.
    const ProgramResult r = run_with_environment({ "--user-dir", "--init" }, dir.path(),
        { { "XDG_DATA_HOME", std::nullopt }, { "HOME", dir.path().string() } });
    EXPECT_EQ(r.status, 0) << r.err;
    expect_sample_set_in(dir.path() / ".local/share/tarvik");
}

TEST(WorkingFolder, AMissingElementFileNamesTheFolderSearchedAndTheTwoWaysOn)
{
    const TempDir dir;
    const ProgramResult r = run_tarvik({ "--positions" }, dir.path());
    // Status 2 for a folder without elements, against 1 for a folder that cannot be entered.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
        "**  Could not find, or could not open, TARV.DAT  **\ntarvik: no TARV.DAT in "
            + fs::canonical(dir.path()).string()
            + "; tarvik --init writes the sample set there, or tarvik --dir DIR works in a "
              "folder that has one\n");
}

// Runs in an empty folder, so the help must not depend on an element file being there.
TEST(Help, HAndHelpPrintTheSameTextWithFilesKeysAndTwoExamples)
{
    const TempDir dir;
    const ProgramResult help = run_tarvik({ "--help" }, dir.path());
    const ProgramResult h = run_tarvik({ "-h" }, dir.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out, help.out);
    EXPECT_NE(help.out.find("read from and written to the\nworking directory, or the folder of "
                            "--dir."),
        std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("Keys: F1 help, F2 zoom view"), std::string::npos) << help.out;
    const std::size_t examples = help.out.find("Examples:\n");
    // Has to stop the test here: substr with npos as its start would throw. Comparing from this
    // point to the end also requires the examples to be the last thing printed.
    ASSERT_NE(examples, std::string::npos) << help.out;
    EXPECT_EQ(help.out.substr(examples),
        "Examples:\n"
        "  tarvik --dir ~/sats --init      put the sample set into ~/sats\n"
        "  tarvik --dir ~/sats --passes    the coming passes over the station of ~/sats\n");
}

} // namespace
