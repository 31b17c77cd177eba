// Inputs that the program reads whole, given things that are not files of a sensible size: a
// named pipe, a device, an endless standard input, a file too big for memory. Each ends the run
// at once with a message and a status, never a hang or an abort.

#include "support/program_run.h"
#include "support/temp_dir.h"

#include <array>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A safety net only: a run that hangs fails the test instead of stopping the suite.
constexpr std::chrono::seconds SAFETY_TIMEOUT { 30 };
constexpr int RENDER_FAILED_STATUS = 2;
constexpr int OUT_OF_MEMORY_STATUS = 1;
constexpr int USAGE_ERROR_STATUS = 64;
constexpr int ABORT_STATUS = 128 + 6;

ProgramResult run_safely(const std::vector<std::string>& args, const TempDir& dir,
    const std::string& binary = TARVIK_BINARY)
{
    ProgramRequest request;
    request.binary = binary;
    request.args = args;
    request.working_dir = dir.path();
    request.timeout = SAFETY_TIMEOUT;
    return run_program(request);
}

TEST(WholeInputs, RenderPrintRefusesWhatIsNotAPlainFile)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.prn").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.path() / "folder.prn");
    struct Case {
        const char* why;
        std::string stream;
    };
    const std::array<Case, 3> cases { {
        { "a named pipe, which would wait in the open for a writer", "pipe.prn" },
        { "an endless device", "/dev/zero" },
        { "a folder", "folder.prn" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ProgramResult result = run_safely({ "--render-print", c.stream, "pages" }, dir);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, RENDER_FAILED_STATUS) << result.err;
        EXPECT_EQ(result.err, "tarvik: cannot read " + c.stream + ": not a plain file\n");
    }
}

TEST(WholeInputs, AStreamTooBigForMemoryEndsWithAMessageAndStatus1)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer ends a run itself when an allocation fails";
#endif
    std::ifstream overcommit("/proc/sys/vm/overcommit_memory");
    int mode = 0;
    if (overcommit >> mode && mode == 1)
        GTEST_SKIP() << "this system grants every allocation";
    // A sparse file of 4 TiB: no disk space, but far more than any memory.
    TempDir dir;
    {
        std::ofstream touch(dir.path() / "huge.prn");
    }
    std::filesystem::resize_file(dir.path() / "huge.prn", std::uintmax_t { 4 } << 40);
    const ProgramResult result = run_safely({ "--render-print", "huge.prn", "pages" }, dir);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, OUT_OF_MEMORY_STATUS) << result.err;
    EXPECT_EQ(result.err, "tarvik: out of memory: the input is too big for this computer\n");
}

TEST(WholeInputs, AKeyScriptThatIsEndlessOrNotAFileIsAUsageError)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.keys").c_str(), 0644), 0);
    struct Case {
        const char* why;
        std::string command; // run by sh -c with the binary as $0
        std::string said;
    };
    const std::array<Case, 4> cases { {
        { "an endless standard input", "yes F1 2> /dev/null | exec \"$0\" --headless --keys -",
            "tarvik: the key script - is longer than 16777216 bytes (see --help)\n" },
        { "standard input from an endless device", "exec \"$0\" --headless --keys - < /dev/zero",
            "tarvik: the key script - is longer than 16777216 bytes (see --help)\n" },
        { "an endless device by name", "exec \"$0\" --headless --keys /dev/zero",
            "tarvik: the key script /dev/zero is not a plain file (see --help)\n" },
        { "a named pipe by name", "exec \"$0\" --headless --keys pipe.keys",
            "tarvik: the key script pipe.keys is not a plain file (see --help)\n" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ProgramResult result = run_safely({ "-c", c.command, TARVIK_BINARY }, dir, "/bin/sh");
        EXPECT_FALSE(result.timed_out);
        EXPECT_NE(result.status, ABORT_STATUS);
        EXPECT_EQ(result.status, USAGE_ERROR_STATUS) << result.err;
        EXPECT_EQ(result.err, c.said);
    }
}

} // namespace
