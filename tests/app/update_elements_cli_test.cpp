// The element update through the program's command line: what it prints, the exit status that
// says whether every listed satellite was found, and the element file it leaves.

#include "platform/files/files.h"
#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/unreplaceable_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::string SAMPLE_DIR = std::string(TARVIK_SOURCE_DIR) + "/data/";
// Not a valid element set on purpose: finding these exact bytes afterwards proves that the update
// did not touch tarv.dat.
const std::string OLD_ELEMENTS = "OLD\r\n";

// Each test starts from the sample list and kep.log beside a marker tarv.dat, then overwrites or
// removes just the file it is about before calling update().
class UpdateElementsCommandLine : public testing::Test {
protected:
    // Also called by hand inside the loop over the file problems, so it must stay repeatable: it
    // rewrites all three files whatever the previous case left.
    void SetUp() override
    {
        dir.write("tarv_lst.dat", file_bytes(SAMPLE_DIR + "tarv_lst.dat"));
        dir.write("kep.log", file_bytes(SAMPLE_DIR + "kep.log"));
        dir.write("tarv.dat", OLD_ELEMENTS);
    }
    ProgramResult update() { return run_tarvik({ "--update-elements" }, dir.path()); }

    TempDir dir;
};

TEST_F(UpdateElementsCommandLine, TheSampleFilesGiveTheSampleElementFileAndStatus0)
{
    const ProgramResult r = update();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("tarv.dat"), file_bytes(SAMPLE_DIR + "tarv.dat"));
    // rfind with position 0 can match only at the start, so this is a prefix test: it gives 0 on a
    // match and npos otherwise. Together with the ending checked below it pins the first and last
    // satellites of the report, not those between.
    EXPECT_EQ(r.out.rfind("\nNumber of satellites found (max 16) in TARV_LST.DAT:  12.\n\n"
                          " ISS (ZARYA)       ISS        145.80\n",
                  0),
        0U)
        << r.out;
    EXPECT_TRUE(r.out.ends_with("\n METEOSAT-11     MSG-4        1691.0\n")) << r.out;
    EXPECT_EQ(r.out.find('\a'), std::string::npos) << "no beeps on the command line";
}

TEST_F(UpdateElementsCommandLine, SatellitesNotFoundGiveStatus1AndTheOthersAreWritten)
{
    // The list is read in groups of three lines: the name looked up in kep.log, the short name
    // that heads the record in tarv.dat, and a number. That number is written with two decimals
    // here, so 137.1 comes out as 137.10 in both the report and the file.
    dir.write("tarv_lst.dat", "NOAA 19\r\nN19\r\n137.1\r\nNOT THERE\r\nX\r\n1\r\n");
    const ProgramResult r = update();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
        "\nNumber of satellites found (max 16) in TARV_LST.DAT:  2.\n"
        "\n     NOAA 19       N19        137.10"
        "\n   NOT THERE         X          1.00 **  NOT FOUND -- CHECK SPELLING  **\n");
    const std::string written = dir.read("tarv.dat");
    EXPECT_EQ(written.rfind("N19\r\n1 33591U", 0), 0U) << written;
    EXPECT_TRUE(written.ends_with("\r\n137.10\r\n")) << written;
}

TEST_F(UpdateElementsCommandLine, NoListedSatelliteFoundGivesStatus1AndLeavesTheOldFile)
{
    // Same list as in the test above except for the lower-case name: the lookup is case sensitive,
    // so "noaa 19" misses the NOAA 19 that is in kep.log.
    dir.write("tarv_lst.dat", "noaa 19\r\nN19\r\n137.1\r\nNOT THERE\r\nX\r\n1\r\n");
    const ProgramResult r = update();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
        "\nNumber of satellites found (max 16) in TARV_LST.DAT:  2.\n"
        "\n     noaa 19       N19        137.10 **  NOT FOUND -- CHECK SPELLING  **"
        "\n   NOT THERE         X          1.00 **  NOT FOUND -- CHECK SPELLING  **\n");
    EXPECT_EQ(r.err,
        "tarvik: none of the satellites of TARV_LST.DAT is in kep.log; tarv.dat is unchanged\n");
    // Status 1 alone does not tell whether the file was replaced: with one satellite found it is,
    // with none it is kept. The second half relies on the marker still being here, so that an
    // empty tarv.dat shows a real write.
    EXPECT_EQ(dir.read("tarv.dat"), OLD_ELEMENTS);

    // A list of no groups asks for no satellites: the empty file is written.
    dir.write("tarv_lst.dat", "");
    const ProgramResult none = update();
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, "");
    EXPECT_EQ(dir.read("tarv.dat"), "");
}

TEST_F(UpdateElementsCommandLine, FiftyMegabytesOfLineFeedsAreReadInUnder200Megabytes)
{
    if (ADDRESS_SANITIZER_BUILD)
        GTEST_SKIP() << "AddressSanitizer's shadow memory needs an address space without limit";
    constexpr std::size_t LINE_FEEDS = 50'000'000;
    // 209,715,200 bytes for 50,000,000 line feeds is about 4 bytes a line. A few copies of the raw
    // text fit, but keeping even one pointer or string object per line does not.
    constexpr std::uint64_t MEMORY_BOUND_BYTES = 200ULL * 1024 * 1024;
    // The one set to find comes after them all.
    dir.write("kep.log", std::string(LINE_FEEDS, '\n') + file_bytes(SAMPLE_DIR + "kep.log"));
    dir.write("tarv_lst.dat", "NOAA 19\r\nN19\r\n137.1\r\n");
    const ProgramResult r = run_element_update_within(dir.path(), MEMORY_BOUND_BYTES);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string written = dir.read("tarv.dat");
    EXPECT_EQ(written.rfind("N19\r\n1 33591U", 0), 0U) << written.substr(0, 100);
    EXPECT_TRUE(written.ends_with("\r\n137.10\r\n")) << written.substr(0, 100);
}

TEST_F(UpdateElementsCommandLine, FileProblemsGiveStatus2AndLeaveTheOldFile)
{
    // These cases end with status 2, apart from the status 1 of satellites not found, so a script
    // can tell an unusable file from a misspelt name.
    struct Case {
        const char* why;
        const char* removed; // "" for none
        bool blocked_write;
        const char* err;
    };
    const std::array cases {
        Case { "no selection list", "tarv_lst.dat", false,
            "tarvik: cannot read TARV_LST.DAT, the selection list; tarv.dat is unchanged\n" },
        Case { "no kep.log", "kep.log", false,
            "tarvik: cannot read kep.log, the two-line element file; tarv.dat is unchanged\n" },
        Case { "the new file cannot be written", "", true,
            "tarvik: could not write tarv.dat; the old file is unchanged\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        // An empty name must not reach remove: joined to the folder it would name the folder
        // itself.
        if (*c.removed != '\0')
            std::filesystem::remove(dir.path() / c.removed);
        // Lives for one round of the loop, so the file is no longer held when SetUp rewrites
        // tarv.dat for a following case.
        std::optional<UnreplaceableFile> locked;
        if (c.blocked_write) {
            locked.emplace(dir.path() / "tarv.dat");
            // Leaves out this case alone; GTEST_SKIP would mark the whole test as skipped although
            // the other cases have run.
            if (!locked->works())
                continue; // needs root: UnreplaceableFile::SKIP_REASON
        }
        const ProgramResult r = update();
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(dir.read("tarv.dat"), OLD_ELEMENTS);
    }
}

} // namespace
