// The build's room check (cmake/rooms.cmake, cmake/check_room.cmake) on a small project made
// here with the real scripts: three rooms of the platform and a room above them, and an include
// planted in one of them. An include of a room not stood on stops the build with a message
// that names the file and the line; the platform's own rooms are held to it like the others.

#include "support/file_tree.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::filesystem::path SOURCE_DIR = TARVIK_SOURCE_DIR;

// base at the bottom; graphics and console each on base only; orbit on base only. Orbit has a
// source of its own, so its library is compiled as the program's rooms are.
constexpr const char* PROJECT_FILE = R"(cmake_minimum_required(VERSION 3.25)
project(room_check LANGUAGES CXX)
add_library(tarvik_warnings INTERFACE)
include(cmake/rooms.cmake)
set(TARVIK_ROOMS platform/base platform/graphics platform/console orbit)
foreach(room IN LISTS TARVIK_ROOMS)
  add_subdirectory(src/${room})
endforeach()
)";

// The rooms and their files before anything is planted: every include stays in its room or
// goes down to one it stands on.
constexpr std::array<TreeFile, 10> ROOM_FILES { {
    { "src/platform/base/CMakeLists.txt", "tarvik_room(platform/base)\n" },
    { "src/platform/base/text.h", "#pragma once\ninline int text_width() { return 8; }\n" },
    { "src/platform/graphics/CMakeLists.txt",
        "tarvik_room(platform/graphics DEPENDS platform/base)\n" },
    { "src/platform/graphics/drawing.h",
        "#pragma once\n#include \"platform/base/text.h\"\n\n#include <cstdint>\n" },
    { "src/platform/console/CMakeLists.txt",
        "tarvik_room(platform/console DEPENDS platform/base)\n" },
    { "src/platform/console/console.h", "#pragma once\n#include \"platform/base/text.h\"\n" },
    { "src/orbit/CMakeLists.txt", "tarvik_room(orbit DEPENDS platform/base SOURCES orbit.cpp)\n" },
    { "src/orbit/orbit.h", "#pragma once\nint orbit_width();\n" },
    { "src/orbit/orbit.cpp",
        "#include \"orbit/orbit.h\"\n\n#include \"platform/base/text.h\"\n\nint orbit_width() { "
        "return text_width(); }\n" },
    { "src/platform/graphics/drawing.cpp",
        "#include \"platform/graphics/drawing.h\"\n\n#include \"platform/base/text.h\"\n" },
} };

struct BuildResult {
    bool built = false;
    std::string output;
};

// Writes the project with the planted file (its path and text; none when path is empty),
// configures and builds it.
BuildResult build_project(const std::string& planted_path, const std::string& planted_text)
{
    const TempDir dir;
    const std::filesystem::path root = dir.path();
    std::filesystem::create_directories(root / "cmake");
    for (const char* script : { "rooms.cmake", "check_room.cmake" })
        std::filesystem::copy_file(SOURCE_DIR / "cmake" / script, root / "cmake" / script);
    dir.write("CMakeLists.txt", PROJECT_FILE);
    write_tree(dir, ROOM_FILES);
    if (!planted_path.empty())
        dir.write(planted_path, planted_text);

    BuildResult result;
    ProgramRequest cmake;
    cmake.binary = TARVIK_CMAKE;
    cmake.args = { "-S", root.string(), "-B", (root / "build").string() };
    const ProgramResult configured = run_program(cmake);
    result.output = configured.out + configured.err;
    if (configured.status != 0)
        return result;
    cmake.args = { "--build", (root / "build").string() };
    const ProgramResult built = run_program(cmake);
    result.output += built.out + built.err;
    result.built = built.status == 0;
    return result;
}

TEST(RoomCheck, TheBuildRefusesAnIncludeOfARoomNotStoodOn)
{
    struct Case {
        const char* why;
        const char* path;
        const char* text;
        bool builds;
        const char* named; // the file and line the message names
    };
    const std::array<Case, 6> cases { {
        { "every include goes down: the project builds", "", "", true, "" },
        { "graphics includes console, a room beside it that it does not stand on",
            "src/platform/graphics/drawing.cpp",
            "#include \"platform/graphics/drawing.h\"\n\n#include \"platform/console/console.h\"\n",
            false, "platform/graphics/drawing.cpp:3: #include \"platform/console/console.h\"" },
        { "a header is checked as well as a source", "src/platform/graphics/drawing.h",
            "#pragma once\n// The console's text under the drawing.\n#include "
            "\"platform/console/console.h\"\n",
            false, "platform/graphics/drawing.h:3: #include \"platform/console/console.h\"" },
        { "the bottom room climbs to graphics", "src/platform/base/text.h",
            "#pragma once\n#include \"platform/graphics/drawing.h\"\n", false,
            "platform/base/text.h:2: #include \"platform/graphics/drawing.h\"" },
        { "orbit stands on base only, not on graphics", "src/orbit/orbit.cpp",
            "#include \"orbit/orbit.h\"\n\n#include \"platform/base/text.h\"\n#include "
            "\"platform/graphics/drawing.h\"\n\nint orbit_width() { return text_width(); }\n",
            false, "orbit/orbit.cpp:4: #include \"platform/graphics/drawing.h\"" },
        { "a room below and the standard library are allowed", "src/platform/console/console.h",
            "#pragma once\n#include \"platform/base/text.h\"\n\n#include <string>\n", true, "" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const BuildResult result = build_project(c.path, c.text);
        EXPECT_EQ(result.built, c.builds) << result.output;
        if (!c.builds) {
            EXPECT_NE(result.output.find("A room includes a header of a room it does not stand on"),
                std::string::npos)
                << result.output;
            EXPECT_NE(result.output.find(c.named), std::string::npos) << result.output;
        }
    }
}

} // namespace
