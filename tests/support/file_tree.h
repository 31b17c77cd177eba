#pragma once
// A small tree of text files written into a test's temporary directory, folders made as needed.

#include "support/temp_dir.h"

#include <filesystem>
#include <span>

struct TreeFile {
    const char* path; // relative to the directory
    const char* text;
};

inline void write_tree(const TempDir& dir, std::span<const TreeFile> files)
{
    for (const TreeFile& file : files) {
        std::filesystem::create_directories((dir.path() / file.path).parent_path());
        dir.write(file.path, file.text);
    }
}
