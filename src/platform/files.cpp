#include "platform/files.h"

#include "platform/plain_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

// A file the program makes for the first time: readable by all, written by its owner.
constexpr mode_t NEW_FILE_MODE = 0644;

// The path a rewrite goes to: the existing file whatever the case of its name, else the name
// as written.
std::filesystem::path target_path(std::string_view name)
{
    if (auto existing = find_file(name))
        return *existing;
    return std::filesystem::path(std::string(name));
}

// A file made exclusively beside a target, open for writing, with the target's permissions
// (NEW_FILE_MODE for a new target).
struct Temporary {
    int fd = -1;
    std::filesystem::path path;
};

std::optional<Temporary> make_temporary_beside(const std::filesystem::path& target)
{
    // Made here, exclusively, with a name no one can have planted: a link or a file someone
    // else made beside the target is never opened.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / (target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return std::nullopt;
    struct stat old_file { };
    const mode_t mode = ::lstat(target.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode)
        ? old_file.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)
        : NEW_FILE_MODE;
    std::error_code error;
    if (::fchmod(fd, mode) != 0) {
        ::close(fd);
        std::filesystem::remove(pattern, error);
        return std::nullopt;
    }
    return Temporary { fd, pattern };
}

// Renames the temporary file over the target; on failure the temporary file is removed.
bool rename_into_place(const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    // rename replaces a link planted as the target itself, never what it points to.
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> find_file(std::string_view name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path exact { std::string(name) };
    if (fs::is_regular_file(exact, error))
        return exact;
    // Only plain names are matched without regard to case; a path with directories is taken
    // as it stands.
    if (exact.has_parent_path())
        return std::nullopt;
    for (fs::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (same_name_ignoring_case(candidate, name) && it->is_regular_file(error))
            return fs::path(candidate);
    }
    return std::nullopt;
}

std::FILE* open_for_reading(std::string_view name)
{
    const auto path = find_file(name);
    return path ? std::fopen(path->c_str(), "rb") : nullptr;
}

std::optional<std::string> read_whole_file(std::string_view name)
{
    const auto path = find_file(name);
    if (!path)
        return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool replace_file(std::string_view name, std::string_view bytes)
{
    const std::filesystem::path target = target_path(name);
    std::optional<Temporary> temporary = make_temporary_beside(target);
    if (!temporary)
        return false;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(temporary->fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    written = written && ::fsync(temporary->fd) == 0;
    const bool closed = ::close(temporary->fd) == 0;
    std::error_code error;
    if (!written || !closed) {
        std::filesystem::remove(temporary->path, error);
        return false;
    }
    return rename_into_place(temporary->path, target);
}

std::FILE* create_file(std::string_view name)
{
    const std::filesystem::path target = target_path(name);
    std::optional<Temporary> temporary = make_temporary_beside(target);
    if (!temporary)
        return nullptr;
    std::FILE* stream = ::fdopen(temporary->fd, "wb");
    if (stream == nullptr) {
        ::close(temporary->fd);
        std::error_code error;
        std::filesystem::remove(temporary->path, error);
        return nullptr;
    }
    if (!rename_into_place(temporary->path, target)) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

bool make_directories(std::string_view path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path directory { std::string(path) };
    fs::create_directories(directory, error);
    return fs::is_directory(directory, error);
}

} // namespace platform
