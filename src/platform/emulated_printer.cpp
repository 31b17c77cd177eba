/*
 * Runs a print job against a stream file in the printer folder. start_emulated_job opens the
 * folder and file and makes sure the page index matches the file; the caller then appends its
 * bytes and ends with finish_emulated_job, which renders pages, or abandon_emulated_job. The
 * folder descriptor stays open between those calls, and the index and its byte count carry over to
 * the next job.
 */
#include "platform/emulated_printer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr int FOLDER_MODE = 0755;
constexpr const char* NOT_A_FILE_REASON = "not a plain file";
constexpr const char* UNREADABLE_MESSAGE = "tarvik: cannot read %s back to render its pages: %s\n";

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
        // Saved inside the block because closing the file at its end may change errno.
        error = errno;
    }
    errno = error;
    return bytes;
}

} // namespace

std::string emulated_printer_stream_path()
{
    return std::string(PRINTER_FOLDER) + "/" + PRINTER_STREAM_FILE;
}

std::variant<PrinterChannel, std::string> start_emulated_job(EmulatedPrinter& printer)
{
    // An existing name is accepted here; the open below then refuses it if it is a link or not a
    // folder.
    if (::mkdir(PRINTER_FOLDER, FOLDER_MODE) != 0 && errno != EEXIST)
        return std::string(std::strerror(errno));
    printer.folder
        = FileDescriptor(::open(PRINTER_FOLDER, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!printer.folder.is_open())
        return std::string(std::strerror(errno));
    auto opened = open_file_channel(
        printer.folder.get(), PRINTER_STREAM_FILE, LinkPolicy::REFUSE_LINKS, MissingFile::CREATE);
    auto* channel = std::get_if<PrinterChannel>(&opened);
    if (!channel) {
        printer.folder.reset();
        return opened;
    }
    if (!channel->regular_file) {
        close_channel(*channel, 0);
        printer.folder.reset();
        return std::string(NOT_A_FILE_REASON);
    }
    // An unset size differs from any number, so the first job indexes the whole file. If that read
    // fails, the job still goes ahead with a fresh index, and the size stays unset.
    if (printer.indexed_bytes != channel->job_start_bytes) {
        const auto stream = read_stream_from(printer, 0);
        printer.index = stream ? index_pages(*stream) : PageIndex {};
        printer.indexed_bytes = stream
            ? std::optional<std::int64_t>(static_cast<std::int64_t>(stream->size()))
            : std::nullopt;
    }
    return opened;
}

void finish_emulated_job(EmulatedPrinter& printer)
{
    // Reading starts at the last known page, which the job may have continued; starts must not be
    // empty. If that page begins at 9000 and 500 bytes follow, the index now covers 9500.
    const std::size_t tail_offset = printer.index.starts.back().offset;
    const auto tail = read_stream_from(printer, tail_offset);
    if (tail) {
        const auto pages
            = render_open_pages(*tail, printer.index, { printer.folder.get(), PRINTER_FOLDER });
        printer.indexed_bytes = static_cast<std::int64_t>(tail_offset + tail->size());
        report_page_files(pages);
    } else {
        std::fprintf(stderr, UNREADABLE_MESSAGE, emulated_printer_stream_path().c_str(),
            std::strerror(errno));
        // Forgetting the size makes the next job index the file from its start.
        printer.indexed_bytes.reset();
    }
    printer.folder.reset();
}

void abandon_emulated_job(EmulatedPrinter& printer)
{
    // The index is kept: if the file is back at its earlier size, the next job uses it as it is.
    printer.folder.reset();
}

} // namespace platform
