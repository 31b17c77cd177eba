#pragma once
// Where the program's files live: the working directory it is started in (or the folder given
// to it), the user's own data folder, and the sample set installed with the program.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The files of the sample set, as the installation holds them.
inline constexpr std::array<std::string_view, 6> SAMPLE_SET_FILES
    = { "tarv.dat", "tarv_lst.dat", "nest.dat", "kep.log", "MWDB3.ALL", "MWDB5.CCI" };

// The folder of the installed sample set: share/tarvik beside the bin/ folder that holds the
// running program, so that any installation prefix works; for a program run from its build
// tree, the source tree's data/ folder. Nothing when neither holds the element file.
std::optional<std::filesystem::path> sample_set_folder();

// The folders sample_set_folder looks in, in its order, for a message.
std::vector<std::filesystem::path> sample_set_candidates();

struct SampleSetCopy {
    std::vector<std::string> written; // names written, in SAMPLE_SET_FILES's order
    std::vector<std::string> kept; // names already there (in any case), left alone
    std::optional<std::string> error; // why the copy stopped, when it did
};

// Copies each file of the sample set from the folder into the working directory unless a file
// of its name (without regard to case) is there. Each file is written whole or not at all.
SampleSetCopy copy_sample_set(const std::filesystem::path& from);

// $XDG_DATA_HOME/tarvik, or ~/.local/share/tarvik when XDG_DATA_HOME is unset, empty or not an
// absolute path; nothing without a HOME.
std::optional<std::filesystem::path> user_data_folder();

// Makes the folder work as the working directory. An error text when it cannot.
std::optional<std::string> enter_folder(const std::filesystem::path& folder);

// The working directory as an absolute path, for messages.
std::string working_folder_name();

} // namespace platform
