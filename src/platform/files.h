#pragma once
// The program's files in its working directory. Names are matched without regard to case, as
// on DOS: opening an existing file finds it whatever the case of its name;
// a new file gets the name as the program writes it.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The path of the existing file in the working directory whose name equals name without regard
// to case (an exact match preferred), or nothing.
std::optional<std::filesystem::path> find_file(std::string_view name);

// fopen on find_file's path (binary modes only: "rb"); nullptr when there is no such file.
std::FILE* open_for_reading(std::string_view name);

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(std::string_view name);

// What replace_file appends to the file's name for the temporary file beside it.
inline constexpr std::string_view REPLACEMENT_SUFFIX = ".tmp~";

// Replaces a file safely: the bytes go to a temporary file beside it, which is flushed and
// renamed over the old file (or the existing file whose name differs only in case) when
// complete. On failure the old file is untouched and false is returned.
bool replace_file(std::string_view name, std::string_view bytes);

} // namespace platform
