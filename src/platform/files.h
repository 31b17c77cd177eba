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

// Replaces a file safely: the bytes go to a temporary file that this call makes exclusively
// beside it (a name no one else can have made), which is flushed and renamed over the old file
// (or the existing file whose name differs only in case) when complete. The new file keeps the
// old one's permissions (0644 for a new one). A link in the target's place is replaced, never
// followed. On failure the old file is untouched and false is returned.
bool replace_file(std::string_view name, std::string_view bytes);

// Makes the directory and any missing directories above it (a path relative to the working
// directory, as written). True when it exists as a directory afterwards.
bool make_directories(std::string_view path);

// Creates a file afresh for writing as the program goes on, as DOS's "w" mode does: the file of
// that name (matched without regard to case) is replaced by an empty one. The new file is made
// exclusively beside it, under a name no one else can have made, and renamed into the name's
// place at once, so a link planted there is replaced, never followed. It keeps the old file's
// permissions (0644 for a new one). The stream is binary; the caller closes it. nullptr when
// the file cannot be made; then the folder is as it was.
std::FILE* create_file(std::string_view name);

} // namespace platform
