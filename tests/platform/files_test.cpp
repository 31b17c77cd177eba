/*
 * Runs the platform layer's file functions on real files in a temporary directory: lookup that
 * ignores case, whole-file reads, replacement, rewriting through a stream, and making directories.
 * The fixture makes that directory the working directory, so the functions under test are given
 * bare relative names while the checks reach the same files by full path through dir. A rewrite
 * goes from start_rewrite to writes on its stream() and then to finish(); one destroyed without
 * finish() counts as dropped and must leave the old content. Tests that loop over a table share
 * one directory between cases, so their clean-up and sometimes the order of the rows matter.
 */
#include "platform/files/files.h"
#include "support/temp_dir.h"
#include "support/unreplaceable_file.h"

#include <array>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>

namespace {

class FilesTest : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay declared after dir: members are built in declaration order and destroyed in
    // reverse, so dir's path exists when this is set up and this is gone before dir is destroyed.
    ScopedWorkingDirectory cwd { dir.path() };
};

TEST_F(FilesTest, FindsAFileWhateverTheCaseOfItsName)
{
    dir.write("tarv.dat", "x");
    struct Case {
        const char* why;
        const char* asked;
        const char* found;
    };
    // The last name is a prefix of the stored one, so a comparison that stopped at the shorter
    // length would wrongly match it.
    const std::array<Case, 4> cases = { {
        { "exact name", "tarv.dat", "tarv.dat" },
        { "upper case finds the lower-case file", "TARV.DAT", "tarv.dat" },
        { "mixed case", "Tarv.Dat", "tarv.dat" },
        { "a different name finds nothing", "tarv.da", "" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto found = platform::find_file(c.asked);
        // No result is turned into "" so that one comparison serves hits and misses. A hit must
        // carry the spelling on disk, not the one asked for: "TARV.DAT" gives "tarv.dat".
        EXPECT_EQ(found ? found->string() : std::string(), c.found);
    }
}

TEST_F(FilesTest, PrefersTheExactName)
{
    // Two files whose names differ in nothing but case, which takes a case-sensitive file system;
    // elsewhere the second write would land in the first file.
    dir.write("NEST.DAT", "upper");
    dir.write("nest.dat", "lower");
    EXPECT_EQ(platform::read_whole_file("NEST.DAT"), "upper");
    EXPECT_EQ(platform::read_whole_file("nest.dat"), "lower");
}

TEST_F(FilesTest, ReadingKeepsCarriageReturns)
{
    // The bytes a text-mode read may alter: CR LF pairs, and 0x1A, which DOS text files use as an
    // end mark.
    dir.write("MAP1.BD", "a\r\nb\n\x1A");
    EXPECT_EQ(platform::read_whole_file("map1.bd"), std::string("a\r\nb\n\x1A"));
    // A missing file gives nullopt, which a caller can tell from the empty string of an empty
    // file.
    EXPECT_EQ(platform::read_whole_file("missing.bd"), std::nullopt);
}

TEST_F(FilesTest, ReplaceWritesTheBytesUnchangedOverTheFileOfAnyCase)
{
    dir.write("NEST.DAT", "old");
    // The name differs in case from the existing file, so the new bytes must land in NEST.DAT and
    // no second file may appear beside it.
    ASSERT_TRUE(platform::replace_file("nest.dat", "new\r\nline"));
    EXPECT_EQ(dir.read("NEST.DAT"), "new\r\nline");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "nest.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "NEST.DAT.tmp~"));
}

TEST_F(FilesTest, ReplaceCreatesANewFileUnderTheNameAsWritten)
{
    ASSERT_TRUE(platform::replace_file("Tarv.dat", "x"));
    EXPECT_EQ(dir.read("Tarv.dat"), "x");
}

TEST_F(FilesTest, FailedReplaceKeepsTheOldFile)
{
    dir.write("tarv.dat", "old content");
    // A file size limit (what a full disk does to a write, and it stops root too) makes the
    // write of the new content fail.
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write fails with EFBIG instead and the code under test sees an ordinary error.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The soft limit alone is lowered, since an unprivileged process may raise it again up to the
    // hard limit but could not get a lowered hard limit back.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool replaced = platform::replace_file("tarv.dat", std::string(4096, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are put back before the checks, because the limit covers any file this
    // process writes, test output sent to a file included.
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(dir.read("tarv.dat"), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                  std::filesystem::directory_iterator()),
        1)
        << "no temporary file is left behind";
}

TEST_F(FilesTest, ReplaceNeverWritesThroughAPlantedLink)
{
    namespace fs = std::filesystem;
    dir.write("victim.txt", "keep me");
    dir.write("map1.bd", "old picture");
    // Links planted where a temporary file might be looked for, and as the target itself.
    fs::create_symlink(dir.path() / "victim.txt", dir.path() / "map1.bd.tmp~");
    fs::create_symlink(dir.path() / "victim.txt", dir.path() / "map2.bd");
    // The planted link already occupies a likely temporary name, so the replacement has to succeed
    // without writing to that name or removing it.
    ASSERT_TRUE(platform::replace_file("map1.bd", "new picture"));
    ASSERT_TRUE(platform::replace_file("map2.bd", "new frame"));
    EXPECT_EQ(dir.read("victim.txt"), "keep me");
    EXPECT_EQ(dir.read("map1.bd"), "new picture");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "map1.bd.tmp~")) << "left alone";
    EXPECT_FALSE(fs::is_symlink(dir.path() / "map2.bd")) << "the link is replaced, not followed";
    EXPECT_EQ(dir.read("map2.bd"), "new frame");
}

