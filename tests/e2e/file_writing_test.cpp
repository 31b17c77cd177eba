// How the program writes its files, as a user meets it: a link planted at a name it writes, a
// full disk (a file-size limit, which stops root too), a folder whose files can be written but
// that takes no new ones, the user's own links to shared station and element files, and the
// temporary files a killed run leaves. Each run is the real binary, headless or on its command
// line, in a temporary working directory.

#include "e2e/sample_run.h"
#include "support/hand_made_sets.h"
#include "support/screen_cells.h"
#include "support/unreplaceable_file.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* CLOCK = "2023-11-15T00:00:00Z";
constexpr const char* LISTING = "GEO.win";
constexpr const char* LISTING_HEADING = "Local Time & Date    Lat       Lon      Az     Elev";
constexpr const char* VICTIM_TEXT = "a file of the user's that a link points to";
constexpr int SIGNAL_STATUS_BASE = 128;
constexpr int USAGE_ERROR_STATUS = 64;
constexpr const char* TEMPORARY_PREFIX = ".tarvik-tmp-";
// Far below any file the program writes but above the key script's size: every write fails.
constexpr std::uint64_t TINY_LIMIT_BYTES = 100;
// A screenshot fits, the listing of a long run does not.
constexpr std::uint64_t LISTING_LIMIT_BYTES = 40'000;
// Shift-F4 on the geostationary satellite: every 2-minute step is in view and listed, about
// ten a second of the virtual clock.
constexpr const char* SHIFT_F4_RUN = "S-F4 wait:3 Esc";
// About a thousand records, some 79,000 bytes.
constexpr const char* LONG_SHIFT_F4_RUN = "S-F4 wait:100 Esc";
// The F8 answers: a new name, the other values kept, the changes made permanent.
constexpr const char* F8_NEW_NAME
    = "F8 \"Shared\" Enter Enter Enter Enter Enter Enter wait:0.5 End";
constexpr const char* F9_UPDATE = "F9 \"y\" Space Space wait:0.5 End";

std::int64_t clock_s()
{
    return platform::parse_iso8601_utc(CLOCK).value_or(0);
}

// Every temporary file of the program's rewrites in the folder and those below it.
std::vector<std::string> temporaries_in(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with(TEMPORARY_PREFIX))
            found.push_back(entry.path().string());
    return found;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

// The program in dir with the arguments, under the file-size limit if one is given.
ProgramResult run_in(const fs::path& dir, std::vector<std::string> args,
    std::optional<std::uint64_t> limit_bytes = std::nullopt)
{
    ProgramRequest request;
    request.binary = TARVIK_BINARY;
    request.args = std::move(args);
    request.working_dir = dir;
    request.file_size_limit_bytes = limit_bytes;
    ProgramResult result = run_program(request);
    EXPECT_FALSE(result.timed_out);
    return result;
}

// A headless run whose key script was written before (the folder may take no new file later).
ProgramResult run_script(
    const fs::path& dir, std::optional<std::uint64_t> limit_bytes = std::nullopt)
{
    return run_in(dir, { "--headless", "--clock", CLOCK, "--keys", "test.keys" }, limit_bytes);
}

// The working directory of the listing runs: coastlines, the geostationary satellite high in
// the station's sky, and the key script.
class ListingRun {
public:
    explicit ListingRun(const std::string& keys)
    {
        run_.dir().write("tarv.dat", element_record(geostationary_set()));
        run_.dir().write(
            "nest.dat", station_file(station_for(geostationary_set(), clock_s(), Sky::IN_VIEW)));
        run_.dir().write("test.keys", keys);
    }
    const fs::path& path() { return run_.dir().path(); }
    std::string read(const std::string& name) { return run_.dir().read(name); }
    void write(const std::string& name, const std::string& bytes) { run_.dir().write(name, bytes); }

private:
    SampleRun run_ { "MWDB3.ALL", "MWDB5.CCI" };
};

