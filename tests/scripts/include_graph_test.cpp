// tools/include_graph.py: the drawing of the includes of src/ unit to unit, and its check, on the
// real tree and on small trees made here with a circle or an include of a room not stood on.

#include "support/file_tree.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Both paths start at the source folder that the build compiles in, so the tests do not depend on
// the folder they are started from.
const std::string SOURCE_DIR = TARVIK_SOURCE_DIR;
const std::string TOOL = SOURCE_DIR + "/tools/include_graph.py";

// Runs the tool in its own Python process and hands back its exit status, output and error text.
// The script path has to be the first argument, because the interpreter takes what follows it as
// the script's own arguments.
ProgramResult include_graph(std::vector<std::string> args)
{
    ProgramRequest request;
    request.binary = TARVIK_PYTHON;
    request.args = { TOOL };
    request.args.insert(request.args.end(), args.begin(), args.end());
    return run_program(request);
}

TEST(IncludeGraph, TheRealTreeAndItsPlatformHaveNoCircleAndNoIncludeThatClimbs)
{
    // The platform's rooms lie one folder deeper than the others, so they get a run of their own
    // with that folder as the start.
    for (const char* under : { "src", "src/platform" }) {
        SCOPED_TRACE(under);
        const ProgramResult checked = include_graph({ "--under", under, "--check" });
        EXPECT_EQ(checked.status, 0) << checked.err;
        // A run that passes must also be silent: a warning with status 0 still fails here.
        EXPECT_EQ(checked.err, "");
    }
}

TEST(IncludeGraph, DrawsTheUnitsAndTheirIncludesOfTheFolderAsked)
{
    const ProgramResult whole = include_graph({});
    ASSERT_EQ(whole.status, 0) << whole.err;
    // rfind with position 0 matches only at the very start, so nothing may be printed before the
    // graph opens.
    EXPECT_EQ(whole.out.rfind("digraph includes {\n", 0), 0U);
    // time_base.cpp reads the PC clock; its header and source are one unit.
    EXPECT_NE(
        whole.out.find("\"state/time_base\" -> \"platform/input/clock\";"), std::string::npos);
    // A source including its own header would draw an arrow from the unit to itself if the two
    // files were not merged into one unit.
    EXPECT_EQ(whole.out.find("\"state/time_base\" -> \"state/time_base\""), std::string::npos);
    EXPECT_EQ(whole.out.find("support/"), std::string::npos) << "the tests are left out";

    const ProgramResult platform = include_graph({ "--under", "src/platform" });
    ASSERT_EQ(platform.status, 0) << platform.err;
    EXPECT_NE(platform.out.find("\"platform/input/clock\""), std::string::npos);
    // The unit names keep their path from src/ even when only a subfolder is asked for, which is
    // why the search is for "state/ with its opening quote.
    EXPECT_EQ(platform.out.find("\"state/"), std::string::npos) << "only the platform's units";
}

// A tree of two rooms: b stands on a.
constexpr std::array<TreeFile, 6> TREE { {
    { "CMakeLists.txt", "set(TARVIK_ROOMS\n  a b)\n" },
    { "src/a/CMakeLists.txt", "# The bottom room.\ntarvik_room(a SOURCES x.cpp y.cpp)\n" },
    { "src/b/CMakeLists.txt", "tarvik_room(b DEPENDS a SOURCES z.cpp)\n" },
    { "src/a/x.h", "#pragma once\n" },
    { "src/a/y.h", "#pragma once\n#include \"a/x.h\"\n" },
    { "src/b/z.cpp", "#include \"b/z.h\"\n\n#include \"a/y.h\"\n" },
} };

TEST(IncludeGraph, TheCheckNamesEveryCircleAndEveryIncludeOfARoomNotStoodOn)
{
    // One run of the check: the planted files go over the base tree, and under is the folder the
    // check is limited to.
    struct Case {
        const char* why;
        std::vector<TreeFile> planted;
        std::string under;
        int status;
        std::string named; // in the error output
    };
    // In the third case x.cpp gives a/x -> a/y and y.h gives a/y -> a/x, which closes the circle.
    // In the fourth, x.h leads to w, w.cpp to y and y.h back to x. Both expected texts start at
    // the unit that sorts first. The base tree names x.cpp, y.cpp and b/z.h without having them,
    // and still passes.
    const std::array<Case, 6> cases { {
        { "the tree as it is", {}, "src", 0, "" },
        { "a header with its source is one unit: no circle",
            { { "src/a/x.cpp", "#include \"a/x.h\"\n" } }, "src", 0, "" },
        { "x's source includes y, whose header includes x",
            { { "src/a/x.cpp", "#include \"a/x.h\"\n\n#include \"a/y.h\"\n" } }, "src", 1,
            "a circle of units: a/x -> a/y -> a/x" },
        { "a circle of three units across both rooms' folders is still named",
            { { "src/a/x.h", "#pragma once\n#include \"a/w.h\"\n" },
                { "src/a/w.cpp", "#include \"a/w.h\"\n#include \"a/y.h\"\n" } },
            "src", 1, "a circle of units: a/w -> a/y -> a/x -> a/w" },
        { "a climbs to b, which stands on it",
            { { "src/a/x.h", "#pragma once\n// The list b keeps.\n#include \"b/z.h\"\n" } }, "src",
            1, "src/a/x.h:3: includes \"b/z.h\", but room a stands on no other room" },
        { "a circle in a is outside src/b",
            { { "src/a/x.cpp", "#include \"a/x.h\"\n\n#include \"a/y.h\"\n" } }, "src/b", 0, "" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new folder for each case keeps one case's planted files out of the next.
        const TempDir dir;
        write_tree(dir, TREE);
        // Planted files are written second, because some cases plant src/a/x.h and count on it
        // replacing the plain one.
        write_tree(dir, c.planted);
        const ProgramResult checked
            = include_graph({ "--root", dir.path().string(), "--under", c.under, "--check" });
        EXPECT_EQ(checked.status, c.status) << checked.err;
        // Searching for an empty text would succeed on any output, so the passing cases compare
        // the whole error text instead.
        if (c.status != 0)
            EXPECT_NE(checked.err.find(c.named), std::string::npos) << checked.err;
        else
            EXPECT_EQ(checked.err, "");
    }
}

} // namespace
