#include "state/pass_file_name.h"

namespace {

constexpr char PATH_SEPARATOR = '/';
constexpr char REPLACEMENT = '_';
constexpr unsigned char FIRST_PRINTABLE = 32;
constexpr unsigned char DELETE_CHARACTER = 127;

bool unsafe_in_a_file_name(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return c == PATH_SEPARATOR || byte < FIRST_PRINTABLE || byte == DELETE_CHARACTER;
}

} // namespace

std::string pass_file_stem(std::string_view satellite_name)
{
    std::string stem(satellite_name);
    for (char& c : stem)
        if (unsafe_in_a_file_name(c))
            c = REPLACEMENT;
    return stem;
}

std::string pass_file_name(std::string_view satellite_name)
{
    return pass_file_stem(satellite_name) + std::string(PASS_FILE_SUFFIX);
}
