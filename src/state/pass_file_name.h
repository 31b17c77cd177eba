#pragma once
// The name of the prediction listing: the satellite's name as loaded from the element file,
// made safe as a file name in the working directory, with ".win" appended.

#include <string>
#include <string_view>

inline constexpr std::string_view PASS_FILE_SUFFIX = ".win";

// The satellite's name made safe by FileNameRule::READABLE (state/safe_file_name.h): each "/"
// and each control character (bytes below 32, and 127) replaced by "_", every other character,
// spaces included, kept.
std::string pass_file_stem(std::string_view satellite_name);

// pass_file_stem followed by PASS_FILE_SUFFIX.
std::string pass_file_name(std::string_view satellite_name);
