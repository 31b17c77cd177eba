/*
 * Chooses and enters the folder the program works in, and fills it with the sample set when asked
 * or on a first start. The folder is made if needed, then entered, and only then filled, because
 * the sample set is copied into the current working directory. Failures are carried as optional
 * texts up to one place that reports them and gives the exit status.
 */
#include "app/working_folder.h"

#include "platform/files/files.h"
#include "platform/files/program_folders.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// The sample set copied into the working directory; false (with the reason on err) when it
// could not be.
bool fill_with_sample_set(std::ostream& out, std::ostream& err, const char* what_was_done)
{
    // Without an installed sample set, the message lists every folder that was tried.
    const auto from = platform::sample_set_folder();
    if (!from) {
        std::string looked;
        for (const std::filesystem::path& folder : platform::sample_set_candidates())
            looked += (looked.empty() ? "" : ", ") + folder.string();
        err << "tarvik: the sample set is not installed (looked in " << looked << ")\n";
        return false;
    }
    const platform::SampleSetCopy copy = platform::copy_sample_set(*from);
    const std::string folder = platform::working_folder_name();
    // What was written and what was kept is told before the error is looked at, so a copy that
    // stopped halfway still reports the files it made.
    if (!copy.written.empty())
        out << "tarvik: " << what_was_done << " " << folder << " from " << from->string() << ": "
            << joined(copy.written) << "\n";
    if (!copy.kept.empty())
        out << "tarvik: kept what " << folder << " holds: " << joined(copy.kept) << "\n";
    if (copy.error) {
        err << "tarvik: " << *copy.error << "\n";
        return false;
    }
    return true;
}

// Returns the error text, or nothing on success, so it can be chained with enter_folder.
std::optional<std::string> make_folder(const std::filesystem::path& folder)
{
    if (!platform::make_directories(folder.string()))
        return "cannot make the folder " + folder.string();
    return std::nullopt;
}

} // namespace

std::optional<int> settle_working_folder(
    const ProgramOptions& options, std::ostream& out, std::ostream& err)
{
    std::optional<std::string> error;
    if (options.dir) {
        // Without --init the folder of --dir is not made here, only entered.
        if (options.init)
            error = make_folder(*options.dir);
        if (!error)
            error = platform::enter_folder(*options.dir);
    } else if (options.user_dir) {
        const auto folder = platform::user_data_folder();
        if (!folder) {
            err << "tarvik: --user-dir needs HOME or XDG_DATA_HOME to name the user's folder\n";
            return EXIT_STATUS_FOLDER_FAILED;
        }
        // Has to be asked before make_folder, after which the folder exists. A folder that is
        // already there, even an empty one, does not count as a first start.
        const bool first_start = !std::filesystem::exists(*folder);
        error = make_folder(*folder);
        if (!error)
            error = platform::enter_folder(*folder);
        // Told on standard error: standard output may be a table that a script reads.
        if (!error && first_start && !fill_with_sample_set(err, err, "made and filled"))
            return EXIT_STATUS_FOLDER_FAILED;
    }
    if (error) {
        err << "tarvik: " << *error << "\n";
        return EXIT_STATUS_FOLDER_FAILED;
    }
    // The working directory is now the chosen folder, so the dot means that one. A program started
    // without either option leaves its directory untouched here.
    if (options.dir || options.user_dir)
        platform::remove_dead_temporaries(".");
    if (options.init)
        return fill_with_sample_set(out, err, "wrote the sample set into")
            ? 0
            : EXIT_STATUS_FOLDER_FAILED;
    return std::nullopt;
}
