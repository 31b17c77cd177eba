#pragma once
// A satellite's name from a hand-edited or downloaded element set made safe as a file name, by
// one of two rules: it can then neither reach outside the folder it is written in nor hold
// bytes a file name cannot.

#include <string>
#include <string_view>

enum class FileNameRule {
    // The prediction listing's: each "/" and each control character (bytes below 32, and 127)
    // is replaced; every other byte, spaces and bytes above 127 included, is kept, so the file
    // is named as the satellite is.
    READABLE,
    // The sky plot's: every byte but an ASCII letter, a digit, "-" and "_" is replaced, so the
    // name needs no quoting in a shell or a web address.
    PORTABLE,
};

inline constexpr char FILE_NAME_REPLACEMENT = '_';

// The name with every byte the rule does not keep made FILE_NAME_REPLACEMENT, as many bytes as
// the name ("" for "").
std::string safe_file_name(std::string_view name, FileNameRule rule);
