#include "platform/printer/printed_pages.h"

#include "platform/base/formatted_text.h"
#include "platform/base/plain_text.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/files.h"
#include "platform/printer/paper_page.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <variant>

namespace platform {

namespace {

constexpr const char* PAGE_PRINTED_MESSAGE = "tarvik: printed %s\n";
constexpr const char* PAGE_FAILED_MESSAGE = "tarvik: could not write %s: %s\n";
constexpr const char* STREAM_UNREADABLE_MESSAGE = "cannot read %s: %s";
constexpr const char* FOLDER_UNUSABLE_MESSAGE = "cannot write pages into %s: %s";
constexpr const char* RENDER_FAILED_MESSAGE = "tarvik: %s\n";
constexpr const char* NOT_A_PLAIN_FILE_REASON = "not a plain file";

constexpr int PAGE_FILE_MODE = 0644;
constexpr const char* PARTIAL_SUFFIX = ".partial";
// Names already taken by files of other writers that are tried before giving up.
constexpr int PARTIAL_NAME_ATTEMPTS = 100;

// Interprets tail page by page from the index's last page on, adding the pages that begin to
// it; page_done(number) follows every page that holds a byte, with its dots on paper when given.
template <typename PageDone>
void run_pages(std::string_view tail, PageIndex& index, PaperPage* paper, PageDone page_done)
{
    const std::size_t base = index.starts.back().offset;
    PageStart local { 0, index.starts.back().head };
    while (local.offset < tail.size()) {
        if (paper)
            clear_paper(*paper);
        const PageRun run = print_page(tail, local, paper);
        page_done(static_cast<int>(index.starts.size()));
        if (!run.next_page)
            return;
        local = *run.next_page;
        index.starts.push_back({ base + local.offset, local.head });
    }
}

// Makes a file for the page beside its final name, under a name no other writer (another
// instance rendering into the same folder) can have made: the fd and the name, or the reason.
std::variant<std::pair<int, std::string>, std::string> make_partial_page(
    const PageFolder& folder, const std::string& name)
{
    static unsigned made = 0;
    // A leftover under the page's plain partial name (an older run's) goes first.
    ::unlinkat(folder.directory_fd, (name + PARTIAL_SUFFIX).c_str(), 0);
    for (int attempt = 0;; ++attempt) {
        const std::string partial = name + "." + std::to_string(::getpid()) + "-"
            + std::to_string(made++) + PARTIAL_SUFFIX;
        // O_EXCL never opens through a link planted under the name.
        const int fd = ::openat(folder.directory_fd, partial.c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, PAGE_FILE_MODE);
        if (fd >= 0)
            return std::pair { fd, partial };
        if (errno != EEXIST || attempt >= PARTIAL_NAME_ATTEMPTS)
            return std::string(std::strerror(errno));
    }
}

// The process that made a partial page file ("page-0003.png.PID-N.partial"), or nothing for
// another name.
std::optional<pid_t> partial_page_maker(std::string_view name)
{
    constexpr std::string_view PAGE_SUFFIX = ".png.";
    const std::size_t page_end = name.find(PAGE_SUFFIX);
    if (!name.starts_with("page-") || page_end == std::string_view::npos
        || !name.ends_with(PARTIAL_SUFFIX))
        return std::nullopt;
    name.remove_suffix(std::strlen(PARTIAL_SUFFIX));
    name.remove_prefix(page_end + PAGE_SUFFIX.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !parse_number<unsigned>(name.substr(dash + 1)))
        return std::nullopt;
    const auto pid = parse_number<pid_t>(name.substr(0, dash));
    if (!pid || *pid <= 0)
        return std::nullopt;
    return pid;
}

// Writes the page beside its file and renames it over the file; the reason when that fails.
std::optional<std::string> write_page(
    const PageFolder& folder, const std::string& name, const PaperPage& paper)
{
    auto made = make_partial_page(folder, name);
    if (const auto* error = std::get_if<std::string>(&made))
        return *error;
    const auto [fd, partial] = std::get<std::pair<int, std::string>>(made);
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        const int error = errno;
        ::close(fd);
        ::unlinkat(folder.directory_fd, partial.c_str(), 0);
        return std::strerror(error);
    }
    errno = 0;
    const bool written = write_paper_png(out, paper) && std::fflush(out) == 0;
    const int write_error = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        ::unlinkat(folder.directory_fd, partial.c_str(), 0);
        return std::strerror(write_error != 0 ? write_error : EIO);
    }
    if (::renameat(folder.directory_fd, partial.c_str(), folder.directory_fd, name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder.directory_fd, partial.c_str(), 0);
        return std::strerror(error);
    }
    return std::nullopt;
}