// A process number that no process has any more: a child's that has ended and been collected.
pid_t dead_pid()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// The top row of the viewer's window in a screenshot: its first line or its message.
std::string viewer_text(const fs::path& shot)
{
    const auto image = load_png(shot.string());
    if (!image)
        return "(no screenshot " + shot.string() + ")";
    std::string text = cell_row_text(*image, 2, 1, 77);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool running_as_root()
{
    return ::geteuid() == 0;
}

TEST(FileWriting, SkyPlotsAreNeverWrittenThroughALinkPlantedAtTheirName)
{
    TempDir dir;
    dir.write("tarv.dat", sample_file("tarv.dat"));
    dir.write("nest.dat", sample_file("nest.dat"));
    dir.write("victim.txt", VICTIM_TEXT);
    fs::create_directory(dir.path() / "plots");
    // The name the golden sky plot's arguments give is known in advance.
    const fs::path plot = dir.path() / "plots" / "AO-7-20180121T082114Z.png";
    fs::create_symlink(dir.path() / "victim.txt", plot);
    const ProgramResult r = run_in(dir.path(),
        { "--passes", "--clock", "2018-01-21T08:00:00Z", "--hours", "1", "--satellite", "AO-7",
            "--sky-plots", "plots" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("victim.txt"), VICTIM_TEXT);
    EXPECT_FALSE(fs::is_symlink(plot)) << "the link is replaced, not followed";
    const auto image = load_png(plot.string());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 640);
}

TEST(FileWriting, PictureSnapsAreNeverWrittenThroughALinkPlantedAtTheirName)
{
    SampleRun run;
    run.dir().write("victim.txt", VICTIM_TEXT);
    fs::create_symlink(run.dir().path() / "victim.txt", run.dir().path() / "shot.png");
    const ProgramResult r = run.run("wait:0.5 snap:shot.png End");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run.dir().read("victim.txt"), VICTIM_TEXT);
    EXPECT_FALSE(fs::is_symlink(run.dir().path() / "shot.png"));
    EXPECT_EQ(run.snap("shot.png").width, 640);
}