// What the two ways of writing a file leave on disk: the bytes, through one or the other.
bool write_by_replacing(const char* name, const char* bytes)
{
    return platform::replace_file(name, bytes);
}

bool write_by_creating(const char* name, const char* bytes)
{
    auto rewrite = platform::start_rewrite(name);
    if (!rewrite)
        return false;
    // fputs stops at the first NUL, so this helper suits text alone. Its result is not looked at
    // here; finish() gives the verdict.
    std::fputs(bytes, rewrite->stream());
    return rewrite->finish();
}

TEST_F(FilesTest, BothWaysOfWritingKeepTheOldFilesPermissions)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* why;
        bool (*write)(const char* name, const char* bytes);
    };
    const std::array<Case, 2> cases { {
        { "replaced whole", write_by_replacing },
        { "created and written as it goes", write_by_creating },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dir.write("nest.dat", "old");
        // 0600 differs from the 0644 expected of a new file below, so kept permissions can be told
        // from default ones.
        fs::permissions(dir.path() / "nest.dat", fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_TRUE(c.write("nest.dat", "new"));
        EXPECT_EQ(dir.read("nest.dat"), "new");
        EXPECT_EQ(fs::status(dir.path() / "nest.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_TRUE(c.write("new.dat", "x"));
        // 0644 is what a creation mode of 0666 leaves under a umask of 022.
        EXPECT_EQ(fs::status(dir.path() / "new.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                | fs::perms::others_read);
        fs::remove(dir.path() / "nest.dat");
        // Without this the second case would find new.dat in place and test a replacement, not a
        // creation.
        fs::remove(dir.path() / "new.dat");
    }
}

TEST_F(FilesTest, OpenForReadingFindsTheFileWhateverItsCase)
{
    dir.write("mwdb3.all", "abc");
    std::FILE* file = platform::open_for_reading("MWDB3.ALL");
    ASSERT_NE(file, nullptr);
    // Zero-filled and one byte longer than the read, so the three bytes end in a NUL for the
    // string comparison.
    char buffer[4] = {};
    EXPECT_EQ(std::fread(buffer, 1, 3, file), 3u);
    std::fclose(file);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(platform::open_for_reading("mwdb5.cci"), nullptr);
}

TEST_F(FilesTest, MakesMissingDirectoriesAndRefusesWhereAFileStands)
{
    dir.write("taken", "a file");
    struct Case {
        const char* why;
        const char* path;
        bool made;
    };
    // The second row relies on the first having made "plots".
    const std::array<Case, 4> cases { {
        { "two levels at once", "plots/today", true },
        { "one that is there already", "plots", true },
        { "a file of that name", "taken", false },
        { "below a file", "taken/plots", false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(platform::make_directories(c.path), c.made);
        // For a path below a plain file, is_directory answers false and does not throw, so the
        // refused rows can be checked the same way.
        EXPECT_EQ(std::filesystem::is_directory(dir.path() / c.path), c.made);
    }
    EXPECT_EQ(dir.read("taken"), "a file");
}

// What a rewrite holds once finished.
std::string written_through(platform::FileRewrite& rewrite, const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), rewrite.stream());
    // Gives back the argument, not what is on disk: comparing the result with it shows no more
    // than that finish() succeeded, and the file itself has to be read separately.
    return rewrite.finish() ? bytes : std::string("(finish failed)");
}

// Counts the direct entries of a folder, with subfolders and links counted as one each, so a
// leftover temporary file shows up as one too many.
std::ptrdiff_t files_in(const std::filesystem::path& folder)
{
    return std::distance(
        std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
}

TEST_F(FilesTest, ARewriteKeepsTheOldFileOfAnyCaseUntilItIsWhole)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* why;
        const char* existing; // "" for none
        const char* created;
        const char* lands_in;
    };
    const std::array<Case, 3> cases = { {
        { "a new file gets the name as written", "", "AO-7.win", "AO-7.win" },
        { "the same name is replaced", "ISS.win", "ISS.win", "ISS.win" },
        { "a name differing in case is the same file", "iss.WIN", "ISS.win", "iss.WIN" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The old text has 30 bytes and the new one 14, so a tail left over from the old file
        // would show. With no old file, the check below expects dir.read to give "".
        const std::string old = *c.existing != '\0' ? "an old and much longer listing" : "";
        if (*c.existing != '\0')
            dir.write(c.existing, old);
        auto rewrite = platform::start_rewrite(c.created);
        ASSERT_TRUE(rewrite.has_value());
        EXPECT_FALSE(rewrite->in_place());
        std::fputs("line 0", rewrite->stream());
        // Pushes the text out of the stdio buffer; otherwise a rewrite that wrote straight into
        // the target could still look untouched at the next check.
        std::fflush(rewrite->stream());
        EXPECT_EQ(dir.read(c.lands_in), old) << "the old file stays until the new one is whole";
        EXPECT_EQ(written_through(*rewrite, "\r\nline 1"), "\r\nline 1");
        EXPECT_EQ(dir.read(c.lands_in), "line 0\r\nline 1");
        EXPECT_EQ(files_in(dir.path()), 1) << "one file, no temporary one left";
        fs::remove(dir.path() / c.lands_in);
    }
}

TEST_F(FilesTest, ADroppedRewriteChangesNothingAndLeavesNoTemporaryFile)
{
    dir.write("ISS.win", "old listing");
    {
        auto rewrite = platform::start_rewrite("ISS.win");
        ASSERT_TRUE(rewrite.has_value());
        std::fputs("half a listing", rewrite->stream());
        // The old file and the unfinished new one; the second must go when the rewrite leaves this
        // scope without finish().
        EXPECT_EQ(files_in(dir.path()), 2) << "the new one is written aside";
    }
    EXPECT_EQ(dir.read("ISS.win"), "old listing");
    EXPECT_EQ(files_in(dir.path()), 1);
}

TEST_F(FilesTest, ARewriteNeverWritesThroughAPlantedLink)
{
    namespace fs = std::filesystem;
    dir.write("victim.txt", "keep me");
    fs::create_symlink(dir.path() / "victim.txt", dir.path() / "ISS.win");
    auto rewrite = platform::start_rewrite("ISS.win");
    ASSERT_TRUE(rewrite.has_value());
    written_through(*rewrite, "listing");
    EXPECT_EQ(dir.read("victim.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(dir.path() / "ISS.win")) << "the link is replaced, not followed";
    EXPECT_EQ(dir.read("ISS.win"), "listing");
}

TEST_F(FilesTest, AFailedRewriteChangesNothing)
{
    namespace fs = std::filesystem;
    // A folder in the file's place cannot be replaced by a file.
    fs::create_directory(dir.path() / "taken.win");
    dir.write("taken.win/inside", "kept");
    // The refusal comes at the start, before there is a stream to write to, so a caller learns of
    // it before producing any output.
    EXPECT_FALSE(platform::start_rewrite("taken.win").has_value());
    EXPECT_EQ(dir.read("taken.win/inside"), "kept");
    EXPECT_FALSE(platform::start_rewrite("no-such-folder/x.win").has_value());
    EXPECT_EQ(files_in(dir.path()), 1) << "the folder alone; no temporary file left behind";
}

// A file-size limit for the scope of a test: writes past it fail with EFBIG.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // The signal is ignored before the limit drops, and the destructor lifts the limit before
        // restoring the handler, so no write meets the limit while SIGXFSZ could still end the
        // process.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // A copy's destructor would lift the limit while the original is still in scope.
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit saved_ {};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(FilesTest, WhereTheFolderTakesNoNewFileTheExistingFileIsWrittenInPlace)
{
    namespace fs = std::filesystem;
    using platform::LinkAtTarget;
    using platform::WhenNoNewFile;
    dir.write("ISS.win", "old listing");
    dir.write("victim.txt", "keep me");
    fs::create_symlink(dir.path() / "victim.txt", dir.path() / "link.win");
    // Comes after the files and the link are made, since the folder is meant to take no new ones
    // from here on. It stays in force to the end of the test.
    const UnreplaceableFile folder(dir.path());
    if (!folder.works())
        GTEST_SKIP() << UnreplaceableFile::SKIP_REASON;
    EXPECT_FALSE(platform::start_rewrite("ISS.win").has_value()) << "not unless asked for";
    EXPECT_FALSE(
        platform::start_rewrite("new.win", LinkAtTarget::REPLACE, WhenNoNewFile::WRITE_IN_PLACE))
        << "no file to write in place";
    EXPECT_FALSE(
        platform::start_rewrite("link.win", LinkAtTarget::REPLACE, WhenNoNewFile::WRITE_IN_PLACE))
        << "never through a link";
    {
        // The differing case shows that writing in place also finds the existing file by the
        // lookup that ignores case.
        auto dropped = platform::start_rewrite(
            "iss.WIN", LinkAtTarget::REPLACE, WhenNoNewFile::WRITE_IN_PLACE);
        ASSERT_TRUE(dropped.has_value());
        std::fputs("half", dropped->stream());
    }
    EXPECT_EQ(dir.read("ISS.win"), "old listing") << "a dropped rewrite puts the old content back";
    {
        auto rewrite = platform::start_rewrite(
            "ISS.win", LinkAtTarget::REPLACE, WhenNoNewFile::WRITE_IN_PLACE);
        ASSERT_TRUE(rewrite.has_value());
        // 32 bytes are too few for the 4096 written but enough for the 11 of "old listing", so the
        // old content can be put back even while the limit holds. Declared after the rewrite, the
        // limit is also lifted before the rewrite is destroyed.
        const ScopedFileSizeLimit limit(32);
        std::fputs(std::string(4096, 'n').c_str(), rewrite->stream());
        EXPECT_FALSE(rewrite->finish());
    }
    EXPECT_EQ(dir.read("ISS.win"), "old listing") << "a failed rewrite puts the old content back";
    auto rewrite
        = platform::start_rewrite("ISS.win", LinkAtTarget::REPLACE, WhenNoNewFile::WRITE_IN_PLACE);
    ASSERT_TRUE(rewrite.has_value());
    EXPECT_TRUE(rewrite->in_place());
    // Three bytes over eleven: the file must also be cut to length, or "new" would be followed by
    // the rest of the old listing.
    EXPECT_EQ(written_through(*rewrite, "new"), "new");
    EXPECT_EQ(dir.read("ISS.win"), "new");
    EXPECT_EQ(dir.read("victim.txt"), "keep me");
}

TEST_F(FilesTest, OnlyTheUsersOwnLinksInAFolderOfTheirsAreFollowed)
{
    namespace fs = std::filesystem;
    using platform::LinkAtTarget;
    fs::create_directory(dir.path() / "shared");
    fs::create_directory(dir.path() / "open");
    // Sets mode 0777 outright, since a umask does not apply to a change of permissions. This is
    // what makes the folder one that others can write.
    fs::permissions(dir.path() / "open", fs::perms::all);
    struct Case {
        const char* why;
        const char* link_to; // from the working directory's "nest.dat"
        const char* also_link; // a second link on the way ("" for none): its path, then where to
        // A relative link is resolved from the folder that holds it, so "station" in shared/first
        // means shared/station, while open/first needs "../shared/station" to reach the same file.
        const char* also_to;
        const char* lands_in; // the file that holds the new bytes ("" when nothing changes)
        // Counts station itself plus whatever the case adds there: the new file in the second row,
        // the link shared/first in the third. In the fourth row the extra link lies in open/, so
        // the count stays 1.
        std::ptrdiff_t shared_files; // in shared/ afterwards: no temporary one among them
    };
    const std::array<Case, 5> cases { {
        { "a link into a folder of the user's", "shared/station", "", "", "shared/station", 1 },
        { "a link to no file yet makes it there", "shared/new", "", "", "shared/new", 2 },
        { "a chain of the user's links, to its end", "shared/first", "shared/first", "station",
            "shared/station", 2 },
        { "a link met in a folder others can write is no one's to follow", "open/first",
            "open/first", "../shared/station", "", 1 },
        { "a link to a folder is refused", "shared", "", "", "", 1 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Written afresh for each case, because an earlier one may have left "new" in it.
        dir.write("shared/station", "old station");
        fs::create_symlink(c.link_to, dir.path() / "nest.dat");
        if (*c.also_link != '\0')
            fs::create_symlink(c.also_to, dir.path() / c.also_link);
        // FOLLOW_OWN has to be asked for; without it, replace_file puts a file in the link's
        // place, as the planted-link test above expects.
        const bool replaced = platform::replace_file("nest.dat", "new", LinkAtTarget::FOLLOW_OWN);
        EXPECT_EQ(replaced, *c.lands_in != '\0');
        EXPECT_TRUE(fs::is_symlink(dir.path() / "nest.dat")) << "the link stays";
        if (*c.lands_in != '\0') {
            EXPECT_EQ(dir.read(c.lands_in), "new");
        } else {
            EXPECT_EQ(dir.read("shared/station"), "old station");
        }
        if (*c.also_link != '\0') {
            EXPECT_TRUE(fs::is_symlink(dir.path() / c.also_link));
        }
        EXPECT_EQ(files_in(dir.path() / "shared"), c.shared_files);
        fs::remove(dir.path() / "nest.dat");
        // Removing a path that does not exist returns false and does not throw, so this can run
        // after the cases that never made the file.
        fs::remove(dir.path() / "shared/new");
        if (*c.also_link != '\0')
            fs::remove(dir.path() / c.also_link);
    }
}

} // namespace
