#pragma once
// The printer the program carries: the folder "printer" of the working directory, made on first
// use. Every byte sent is appended to printer/lpt1.prn, the raw stream as an ESC/P printer takes
// it, and after each job the pages of that stream that the job put something on are rendered as
// printer/page-NNNN.png (printed_pages.h) and named on standard error.
//
// The folder and the stream file are never reached through links: a link planted under either
// name makes the job fail instead of writing somewhere else.

#include "platform/file_descriptor.h"
#include "platform/printed_pages.h"
#include "platform/printer_output.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace platform {

inline constexpr const char* PRINTER_FOLDER = "printer";
inline constexpr const char* PRINTER_STREAM_FILE = "lpt1.prn";

struct EmulatedPrinter {
    FileDescriptor folder; // open while a job runs
    PageIndex index;
    // The size of lpt1.prn that index covers; when the file has changed otherwise (removed,
    // edited, first seen) it is read from its start again.
    std::optional<std::int64_t> indexed_bytes;
};

// "printer/lpt1.prn", for messages.
std::string emulated_printer_stream_path();

// Makes the folder if needed and opens lpt1.prn for a job; the reason when it cannot.
std::variant<PrinterChannel, std::string> start_emulated_job(EmulatedPrinter& printer);

// After a job was appended whole: renders and names the pages it touched.
void finish_emulated_job(EmulatedPrinter& printer);

// After a job failed and was taken back out: lets go of the folder.
void abandon_emulated_job(EmulatedPrinter& printer);

} // namespace platform
