#pragma once
// The PC's first printer port: the BIOS printer service that the screen dump sends its bytes
// through, and the DOS printer device "prn" that the listing is printed on. Both reach one
// destination (PrinterDestination), the emulated printer unless set otherwise.
//
// Bytes travel in jobs, as a spooler takes them: a job begins with its first byte and ends at
// printer_end_job (the dump calls it after its form feed) or prn_close. A job's bytes reach the
// destination in order and whole, or the job fails: then the failure is named on standard error,
// a job in a file is taken back out of it, and the port takes nothing more until the job ends.
// Nothing waits without limit (the destination's stall limit bounds every wait), so a caller
// that stops at the first refused byte never hangs.

#include "platform/printer/printed_pages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PrinterDestinationKind {
    EMULATED_PRINTER, // printer/lpt1.prn and its rendered pages (emulated_printer.h)
    FILE, // the bytes appended to a file or a device
    COMMAND, // each job piped to "sh -c" the command
};

// A destination that takes no byte for this long has stopped; a command gets as long again to
// end after its job.
inline constexpr int DEFAULT_PRINTER_STALL_LIMIT_MS = 10'000;

struct PrinterDestination {
    PrinterDestinationKind kind = PrinterDestinationKind::EMULATED_PRINTER;
    std::string target; // FILE: the path; COMMAND: the command
    int stall_limit_ms = DEFAULT_PRINTER_STALL_LIMIT_MS;
};

// What a --printer argument names: "|COMMAND" a command, any other text a path. Nothing for an
// empty text or a "|" without a command. A path under /dev/ must exist (the port never makes a
// file among the devices); any other path is made when missing.
std::optional<PrinterDestination> parse_printer_destination(std::string_view text);

// Sends the jobs from now on to destination; a job in progress is ended first.
void set_printer_destination(const PrinterDestination& destination);

// The BIOS status: false once the job in progress has failed, until it ends; true otherwise.
bool printer_ready();

// Sends one byte as part of the job in progress (beginning one if none is). False when the byte
// was not taken: the destination cannot be reached or has stopped taking bytes; then every
// further byte of the job is refused too, and a caller that stops there still ends the job
// (printer_end_job) so that the next one starts afresh.
bool printer_send(std::uint8_t byte);

// How a job ended.
struct PrintJobEnd {
    // False when the job failed: a byte refused, or the destination failing at its end (named on
    // standard error). True for a job delivered whole, and when there was no job.
    bool delivered = true;
    // The emulated printer's page files that the job put something on, in order.
    std::vector<PageFile> pages;
};

// Ends the job in progress: its last bytes are delivered, a command is waited for (within the
// stall limit) and its failure named, and the emulated printer renders the pages the job
// touched. Does nothing without a job. The program's end ends a job left open.
PrintJobEnd printer_end_job();

// Opens "prn" for writing as text, beginning a job (and ending one in progress). False when the
// destination cannot be reached, which is named on standard error; the device is then not open.
bool prn_open();

// Writes text to the open "prn" device in DOS text mode: each LF reaches the printer as CR LF.
// False when the device is not open or a byte was refused.
bool prn_write(std::string_view text);

// Closes "prn", ending its job. Does nothing when it is not open.
PrintJobEnd prn_close();

} // namespace platform