// Opens a plain file for reading; the reason when it is missing or something else. What the path
// is, is looked at before it is opened (opening a named pipe would wait for a writer), and
// again on what was opened, in case the path was changed in between.
std::variant<FileDescriptor, std::string> open_plain_file(const std::filesystem::path& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return std::string(std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return std::string(NOT_A_PLAIN_FILE_REASON);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.is_open())
        return std::string(std::strerror(errno));
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::string(NOT_A_PLAIN_FILE_REASON);
    return file;
}

} // namespace

std::string page_file_name(int page_number)
{
    char name[32];
    std::snprintf(name, sizeof name, "page-%04d.png", page_number);
    return name;
}

PageIndex index_pages(std::string_view stream)
{
    PageIndex index;
    run_pages(stream, index, nullptr, [](int) {});
    return index;
}

std::vector<PageFile> render_open_pages(
    std::string_view tail, PageIndex& index, const PageFolder& folder)
{
    std::vector<PageFile> files;
    PaperPage paper;
    run_pages(tail, index, &paper, [&](int number) {
        const std::string name = page_file_name(number);
        files.push_back({ number, folder.name + "/" + name, write_page(folder, name, paper) });
    });
    return files;
}

void remove_dead_partial_pages(int directory_fd)
{
    const int listing_fd = ::fcntl(directory_fd, F_DUPFD_CLOEXEC, 0);
    DIR* const folder = listing_fd >= 0 ? ::fdopendir(listing_fd) : nullptr;
    if (!folder) {
        if (listing_fd >= 0)
            ::close(listing_fd);
        return;
    }
    ::rewinddir(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const auto maker = partial_page_maker(entry->d_name);
        struct stat status { };
        if (maker && !process_is_running(*maker)
            && ::fstatat(directory_fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlinkat(directory_fd, entry->d_name, 0);
    }
    ::closedir(folder);
}

void report_page_files(const std::vector<PageFile>& pages)
{
    for (const PageFile& page : pages) {
        if (page.error)
            std::fprintf(stderr, PAGE_FAILED_MESSAGE, page.path.c_str(), page.error->c_str());
        else
            std::fprintf(stderr, PAGE_PRINTED_MESSAGE, page.path.c_str());
    }
}

PrintFileRendering render_print_file(
    const std::filesystem::path& stream_path, const std::filesystem::path& output_directory)
{
    PrintFileRendering result;
    auto opened = open_plain_file(stream_path);
    const auto* file = std::get_if<FileDescriptor>(&opened);
    const auto stream = file ? read_from_offset(file->get(), 0) : std::nullopt;
    if (!stream) {
        const std::string reason = file ? std::strerror(errno) : std::get<std::string>(opened);
        result.error
            = formatted_text(STREAM_UNREADABLE_MESSAGE, stream_path.c_str(), reason.c_str());
    } else {
        std::error_code error;
        std::filesystem::create_directories(output_directory, error);
        const FileDescriptor directory(
            ::open(output_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!directory.is_open()) {
            result.error = formatted_text(
                FOLDER_UNUSABLE_MESSAGE, output_directory.c_str(), std::strerror(errno));
        } else {
            PageIndex index;
            result.pages
                = render_open_pages(*stream, index, { directory.get(), output_directory.string() });
        }
    }
    if (result.error)
        std::fprintf(stderr, RENDER_FAILED_MESSAGE, result.error->c_str());
    report_page_files(result.pages);
    return result;
}

} // namespace platform
