/*
 * Builds the listing's file name from a satellite's name: cleaned first, then given the suffix.
 */
#include "state/pass_file_name.h"

#include "state/safe_file_name.h"

std::string pass_file_stem(std::string_view satellite_name)
{
    return safe_file_name(satellite_name, FileNameRule::READABLE);
}

std::string pass_file_name(std::string_view satellite_name)
{
    return pass_file_stem(satellite_name) + std::string(PASS_FILE_SUFFIX);
}
