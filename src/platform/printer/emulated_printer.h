#pragma once
// The printer the program carries: the folder "printer" of the working directory, made on first
// use. Every byte sent is appended to printer/lpt1.prn, the raw stream as an ESC/P printer takes
// it, and after each job the pages of that stream that the job put something on are rendered as
// printer/page-NNNN.png (printed_pages.h) and named on standard error.
//
// The folder and the stream file are never reached through links: a link planted under either
// name makes the job fail instead of writing somewhere else.
//
// Several instances may print into one folder: a job holds an advisory lock on lpt1.prn (flock)
// from before its first byte until its pages are rendered, so jobs never interleave and the
// pages are numbered along the one stream. While a job's bytes go in, printer/lpt1.job holds
// the stream's size when the job began (decimal, CR LF); it goes once the job's pages are
// written or the job is taken back. A job that finds the file on taking the lock follows one cut
// short (its process killed mid-way, its pages perhaps not all written: a live one would hold
// the lock), and cuts the stream back to that size first; the partial page files of killed
// renderings go too.

#include "platform/files/file_descriptor.h"
#include "platform/printer/printed_pages.h"
#include "platform/printer/printer_output.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

inline constexpr const char* PRINTER_FOLDER = "printer";
inline constexpr const char* PRINTER_STREAM_FILE = "lpt1.prn";
inline constexpr const char* PRINTER_JOB_MARK_FILE = "lpt1.job";

struct EmulatedPrinter {
    FileDescriptor folder; // open while a job runs
    FileDescriptor locked_stream; // lpt1.prn, holding the job's lock while a job runs
    std::int64_t job_start_bytes = 0; // the stream's size when the job in progress began
    PageIndex index;
    // The size of lpt1.prn that index covers; when the file has changed otherwise (removed,
    // edited, first seen) it is read from its start again.
    std::optional<std::int64_t> indexed_bytes;
};

// "printer/lpt1.prn", for messages.
std::string emulated_printer_stream_path();

// Makes the folder if needed, opens lpt1.prn for a job and takes the lock, waiting up to
// lock_wait_ms while another instance's job holds it; the reason when it cannot.
std::variant<PrinterChannel, std::string> start_emulated_job(
    EmulatedPrinter& printer, int lock_wait_ms);

// After a job was appended whole: renders and names the pages it touched, lets go of the lock
// and returns the pages.
std::vector<PageFile> finish_emulated_job(EmulatedPrinter& printer);

// After a job failed: lets go of the lock and the folder. The job mark stays when the job's
// bytes could not be taken back out, so that the next job cuts them off.
void abandon_emulated_job(EmulatedPrinter& printer);

} // namespace platform