TEST(FileWriting, SnapNamesOutsideTheWorkingDirectoryAreRefusedAsBadItems)
{
    TempDir outside;
    struct Case {
        std::string why;
        std::string name;
        bool refused;
    };
    const std::array<Case, 5> cases { {
        { "an absolute name", (outside.path() / "abs.png").string(), true },
        { "a name that climbs out", "../climbed.txt", true },
        { "a name that climbs out below a folder", "shots/../../deep.png", true },
        { "a folder below the working directory is fine", "shots/in.png", false },
        { "dots inside a name are no climb", "shots/..a.png", false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        fs::create_directory(run.dir().path() / "shots");
        fs::create_directory(run.dir().path() / "inner");
        const fs::path working = run.dir().path() / "inner";
        std::ofstream(working / "test.keys") << "wait:0.5 snap:" + c.name + " End";
        for (const char* name : { "tarv.dat", "nest.dat", "MWDB3.ALL", "MWDB5.CCI" })
            fs::copy_file(run.dir().path() / name, working / name);
        fs::create_directory(working / "shots");
        const ProgramResult r = run_script(working);
        if (c.refused) {
            EXPECT_EQ(r.status, USAGE_ERROR_STATUS) << r.err;
            EXPECT_NE(r.err.find("snap:" + c.name), std::string::npos) << r.err;
            EXPECT_EQ(joined(temporaries_in(run.dir().path())), "");
            EXPECT_FALSE(fs::exists(outside.path() / "abs.png"));
            EXPECT_FALSE(fs::exists(run.dir().path() / "climbed.txt"));
            EXPECT_FALSE(fs::exists(run.dir().path() / "deep.png"));
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(fs::is_regular_file(working / c.name));
        }
    }
}

TEST(FileWriting, AListingThatCannotBeWrittenWholeIsReportedAndTheOldOneKept)
{
    struct Case {
        const char* why;
        bool folder_takes_no_new_file; // the listing is then written in place
    };
    const std::array<Case, 2> cases { {
        { "written aside", false },
        { "written in place", true },
    } };
    const std::string old_listing = "an older listing, kept";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The run's end reports the listing, the viewer then says it has none; a key each.
        ListingRun p(std::string(LONG_SHIFT_F4_RUN)
            + " Enter wait:0.01 snap:shots/viewer.png Enter wait:0.5 End");
        p.write(LISTING, old_listing);
        fs::create_directory(p.path() / "shots");
        std::optional<UnreplaceableFile> locked;
        if (c.folder_takes_no_new_file) {
            locked.emplace(p.path());
            if (!locked->works())
                continue; // needs root: UnreplaceableFile::SKIP_REASON
        }
        const ProgramResult r = run_script(p.path(), LISTING_LIMIT_BYTES);
        locked.reset();
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("**  Could not write      GEO.win **"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(FAREWELL), std::string::npos) << "the program went on to End";
        // The viewer shows neither a cut listing nor the old one.
        EXPECT_EQ(viewer_text(p.path() / "shots/viewer.png"), "** Could not open GEO.win **");
        EXPECT_EQ(p.read(LISTING), old_listing);
        EXPECT_EQ(joined(temporaries_in(p.path())), "");
    }
}

TEST(FileWriting, WhereTheFolderTakesNoNewFileTheListingIsWrittenInPlaceNeverThroughALink)
{
    struct Case {
        const char* why;
        bool listing_writable;
        bool planted_link;
        bool written;
    };
    const std::array<Case, 3> cases { {
        { "the listing's file can be written", true, false, true },
        { "neither a new file nor the old one", false, false, false },
        { "a link planted at the listing's name", true, true, false },
    } };
    const std::string old_listing = "an older listing, not to be shown again";
    // Esc leaves the viewer; a listing that cannot be opened is reported as the run starts and
    // again by the viewer, each message waiting for a key.
    const std::string viewed
        = std::string(SHIFT_F4_RUN) + " wait:0.5 snap:shots/viewer.png Esc wait:0.5 End";
    const std::string reported
        = "S-F4 Enter wait:3 Esc wait:0.5 snap:shots/viewer.png Enter wait:0.5 End";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ListingRun p(c.written ? viewed : reported);
        fs::create_directory(p.path() / "shots");
        if (c.planted_link) {
            p.write("victim.txt", old_listing);
            fs::create_symlink(p.path() / "victim.txt", p.path() / LISTING);
        } else {
            p.write(LISTING, old_listing);
        }
        UnreplaceableFile folder(p.path());
        if (!folder.works())
            GTEST_SKIP() << UnreplaceableFile::SKIP_REASON;
        std::optional<UnreplaceableFile> file;
        if (!c.listing_writable)
            file.emplace(p.path() / LISTING);
        const ProgramResult r = run_script(p.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string listing = p.read(LISTING);
        const std::string shown = viewer_text(p.path() / "shots/viewer.png");
        if (c.written) {
            EXPECT_EQ(r.out.find("Could not open"), std::string::npos) << r.out;
            EXPECT_EQ(listing.rfind(LISTING_HEADING, 0), 0U) << listing;
            EXPECT_GT(listing.size(), 10 * 79U) << "a listing of many records";
            EXPECT_EQ(shown, listing.substr(0, 77)) << "the viewer shows the new listing";
        } else {
            EXPECT_NE(r.out.find("**  Could not open      GEO.win **"), std::string::npos) << r.out;
            EXPECT_EQ(shown, "** Could not open GEO.win **") << "the old one is not shown";
            EXPECT_EQ(listing, old_listing);
        }
        if (c.planted_link) {
            EXPECT_EQ(p.read("victim.txt"), old_listing);
        }
        EXPECT_EQ(joined(temporaries_in(p.path())), "");
    }
}

TEST(FileWriting, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram)
{
    struct Case {
        const char* why;
        std::vector<std::string> args; // after the program's name; a headless run when empty
        std::string keys;
        int status;
        std::string err; // a part of standard error
        const char* unwritten; // the file that is not there afterwards, if any
    };
    const std::array<Case, 4> cases { {
        { "the map images at start", {}, "wait:0.5 End", 0, "", "map1.bd" },
        { "a picture snap", {}, "wait:0.5 snap:shot.png End", 0, "could not write shot.png",
            "shot.png" },
        { "a sky plot",
            { "--passes", "--clock", "2018-01-21T08:00:00Z", "--hours", "1", "--satellite", "AO-7",
                "--sky-plots", "plots" },
            "", 1, "tarvik: cannot write the sky plot plots/AO-7-20180121T082114Z.png",
            "plots/AO-7-20180121T082114Z.png" },
        { "the element file", { "--update-elements" }, "", 2, "", nullptr },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        // The update would write the first satellite only: unlike the element file there.
        const std::string list = sample_file("tarv_lst.dat");
        std::size_t group_end = 0;
        for (int line = 0; line < 3; ++line)
            group_end = list.find('\n', group_end) + 1;
        run.dir().write("tarv_lst.dat", list.substr(0, group_end));
        run.dir().write("kep.log", sample_file("kep.log"));
        const std::string old_elements = sample_file("tarv.dat");
        run.dir().write("test.keys", c.keys);
        const ProgramResult r = c.args.empty() ? run_script(run.dir().path(), TINY_LIMIT_BYTES)
                                               : run_in(run.dir().path(), c.args, TINY_LIMIT_BYTES);
        EXPECT_LT(r.status, SIGNAL_STATUS_BASE) << "not ended by a signal";
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.unwritten != nullptr) {
            EXPECT_FALSE(fs::exists(run.dir().path() / c.unwritten));
        }
        EXPECT_EQ(run.dir().read("tarv.dat"), old_elements) << "the element file as it was";
        EXPECT_EQ(joined(temporaries_in(run.dir().path())), "");
    }
}

TEST(FileWriting, AtStartOnlyTheTemporariesOfDeadRunsOfTheUsersAreRemoved)
{
    SampleRun run;
    const std::string dead = std::to_string(dead_pid());
    const std::string alive = std::to_string(::getpid());
    struct Case {
        std::string why;
        std::string name;
        bool removed;
    };
    const std::vector<Case> cases {
        { "a killed run's", ".tarvik-tmp-" + dead + "-a1B2c3", true },
        { "a running instance's", ".tarvik-tmp-" + alive + "-a1B2c3", false },
        { "one held open and locked by a run elsewhere", ".tarvik-tmp-" + dead + "-Locked", false },
        { "a user's file of a like name", "tarvik-tmp-" + dead + "-a1B2c3", false },
        { "a user's file with more after the pattern", ".tarvik-tmp-" + dead + "-a1B2c3.png",
            false },
        { "a user's file without a process number", ".tarvik-tmp-notes", false },
        { "a file beside a listing", "ISS.win.a1B2c3", false },
    };
    for (const Case& c : cases)
        run.dir().write(c.name, "partial");
    const int held = ::open((run.dir().path() / cases[2].name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const ProgramResult r = run.run("wait:0.5 End");
    ::close(held);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(fs::exists(run.dir().path() / c.name), !c.removed);
    }
}

TEST(FileWriting, TheTemporariesOfAnotherUserAreLeftAlone)
{
    if (!running_as_root())
        GTEST_SKIP() << "making a file of another user's needs root";
    SampleRun run;
    const std::string name = ".tarvik-tmp-" + std::to_string(dead_pid()) + "-a1B2c3";
    run.dir().write(name, "partial");
    const uid_t nobody = 65534;
    ASSERT_EQ(::lchown((run.dir().path() / name).c_str(), nobody, nobody), 0);
    ASSERT_EQ(run.run("wait:0.5 End").status, 0);
    EXPECT_TRUE(fs::exists(run.dir().path() / name));
}

// The F8 and F9 runs with nest.dat and tarv.dat as the user's links into a shared folder.
struct LinkCase {
    const char* why;
    const char* file;
    const char* keys;
};
const std::array<LinkCase, 2> LINK_CASES { {
    { "F8 writes the station file", "nest.dat", F8_NEW_NAME },
    { "F9 writes the element file", "tarv.dat", F9_UPDATE },
} };

// A working directory whose file is a link to the same file in shared/, holding old bytes
// unlike what the command writes.
class LinkedRun {
public:
    LinkedRun(const LinkCase& c, bool relative_link)
        : case_(c)
    {
        run_.dir().write("tarv_lst.dat", sample_file("tarv_lst.dat"));
        run_.dir().write("kep.log", sample_file("kep.log"));
        fs::create_directory(shared());
        // Unlike what F8 and F9 write: another satellite, a station file with a line end more.
        old_ = std::string(c.file) == "tarv.dat" ? element_record(geostationary_set())
                                                 : sample_file(c.file) + "\r\n";
        std::ofstream(shared() / c.file, std::ios::binary) << old_;
        fs::remove(link());
        fs::create_symlink(relative_link ? fs::path("shared") / c.file : shared() / c.file, link());
    }
    ProgramResult run() { return run_.run(case_.keys); }
    fs::path shared() { return run_.dir().path() / "shared"; }
    fs::path link() { return run_.dir().path() / case_.file; }
    fs::path path() { return run_.dir().path(); }
    std::string shared_bytes() { return run_.dir().read(std::string("shared/") + case_.file); }
    const std::string& old_bytes() const { return old_; }

private:
    LinkCase case_;
    SampleRun run_;
    std::string old_;
};

TEST(FileWriting, F8AndF9ReplaceTheFileTheUsersOwnLinkPointsToAndKeepTheLink)
{
    for (const LinkCase& c : LINK_CASES) {
        for (const bool relative : { true, false }) {
            SCOPED_TRACE(
                std::string(c.why) + (relative ? ", a relative link" : ", an absolute link"));
            LinkedRun run(c, relative);
            const ProgramResult r = run.run();
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(fs::is_symlink(run.link())) << "the link is kept";
            EXPECT_NE(run.shared_bytes(), run.old_bytes()) << "the shared file is rewritten";
            if (std::string(c.file) == "nest.dat")
                EXPECT_EQ(run.shared_bytes().rfind("Shared\r\n", 0), 0U) << run.shared_bytes();
            else
                EXPECT_EQ(run.shared_bytes(), sample_file("tarv.dat"));
            EXPECT_EQ(joined(temporaries_in(run.path())), "");
        }
    }
}

TEST(FileWriting, LinksThatAreNotTheUsersOwnAreReplacedNeverFollowed)
{
    struct Case {
        const char* why;
        bool folder_writable_by_all;
        bool link_of_another_user;
    };
    const std::array<Case, 2> cases { {
        { "the working folder can be written by others", true, false },
        { "the link is another user's", false, true },
    } };
    for (const Case& c : cases) {
        for (const LinkCase& file : LINK_CASES) {
            SCOPED_TRACE(std::string(c.why) + "; " + file.why);
            if (c.link_of_another_user && !running_as_root())
                continue; // making a link of another user's needs root
            LinkedRun run(file, false);
            if (c.link_of_another_user) {
                ASSERT_EQ(::lchown(run.link().c_str(), 65534, 65534), 0);
            }
            if (c.folder_writable_by_all)
                fs::permissions(run.path(), fs::perms::all);
            const ProgramResult r = run.run();
            fs::permissions(run.path(), fs::perms::owner_all);
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_FALSE(fs::is_symlink(run.link())) << "replaced by a plain file";
            EXPECT_EQ(run.shared_bytes(), run.old_bytes()) << "what it pointed to is untouched";
        }
    }
}

TEST(FileWriting, WhenTheLinkedFilesFolderTakesNoNewFileItIsSaidAndNothingChanges)
{
    struct Expected {
        const char* file;
        std::string message;
    };
    const std::array<Expected, 2> messages { {
        { "nest.dat", "** Could not open NEST.DAT. Not updating file. **" },
        { "tarv.dat", "\nCan't open TARV.DAT\n\nPress Any Key to Continue\n" },
    } };
    for (std::size_t i = 0; i < LINK_CASES.size(); ++i) {
        SCOPED_TRACE(LINK_CASES[i].why);
        LinkedRun run(LINK_CASES[i], true);
        const UnreplaceableFile shared(run.shared());
        if (!shared.works())
            GTEST_SKIP() << UnreplaceableFile::SKIP_REASON;
        const ProgramResult r = run.run();
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(messages[i].message), std::string::npos) << r.out;
        EXPECT_TRUE(fs::is_symlink(run.link())) << "the link is kept";
        EXPECT_EQ(run.shared_bytes(), run.old_bytes());
        EXPECT_EQ(joined(temporaries_in(run.path())), "");
    }
}

} // namespace
