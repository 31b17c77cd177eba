#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

bool same_name_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x))
                   == std::tolower(static_cast<unsigned char>(y));
           });
}

// The path a rewrite goes to: the existing file whatever the case of its name, else the name
// as written.
std::filesystem::path target_path(std::string_view name)
{
    if (auto existing = find_file(name))
        return *existing;
    return std::filesystem::path(std::string(name));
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
    namespace fs = std::filesystem;
    const fs::path target = target_path(name);
    fs::path temporary = target;
    temporary += std::string(REPLACEMENT_SUFFIX);
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()
        && std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    const bool closed = std::fclose(out) == 0;
    std::error_code error;
    if (!written || !closed) {
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace platform
