#include "platform/files.h"
#include "support/temp_dir.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class FilesTest : public ::testing::Test {
protected:
    TempDir dir;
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
    const std::array<Case, 4> cases = { {
        { "exact name", "tarv.dat", "tarv.dat" },
        { "upper case finds the lower-case file", "TARV.DAT", "tarv.dat" },
        { "mixed case", "Tarv.Dat", "tarv.dat" },
        { "a different name finds nothing", "tarv.da", "" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto found = platform::find_file(c.asked);
        EXPECT_EQ(found ? found->string() : std::string(), c.found);
    }
}

TEST_F(FilesTest, PrefersTheExactName)
{
    dir.write("NEST.DAT", "upper");
    dir.write("nest.dat", "lower");
    EXPECT_EQ(platform::read_whole_file("NEST.DAT"), "upper");
    EXPECT_EQ(platform::read_whole_file("nest.dat"), "lower");
}

TEST_F(FilesTest, ReadingKeepsCarriageReturns)
{
    dir.write("MAP1.BD", "a\r\nb\n\x1A");
    EXPECT_EQ(platform::read_whole_file("map1.bd"), std::string("a\r\nb\n\x1A"));
    EXPECT_EQ(platform::read_whole_file("missing.bd"), std::nullopt);
}

TEST_F(FilesTest, ReplaceWritesTheBytesUnchangedOverTheFileOfAnyCase)
{
    dir.write("NEST.DAT", "old");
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
    // A directory where the temporary file should go makes the write fail.
    std::filesystem::create_directory(dir.path() / "tarv.dat.tmp~");
    EXPECT_FALSE(platform::replace_file("tarv.dat", "new content"));
    EXPECT_EQ(dir.read("tarv.dat"), "old content");
}

TEST_F(FilesTest, OpenForReadingFindsTheFileWhateverItsCase)
{
    dir.write("mwdb3.all", "abc");
    std::FILE* file = platform::open_for_reading("MWDB3.ALL");
    ASSERT_NE(file, nullptr);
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
    const std::array<Case, 4> cases { {
        { "two levels at once", "plots/today", true },
        { "one that is there already", "plots", true },
        { "a file of that name", "taken", false },
        { "below a file", "taken/plots", false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(platform::make_directories(c.path), c.made);
        EXPECT_EQ(std::filesystem::is_directory(dir.path() / c.path), c.made);
    }
    EXPECT_EQ(dir.read("taken"), "a file");
}

} // namespace
