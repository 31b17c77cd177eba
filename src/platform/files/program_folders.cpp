/*
 * Locates the sample set that goes with the program, copies it into the working directory and
 * works out the user's data folder. Copying writes to whatever directory is current, so
 * enter_folder has to come before copy_sample_set when the files belong elsewhere. Failures come
 * back as text or an empty result.
 */
#include "platform/files/program_folders.h"

#include "platform/files/files.h"

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

constexpr const char* INSTALLED_SAMPLE_SET = "../share/tarvik";

std::optional<std::filesystem::path> running_program_folder()
{
    std::error_code error;
    // On Linux this link names the running executable itself, so the result doesn't depend on the
    // working directory or PATH.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return program.parent_path();
}

bool holds_sample_set(const std::filesystem::path& folder)
{
    std::error_code error;
    // Only the first file is probed; a folder lacking a later one is still chosen, and
    // copy_sample_set reports the gap.
    return std::filesystem::is_regular_file(folder / SAMPLE_SET_FILES[0], error);
}

} // namespace

std::vector<std::filesystem::path> sample_set_candidates()
{
    std::vector<std::filesystem::path> candidates;
    // Normalised by text alone: /opt/bin/../share becomes /opt/share.
    if (const auto folder = running_program_folder())
        candidates.push_back((*folder / INSTALLED_SAMPLE_SET).lexically_normal());
#ifdef TARVIK_SOURCE_DATA_DIR
    candidates.emplace_back(TARVIK_SOURCE_DATA_DIR);
#endif
    return candidates;
}

std::optional<std::filesystem::path> sample_set_folder()
{
    for (const std::filesystem::path& folder : sample_set_candidates())
        if (holds_sample_set(folder))
            return folder;
    return std::nullopt;
}

SampleSetCopy copy_sample_set(const std::filesystem::path& from)
{
    SampleSetCopy copy;
    for (const std::string_view name : SAMPLE_SET_FILES) {
        // A file already there under any case is kept, so a repeated call adds only what is
        // missing.
        if (find_file(name)) {
            copy.kept.emplace_back(name);
            continue;
        }
        const std::filesystem::path source = from / name;
        const auto bytes = read_whole_file(source.string());
        if (!bytes) {
            copy.error = "cannot read " + source.string();
            // Files copied before the failure stay, listed in written.
            return copy;
        }
        if (!replace_file(name, *bytes)) {
            copy.error = "cannot write " + std::string(name) + " in " + working_folder_name();
            return copy;
        }
        copy.written.emplace_back(name);
    }
    return copy;
}

std::optional<std::filesystem::path> user_data_folder()
{
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME.
    if (data_home && std::filesystem::path(data_home).is_absolute())
        return std::filesystem::path(data_home) / "tarvik";
    const char* home = std::getenv("HOME");
    if (!home || *home == '\0')
        return std::nullopt;
    return std::filesystem::path(home) / ".local/share/tarvik";
}

std::optional<std::string> enter_folder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::current_path(folder, error);
    // The result is inverted: a message means failure, nothing means success.
    if (error)
        return "cannot work in " + folder.string() + ": " + error.message();
    return std::nullopt;
}

std::string working_folder_name()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string(".") : folder.string();
}

} // namespace platform
