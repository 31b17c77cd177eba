#include "platform/printer/emulated_printer.h"

#include "platform/base/formatted_text.h"
#include "platform/base/plain_text.h"
#include "platform/files/files.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int FOLDER_MODE = 0755;
constexpr const char* NOT_A_FILE_REASON = "not a plain file";
constexpr const char* UNREADABLE_MESSAGE = "tarvik: cannot read %s back to render its pages: %s\n";
constexpr const char* BUSY_REASON = "another job held the printer for %d ms";
constexpr const char* CUT_BACK_MESSAGE
    = "tarvik: %s ended inside a job cut short; its %lld bytes were taken off\n";
constexpr const char* NOT_CUT_BACK_MESSAGE
    = "tarvik: %s ends inside a job cut short, which could not be taken off: %s\n";
constexpr int JOB_MARK_MODE = 0644;
constexpr std::size_t JOB_MARK_MAX_CHARS = 32;
constexpr std::string_view JOB_MARK_LINE_END = "\r\n";
// While another instance's job holds the printer, the lock is tried again this often.
constexpr long LOCK_POLL_NS = 2'000'000;

// The printer folder's stream from the byte at offset, or nothing; errno then says why, after
// the file is closed as well.
std::optional<std::string> read_stream_from(const EmulatedPrinter& printer, std::size_t offset)
{
    std::optional<std::string> bytes;
    int error = 0;
    {
        const FileDescriptor file(
            ::openat(printer.folder.get(), PRINTER_STREAM_FILE, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        bytes = file.is_open() ? read_from_offset(file.get(), offset) : std::nullopt;
        error = errno;
    }
    errno = error;
    return bytes;
}

// Takes the job's lock on the stream, waiting up to wait_ms while another instance holds it;
// the reason when it cannot.
std::optional<std::string> lock_stream(int fd, int wait_ms)
{
    const auto give_up_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return std::string(std::strerror(errno));
        if (std::chrono::steady_clock::now() >= give_up_at)
            return formatted_text(BUSY_REASON, wait_ms);
        const timespec step { 0, LOCK_POLL_NS };
        ::nanosleep(&step, nullptr);
    }
    return std::nullopt;
}

// The stream's size that the job mark holds, or nothing when there is no whole mark.
std::optional<std::int64_t> read_job_mark(const EmulatedPrinter& printer)
{
    const FileDescriptor file(::openat(printer.folder.get(), PRINTER_JOB_MARK_FILE,
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status { };
    if (!file.is_open() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    char text[JOB_MARK_MAX_CHARS] {};
    const ssize_t got = ::pread(file.get(), text, sizeof text, 0);
    if (got <= 0)
        return std::nullopt;
    std::string_view mark(text, static_cast<std::size_t>(got));
    // Only a mark written to its line end counts.
    if (!mark.ends_with(JOB_MARK_LINE_END))
        return std::nullopt;
    mark.remove_suffix(JOB_MARK_LINE_END.size());
    return parse_number<std::int64_t>(mark);
}

void write_job_mark(const EmulatedPrinter& printer)
{
    const FileDescriptor file(::openat(printer.folder.get(), PRINTER_JOB_MARK_FILE,
        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
        JOB_MARK_MODE));
    if (!file.is_open())
        return;
    const std::string mark
        = std::to_string(printer.job_start_bytes) + std::string(JOB_MARK_LINE_END);
    // Without a mark the job prints all the same; only its repair after a kill is lost.
    [[maybe_unused]] const ssize_t written = ::write(file.get(), mark.data(), mark.size());
}

// With the lock taken: a job mark left behind belongs to a job whose process ended before the
// job did; the stream is cut back to where that job began.
void cut_back_job_cut_short(const EmulatedPrinter& printer)
{
    const auto mark = read_job_mark(printer);
    struct stat status { };
    if (!mark || *mark < 0 || ::fstat(printer.locked_stream.get(), &status) != 0
        || static_cast<std::int64_t>(status.st_size) <= *mark)
        return;
    if (::ftruncate(printer.locked_stream.get(), static_cast<off_t>(*mark)) == 0)
        std::fprintf(stderr, CUT_BACK_MESSAGE, emulated_printer_stream_path().c_str(),
            static_cast<long long>(status.st_size - *mark));
    else
        std::fprintf(stderr, NOT_CUT_BACK_MESSAGE, emulated_printer_stream_path().c_str(),
            std::strerror(errno));
}

} // namespace

std::string emulated_printer_stream_path()
{
    return std::string(PRINTER_FOLDER) + "/" + PRINTER_STREAM_FILE;
}

std::variant<PrinterChannel, std::string> start_emulated_job(
    EmulatedPrinter& printer, int lock_wait_ms)
{
    if (::mkdir(PRINTER_FOLDER, FOLDER_MODE) != 0 && errno != EEXIST)
        return std::string(std::strerror(errno));
    printer.folder
        = FileDescriptor(::open(PRINTER_FOLDER, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!printer.folder.is_open())
        return std::string(std::strerror(errno));
    auto opened = open_file_channel(
        printer.folder.get(), PRINTER_STREAM_FILE, LinkPolicy::REFUSE_LINKS, MissingFile::CREATE);
    auto* channel = std::get_if<PrinterChannel>(&opened);
    const auto give_up = [&](std::string reason) {
        if (channel)
            close_channel(*channel, 0);
        printer.locked_stream.reset();
        printer.folder.reset();
        return std::variant<PrinterChannel, std::string>(std::move(reason));
    };
    if (!channel) {
        printer.folder.reset();
        return opened;
    }
    if (!channel->regular_file)
        return give_up(NOT_A_FILE_REASON);
    // The lock belongs to the open file, so this copy holds it after the job's channel closes,
    // while the pages are rendered.
    printer.locked_stream = FileDescriptor(::fcntl(channel->fd, F_DUPFD_CLOEXEC, 0));
    if (!printer.locked_stream.is_open())
        return give_up(std::strerror(errno));
    if (const auto error = lock_stream(printer.locked_stream.get(), lock_wait_ms))
        return give_up(*error);
    cut_back_job_cut_short(printer);
    remove_dead_partial_pages(printer.folder.get());
    struct stat status { };
    if (::fstat(printer.locked_stream.get(), &status) != 0)
        return give_up(std::strerror(errno));
    channel->job_start_bytes = static_cast<std::int64_t>(status.st_size);
    printer.job_start_bytes = channel->job_start_bytes;
    write_job_mark(printer);
    if (printer.indexed_bytes != channel->job_start_bytes) {
        const auto stream = read_stream_from(printer, 0);
        printer.index = stream ? index_pages(*stream) : PageIndex {};
        printer.indexed_bytes = stream
            ? std::optional<std::int64_t>(static_cast<std::int64_t>(stream->size()))
            : std::nullopt;
    }
    return opened;
}

std::vector<PageFile> finish_emulated_job(EmulatedPrinter& printer)
{
    // The job mark stays until the pages are written: a program killed while it renders them
    // leaves the job to be cut off by the next one, which then prints on those pages.
    std::vector<PageFile> pages;
    const std::size_t tail_offset = printer.index.starts.back().offset;
    const auto tail = read_stream_from(printer, tail_offset);
    if (tail) {
        pages = render_open_pages(*tail, printer.index, { printer.folder.get(), PRINTER_FOLDER });
        printer.indexed_bytes = static_cast<std::int64_t>(tail_offset + tail->size());
        report_page_files(pages);
    } else {
        std::fprintf(stderr, UNREADABLE_MESSAGE, emulated_printer_stream_path().c_str(),
            std::strerror(errno));
        printer.indexed_bytes.reset();
    }
    ::unlinkat(printer.folder.get(), PRINTER_JOB_MARK_FILE, 0);
    printer.locked_stream.reset();
    printer.folder.reset();
    return pages;
}

void abandon_emulated_job(EmulatedPrinter& printer)
{
    struct stat status { };
    if (printer.locked_stream.is_open() && ::fstat(printer.locked_stream.get(), &status) == 0
        && static_cast<std::int64_t>(status.st_size) <= printer.job_start_bytes)
        ::unlinkat(printer.folder.get(), PRINTER_JOB_MARK_FILE, 0);
    printer.locked_stream.reset();
    printer.folder.reset();
}

} // namespace platform
