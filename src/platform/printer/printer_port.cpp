/*
 * Groups printed bytes into jobs and takes each job through opening, writing and closing its
 * destination. The byte-wise calls and the "prn" calls share one Port, so at most one job runs at
 * a time. printer_send opens the destination on a job's first byte and gathers bytes into chunks;
 * printer_end_job writes the remainder, closes the channel and resets the job. A job that fails
 * has its channel closed at once but stays marked as started until printer_end_job, and in between
 * further bytes are refused.
 */
#include "platform/printer/printer_port.h"

#include "platform/printer/emulated_printer.h"
#include "platform/printer/printer_output.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <variant>

namespace platform {

namespace {

constexpr char COMMAND_MARK = '|';
constexpr std::string_view DEVICE_FOLDER = "/dev/";
// Bytes gathered before they go out: a dump strip line and a bit.
constexpr std::size_t WRITE_CHUNK_BYTES = 4096;
constexpr char CR = '\r';
constexpr char LF = '\n';

constexpr const char* CANNOT_OPEN_MESSAGE = "tarvik: cannot print to %s: %s\n";
constexpr const char* STOPPED_MESSAGE = "tarvik: printing to %s stopped: %s\n";
constexpr const char* TAKEN_BACK_MESSAGE = "tarvik: the unfinished job was taken back out of %s\n";
constexpr const char* NOT_TAKEN_BACK_MESSAGE
    = "tarvik: the unfinished job could not be taken back out of %s: %s\n";
constexpr const char* CLOSE_FAILED_MESSAGE = "tarvik: printing to %s failed at the end: %s\n";
constexpr const char* COMMAND_FAILED_MESSAGE = "tarvik: the printer command \"%s\" %s\n";

struct Port {
    PrinterDestination destination;
    EmulatedPrinter emulated;
    // Stays true after a failure, which keeps printer_send from beginning a new job in the middle
    // of the old one.
    bool job_started = false;
    bool job_failed = false;
    PrinterChannel channel; // open while a job runs and has not failed
    std::string pending; // the job's bytes not yet written
    bool prn_is_open = false;
    bool end_registered = false;
};

Port& port()
{
    // Constructed before start_job registers its exit handler, so it is still alive when that
    // handler runs: exit undoes things in reverse order.
    static Port the_port;
    return the_port;
}

std::string destination_name(const PrinterDestination& destination)
{
    switch (destination.kind) {
    case PrinterDestinationKind::EMULATED_PRINTER:
        return emulated_printer_stream_path();
    case PrinterDestinationKind::FILE:
        return destination.target;
    case PrinterDestinationKind::COMMAND:
        return "the command \"" + destination.target + "\"";
    }
    return destination.target;
}

std::variant<PrinterChannel, std::string> open_destination(Port& p)
{
    const PrinterDestination& destination = p.destination;
    switch (destination.kind) {
    case PrinterDestinationKind::EMULATED_PRINTER:
        return start_emulated_job(p.emulated, destination.stall_limit_ms);
    case PrinterDestinationKind::FILE: {
        // The user names this path, links and all; only a device must be there already.
        const bool device = destination.target.starts_with(DEVICE_FOLDER);
        return open_file_channel(AT_FDCWD, destination.target, LinkPolicy::FOLLOW_LINKS,
            device ? MissingFile::REFUSE : MissingFile::CREATE);
    }
    case PrinterDestinationKind::COMMAND:
        return open_command_channel(destination.target);
    }
    return std::string("unknown destination");
}

// Closes the job's channel, naming how it ended; the emulated printer then prints the job when
// it was sent whole and delivered, and drops it otherwise.
PrintJobEnd close_job_channel(Port& p, bool sent_whole)
{
    // The stall limit serves a second time here, as the longest wait for a command to end.
    const ChannelEnd end = close_channel(p.channel, p.destination.stall_limit_ms);
    const std::string name = destination_name(p.destination);
    if (end.close_error)
        std::fprintf(stderr, CLOSE_FAILED_MESSAGE, name.c_str(), end.close_error->c_str());
    if (end.command_failure)
        std::fprintf(stderr, COMMAND_FAILED_MESSAGE, p.destination.target.c_str(),
            end.command_failure->c_str());
    PrintJobEnd job_end;
    // Sending every byte is not enough: a command that reads the whole job and then exits with
    // status 1 leaves it undelivered.
    job_end.delivered = sent_whole && !end.close_error && !end.command_failure;
    if (p.destination.kind != PrinterDestinationKind::EMULATED_PRINTER)
        return job_end;
    if (job_end.delivered)
        job_end.pages = finish_emulated_job(p.emulated);
    else
        abandon_emulated_job(p.emulated);
    return job_end;
}

void fail_job(Port& p, const std::string& reason)
{
    const std::string name = destination_name(p.destination);
    std::fprintf(stderr, STOPPED_MESSAGE, name.c_str(), reason.c_str());
    // Has to precede close_job_channel, which closes the descriptor the cut needs.
    if (p.channel.regular_file) {
        if (const auto error = take_back_job(p.channel))
            std::fprintf(stderr, NOT_TAKEN_BACK_MESSAGE, name.c_str(), error->c_str());
        else
            std::fprintf(stderr, TAKEN_BACK_MESSAGE, name.c_str());
    }
    // Passing false makes the emulated printer abandon the job even when the channel closes
    // without an error.
    close_job_channel(p, false);
    p.pending.clear();
    p.job_failed = true;
}

// Writes out the gathered bytes; false means fail_job has already closed the channel, so the
// caller must not close it again. Needs an open channel unless nothing is pending.
bool flush_pending(Port& p)
{
    if (p.pending.empty())
        return true;
    const auto error = write_channel(p.channel, p.pending, p.destination.stall_limit_ms);
    // Emptied on failure too, since part of it may have gone out and must not be sent again.
    p.pending.clear();
    if (error) {
        fail_job(p, *error);
        return false;
    }
    return true;
}

// Begins a job; false (named on standard error) when the destination cannot be reached.
bool start_job(Port& p)
{
    // Registered once, at the first job; the handler finds no job and does nothing when the last
    // one was ended properly.
    if (!p.end_registered) {
        std::atexit([] { printer_end_job(); });
        p.end_registered = true;
    }
    // Set before the destination is opened, so that a failed open sticks. Otherwise each further
    // byte would try again and repeat the message.
    p.job_started = true;
    p.job_failed = false;
    auto opened = open_destination(p);
    if (auto* error = std::get_if<std::string>(&opened)) {
        std::fprintf(
            stderr, CANNOT_OPEN_MESSAGE, destination_name(p.destination).c_str(), error->c_str());
        p.job_failed = true;
        return false;
    }
    p.channel = std::get<PrinterChannel>(opened);
    return true;
}

// Forgets the channel without closing it, so it may be called only after close_job_channel or when
// the open failed.
void reset_job(Port& p)
{
    p.job_started = false;
    p.job_failed = false;
    p.pending.clear();
    p.channel = PrinterChannel {};
}

} // namespace

std::optional<PrinterDestination> parse_printer_destination(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    PrinterDestination destination;
    if (text.front() == COMMAND_MARK) {
        const std::string_view command = text.substr(1);
        // "|cat" gives the target "cat", while "|" followed only by spaces or tabs gives nothing.
        // Leading blanks before a real command are kept.
        if (command.find_first_not_of(" \t") == std::string_view::npos)
            return std::nullopt;
        destination.kind = PrinterDestinationKind::COMMAND;
        destination.target = std::string(command);
        return destination;
    }
    destination.kind = PrinterDestinationKind::FILE;
    destination.target = std::string(text);
    return destination;
}

void set_printer_destination(const PrinterDestination& destination)
{
    Port& p = port();
    // Cleared first, so that a later prn_write is refused instead of starting a job at the new
    // destination.
    p.prn_is_open = false;
    // The old job must end while p.destination still describes where it went.
    printer_end_job();
    p.destination = destination;
    p.emulated = EmulatedPrinter {};
}

bool printer_ready()
{
    return !port().job_failed;
}

bool printer_send(std::uint8_t byte)
{
    Port& p = port();
    if (p.job_failed)
        return false;
    if (!p.job_started && !start_job(p))
        return false;
    p.pending.push_back(static_cast<char>(byte));
    // 4095 pending bytes are merely held; the next one triggers the write. True therefore means
    // accepted, and a failing destination may be noticed only many bytes later or when the job
    // ends.
    return p.pending.size() < WRITE_CHUNK_BYTES || flush_pending(p);
}

PrintJobEnd printer_end_job()
{
    Port& p = port();
    if (!p.job_started)
        return {};
    // The result for a job that failed earlier or fails in this last flush; only a completed close
    // replaces it.
    PrintJobEnd end { false, {} };
    if (!p.job_failed && flush_pending(p))
        end = close_job_channel(p, true);
    reset_job(p);
    return end;
}

bool prn_open()
{
    Port& p = port();
    // prn_close ends a job only when "prn" was open, so the second call catches one begun through
    // printer_send. If the first ended the job, the second does nothing.
    prn_close();
    printer_end_job();
    if (!start_job(p)) {
        // The device is not open after this, so no prn_close would clear the failure; without the
        // reset, printer_send would go on refusing bytes.
        reset_job(p);
        return false;
    }
    p.prn_is_open = true;
    return true;
}

bool prn_write(std::string_view text)
{
    if (!port().prn_is_open)
        return false;
    for (const char c : text) {
        // "A", LF, "B" is sent as A, CR, LF, B. The preceding character is not looked at, so text
        // that already holds CR LF is sent as CR CR LF.
        if (c == LF && !printer_send(static_cast<std::uint8_t>(CR)))
            return false;
        if (!printer_send(static_cast<std::uint8_t>(c)))
            return false;
    }
    return true;
}

PrintJobEnd prn_close()
{
    Port& p = port();
    // A job begun through printer_send is left running here.
    if (!p.prn_is_open)
        return {};
    p.prn_is_open = false;
    return printer_end_job();
}

} // namespace platform
