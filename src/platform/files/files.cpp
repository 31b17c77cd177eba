#include "platform/files/files.h"

#include "platform/base/plain_text.h"
#include "platform/files/file_descriptor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

// A file the program makes for the first time: readable by all, written by its owner.
constexpr mode_t NEW_FILE_MODE = 0644;
// The temporary files' names: the prefix, the maker's process number, a dash and mkstemp's six
// characters. A user's own file has no such name.
constexpr std::string_view TEMPORARY_PREFIX = ".tarvik-tmp-";
constexpr std::string_view TEMPORARY_SUFFIX = "XXXXXX";
// Links followed one after the other at most; a longer chain is refused as the kernel refuses
// a loop.
constexpr int MAX_LINK_HOPS = 8;

// The path a rewrite goes to: the existing file whatever the case of its name, else the name
// as written.
std::filesystem::path target_path(std::string_view name)
{
    if (auto existing = find_file(name))
        return *existing;
    return std::filesystem::path(std::string(name));
}

std::filesystem::path folder_of(const std::filesystem::path& path)
{
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The folder can be written by the user running the program only (root writes everywhere, so
// a folder of root's is no one else's either).
bool writable_by_nobody_else(const std::filesystem::path& folder)
{
    struct stat status { };
    if (::stat(folder.c_str(), &status) != 0)
        return false;
    const bool owner_is_us_or_root = status.st_uid == ::geteuid() || status.st_uid == 0;
    return owner_is_us_or_root && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The kernel's rule for links in shared folders, made strict: the link is the user's own and
// no one else can have put it where it stands.
bool is_own_link(const std::filesystem::path& link, const struct stat& link_status)
{
    return link_status.st_uid == ::geteuid() && writable_by_nobody_else(folder_of(link));
}

// The file a rewrite of target replaces: target itself, or with FOLLOW_OWN the end of a chain of
// the user's own links. Nothing when the chain meets a link not to be followed after one that
// was, or is too long: then nothing may change.
std::optional<std::filesystem::path> destination_of(
    const std::filesystem::path& target, LinkAtTarget links)
{
    std::filesystem::path current = target;
    for (int hop = 0; hop <= MAX_LINK_HOPS; ++hop) {
        struct stat status { };
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        if (links == LinkAtTarget::REPLACE || !is_own_link(current, status))
            // A link at the name itself is replaced; one met behind the user's own link is
            // someone else's, and the user's file is not to be swapped for a plain one there.
            return hop == 0 ? std::optional(current) : std::nullopt;
        std::error_code error;
        const std::filesystem::path points_to = std::filesystem::read_symlink(current, error);
        if (error)
            return std::nullopt;
        current = points_to.is_absolute() ? points_to : folder_of(current) / points_to;
    }
    return std::nullopt;
}

// A file made exclusively in the destination's folder, open for writing, locked while it lives
// (so that no other run takes it for a dead one's), with the destination's permissions
// (NEW_FILE_MODE for a new file).
struct Temporary {
    FileDescriptor fd;
    std::filesystem::path path;
};

std::optional<Temporary> make_temporary_beside(const std::filesystem::path& destination)
{
    // Made here, exclusively, with a name no one can have planted: a link or a file someone
    // else made in the folder is never opened.
    std::string pattern = (folder_of(destination)
        / (std::string(TEMPORARY_PREFIX) + std::to_string(::getpid()) + "-"
            + std::string(TEMPORARY_SUFFIX)))
                              .string();
    FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd.is_open())
        return std::nullopt;
    Temporary temporary { std::move(fd), pattern };
    struct stat old_file { };
    const mode_t mode = ::lstat(destination.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode)
        ? old_file.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)
        : NEW_FILE_MODE;
    if (::flock(temporary.fd.get(), LOCK_EX) != 0 || ::fchmod(temporary.fd.get(), mode) != 0) {
        std::error_code error;
        std::filesystem::remove(temporary.path, error);
        return std::nullopt;
    }
    return temporary;
}

// The existing file itself, open for reading and writing, never through a link in its place;
// nothing when it is no plain file or cannot be written.
FileDescriptor open_in_place(const std::filesystem::path& destination)
{
    FileDescriptor fd(
        ::open(destination.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status { };
    if (!fd.is_open() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return FileDescriptor();
    return fd;
}

bool write_all_at_start(int fd, std::string_view bytes)
{
    if (::ftruncate(fd, 0) != 0)
        return false;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n
            = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// Closes the stream of a file written in place and gives it back its old content. The stream is
// closed first, on a descriptor of its own, so that nothing it still holds lands after the old
// content.
void close_and_put_back(std::FILE* stream, std::string_view old_bytes)
{
    FileDescriptor own(::fcntl(::fileno(stream), F_DUPFD_CLOEXEC, 0));
    std::fclose(stream);
    if (own.is_open())
        write_all_at_start(own.get(), old_bytes);
}

// The name of a temporary file of a rewrite: the process number that made it, or nothing.
std::optional<pid_t> temporary_maker(std::string_view name)
{
    if (!name.starts_with(TEMPORARY_PREFIX))
        return std::nullopt;
    name.remove_prefix(TEMPORARY_PREFIX.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != TEMPORARY_SUFFIX.size())
        return std::nullopt;
    const std::string_view random = name.substr(dash + 1);
    if (!std::all_of(random.begin(), random.end(),
            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    const auto pid = parse_number<pid_t>(name.substr(0, dash));
    if (!pid || *pid <= 0)
        return std::nullopt;
    return pid;
}

// The temporary file is the user's, its maker no longer runs and nothing holds it: removed.
void remove_if_dead(const std::filesystem::path& path, pid_t maker)
{
    struct stat named { };
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()
        || process_is_running(maker))
        return;
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened { };
    if (!fd.is_open() || ::fstat(fd.get(), &opened) != 0 || opened.st_ino != named.st_ino
        || opened.st_dev != named.st_dev)
        return;
    // A run in another process space writing it holds its lock.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    ::unlink(path.c_str());
}

} // namespace

bool process_is_running(pid_t pid)
{
    // EPERM: the process is there, someone else's.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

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

FileRewrite::FileRewrite(FileRewrite&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr))
    , destination_(std::move(other.destination_))
    , temporary_(std::move(other.temporary_))
    , old_bytes_(std::move(other.old_bytes_))
{
}

FileRewrite& FileRewrite::operator=(FileRewrite&& other) noexcept
{
    if (this != &other) {
        abandon();
        stream_ = std::exchange(other.stream_, nullptr);
        destination_ = std::move(other.destination_);
        temporary_ = std::move(other.temporary_);
        old_bytes_ = std::move(other.old_bytes_);
    }
    return *this;
}

FileRewrite::~FileRewrite()
{
    abandon();
}

void FileRewrite::abandon()
{
    if (stream_ == nullptr)
        return;
    if (in_place()) {
        close_and_put_back(stream_, old_bytes_);
    } else {
        std::fclose(stream_);
        std::error_code error;
        std::filesystem::remove(temporary_, error);
    }
    stream_ = nullptr;
}

bool FileRewrite::finish()
{
    if (stream_ == nullptr)
        return false;
    const bool written
        = std::fflush(stream_) == 0 && std::ferror(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
    if (!written) {
        abandon();
        return false;
    }
    std::FILE* stream = std::exchange(stream_, nullptr);
    const bool closed = std::fclose(stream) == 0;
    if (in_place())
        return closed;
    std::error_code error;
    // rename replaces a link planted as the destination itself, never what it points to.
    if (closed)
        std::filesystem::rename(temporary_, destination_, error);
    if (!closed || error) {
        std::filesystem::remove(temporary_, error);
        return false;
    }
    return true;
}

std::optional<FileRewrite> start_rewrite(
    std::string_view name, LinkAtTarget links, WhenNoNewFile when_no_new_file)
{
    const auto destination = destination_of(target_path(name), links);
    std::error_code error;
    // A folder in the file's place cannot be replaced by a file: refused before anything is made.
    if (!destination
        || std::filesystem::is_directory(std::filesystem::symlink_status(*destination, error)))
        return std::nullopt;
    FileRewrite rewrite;
    rewrite.destination_ = *destination;
    if (std::optional<Temporary> temporary = make_temporary_beside(*destination)) {
        rewrite.stream_ = ::fdopen(temporary->fd.get(), "wb");
        if (rewrite.stream_ == nullptr) {
            std::filesystem::remove(temporary->path, error);
            return std::nullopt;
        }
        temporary->fd.release(); // the stream owns it now
        rewrite.temporary_ = temporary->path;
        return rewrite;
    }
    if (when_no_new_file != WhenNoNewFile::WRITE_IN_PLACE)
        return std::nullopt;
    FileDescriptor fd = open_in_place(*destination);
    if (!fd.is_open())
        return std::nullopt;
    auto old_bytes = read_from_offset(fd.get(), 0);
    if (!old_bytes || ::ftruncate(fd.get(), 0) != 0)
        return std::nullopt;
    rewrite.old_bytes_ = std::move(*old_bytes);
    rewrite.stream_ = ::fdopen(fd.get(), "wb");
    if (rewrite.stream_ == nullptr) {
        write_all_at_start(fd.get(), rewrite.old_bytes_);
        return std::nullopt;
    }
    fd.release(); // the stream owns it now
    return rewrite;
}

bool replace_file(std::string_view name, std::string_view bytes, LinkAtTarget links)
{
    std::optional<FileRewrite> rewrite = start_rewrite(name, links);
    if (!rewrite)
        return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), rewrite->stream()) != bytes.size())
        return false;
    return rewrite->finish();
}

bool make_directories(std::string_view path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path directory { std::string(path) };
    fs::create_directories(directory, error);
    return fs::is_directory(directory, error);
}

void remove_dead_temporaries(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (const auto maker = temporary_maker(it->path().filename().string()))
            remove_if_dead(it->path(), *maker);
    }
}

void prepare_file_writing()
{
    // A write past the limit then fails with EFBIG, which every writer checks.
    std::signal(SIGXFSZ, SIG_IGN);
    remove_dead_temporaries(".");
}

std::optional<std::string> read_from_offset(int fd, std::size_t offset)
{
    constexpr std::size_t CHUNK_BYTES = 64 * 1024;
    std::string bytes;
    // The size known now in one allocation: a file too big for memory fails here at once, not
    // after reading most of it.
    struct stat status { };
    if (::fstat(fd, &status) == 0 && status.st_size > static_cast<off_t>(offset))
        bytes.reserve(static_cast<std::size_t>(status.st_size) - offset + CHUNK_BYTES);
    for (;;) {
        const std::size_t filled = bytes.size();
        bytes.resize(filled + CHUNK_BYTES);
        const ssize_t got
            = ::pread(fd, bytes.data() + filled, CHUNK_BYTES, static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR) {
            bytes.resize(filled);
            continue;
        }
        if (got < 0)
            return std::nullopt;
        bytes.resize(filled + static_cast<std::size_t>(got));
        if (got == 0)
            return bytes;
    }
}

} // namespace platform
