/*
 * Picks one byte test by the rule and overwrites each byte of a copy that fails it, so the length
 * stays the same.
 */
#include "state/safe_file_name.h"

namespace {

constexpr char PATH_SEPARATOR = '/';
constexpr unsigned char FIRST_PRINTABLE = 32;
constexpr unsigned char DELETE_CHARACTER = 127;

bool kept_as_readable(char c)
{
    // Where char is signed, bytes above 127 are negative and would fail the test against 32; the
    // cast keeps them.
    const auto byte = static_cast<unsigned char>(c);
    return c != PATH_SEPARATOR && byte >= FIRST_PRINTABLE && byte != DELETE_CHARACTER;
}

bool kept_as_portable(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
        || c == '_';
}

} // namespace

std::string safe_file_name(std::string_view name, FileNameRule rule)
{
    const auto kept = rule == FileNameRule::READABLE ? kept_as_readable : kept_as_portable;
    std::string safe(name);
    for (char& c : safe)
        if (!kept(c))
            c = FILE_NAME_REPLACEMENT;
    return safe;
}
