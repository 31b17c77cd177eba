// The window's library (SDL2, and the libraries it brings) is loaded only when a window is to
// open: a command-line run or a headless run never loads it. The dynamic loader's own report
// (LD_DEBUG=files) tells which libraries a run loaded.

#include "support/program_run.h"
#include "support/sample_files.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* SDL_LIBRARY = "libSDL2-2.0.so.0";

ProgramResult run_with_loader_report(std::vector<std::string> args, const SampleFilesDir& dir)
{
    ProgramRequest request;
    request.binary = TARVIK_BINARY;
    request.args = std::move(args);
    request.working_dir = dir.path();
    request.environment = { { "LD_DEBUG", "files" }, { "DISPLAY", std::nullopt },
        { "WAYLAND_DISPLAY", std::nullopt }, { "SDL_VIDEODRIVER", std::nullopt } };
    return run_program(request);
}

TEST(WindowLibrary, IsNotLoadedByRunsWithoutAWindow)
{
    struct Case {
        const char* why;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        { "version", { "--version" } },
        { "help", { "--help" } },
        { "positions table", { "--positions", "--clock", "2018-01-21T00:00:00Z" } },
        { "pass table", { "--passes", "--clock", "2018-01-21T00:00:00Z", "--hours", "1" } },
        { "element update (no kep.log here: it fails)", { "--update-elements" } },
        { "headless run", { "--headless", "--clock", "2018-01-21T00:00:00Z", "--keys", "-" } },
    };
    const SampleFilesDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ProgramResult r = run_with_loader_report(c.args, dir);
        EXPECT_NE(r.err.find("file=libc.so.6"), std::string::npos) << "the loader reports";
        EXPECT_EQ(r.err.find(SDL_LIBRARY), std::string::npos);
    }
}

TEST(WindowLibrary, IsLoadedWhenTheWindowIsToOpen)
{
    const SampleFilesDir dir;
    const ProgramResult r = run_with_loader_report({}, dir);
    EXPECT_EQ(r.status, 1) << "no display here";
    EXPECT_NE(r.out.find("No graphics hardware detected!"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(std::string("file=") + SDL_LIBRARY), std::string::npos);
}

} // namespace
