// The program installed as a user installs it: into a prefix of its own, started from a folder
// of the user's, and removed again without a trace.

#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fixed moment for --passes and --positions, so that the expected rows do not depend on when the
// test runs.
constexpr const char* SAMPLE_CLOCK = "2018-01-21T00:00:00Z";

ProgramResult run_command(
    const std::string& binary, std::vector<std::string> args, const fs::path& working_dir = ".")
{
    ProgramRequest request;
    request.binary = binary;
    request.args = std::move(args);
    request.working_dir = working_dir;
    return run_program(request);
}

// Overrides the prefix of the build with the given one and hands the result back unchecked: the
// caller looks at its status.
ProgramResult install_into(const fs::path& prefix)
{
    return run_command(
        TARVIK_CMAKE, { "--install", TARVIK_BUILD_DIR, "--prefix", prefix.string() });
}

// The script receives the build directory but no prefix. The -D definition stands before -P,
// because cmake gives the script just the variables defined ahead of it.
ProgramResult uninstall()
{
    return run_command(TARVIK_CMAKE,
        { "-DTARVIK_BUILD_DIR=" + std::string(TARVIK_BUILD_DIR), "-P",
            std::string(TARVIK_SOURCE_DIR) + "/cmake/uninstall.cmake" });
}

// Folders are listed as well as files, so an empty folder left behind shows up. The sort is needed
// because the iterator promises no order.
std::vector<std::string> entries_of(const fs::path& folder)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.push_back(fs::relative(entry.path(), folder).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(Installation, RunsFromAnyPrefixAndUninstallsWithoutATrace)
{
    const TempDir root;
    // Symbolic links are resolved here because the output of --init is later compared with this
    // path letter for letter.
    const fs::path prefix = fs::canonical(root.path()) / "prefix";
    fs::create_directory(prefix);
    fs::create_directories(prefix / "share/doc/other"); // someone else's: stays
    const ProgramResult installed = install_into(prefix);
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;

    const char* const layout[] = { "bin/tarvik", "bin/tarvik-fetch-elements",
        "share/tarvik/tarv.dat", "share/tarvik/tarv_lst.dat", "share/tarvik/nest.dat",
        "share/tarvik/kep.log", "share/tarvik/MWDB3.ALL", "share/tarvik/MWDB5.CCI",
        "share/man/man1/tarvik.1", "share/man/man1/tarvik-fetch-elements.1",
        "share/applications/tarvik.desktop", "share/icons/hicolor/scalable/apps/tarvik.svg",
        "share/doc/tarvik/README-coastlines.md", "share/doc/tarvik/COASTLINES-LICENSE.txt" };
    for (const char* file : layout) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(fs::is_regular_file(prefix / file));
    }
    // Masking and comparing with the same value demands both bits; a mere test for non-zero would
    // pass with one of them.
    const fs::perms executable = fs::perms::owner_exec | fs::perms::others_exec;
    EXPECT_EQ(
        fs::status(prefix / "bin/tarvik-fetch-elements").permissions() & executable, executable);

    // Beside the prefix and not in it, so the files that --init writes here do not appear in the
    // final list of the prefix.
    const fs::path work = fs::canonical(root.path()) / "work";
    fs::create_directory(work);
    const std::string tarvik = (prefix / "bin/tarvik").string();
    const ProgramResult init = run_command(tarvik, { "--init" }, work);
    EXPECT_EQ(init.status, 0) << init.err;
    EXPECT_EQ(init.out,
        "tarvik: wrote the sample set into " + work.string() + " from "
            + (prefix / "share/tarvik").string()
            + ": tarv.dat tarv_lst.dat nest.dat kep.log MWDB3.ALL MWDB5.CCI\n");

    const ProgramResult passes
        = run_command(tarvik, { "--passes", "--clock", SAMPLE_CLOCK, "--hours", "2" }, work);
    EXPECT_EQ(passes.status, 0) << passes.err;
    EXPECT_NE(passes.out.find("GOES 16"), std::string::npos) << passes.out;
    const ProgramResult positions
        = run_command(tarvik, { "--positions", "--clock", SAMPLE_CLOCK }, work);
    EXPECT_EQ(positions.status, 0) << positions.err;
    EXPECT_NE(positions.out.find("2018-01-21T00:00:00Z,11,GOES 16,0,"), std::string::npos)
        << positions.out;

    const ProgramResult removed = uninstall();
    EXPECT_EQ(removed.status, 0) << removed.out << removed.err;
    // The folder made beforehand keeps share and share/doc in place, while share/doc/tarvik, bin
    // and the rest must be gone, emptied folders included.
    EXPECT_EQ(
        entries_of(prefix), (std::vector<std::string> { "share", "share/doc", "share/doc/other" }))
        << "only what was there before";
}

} // namespace
