#pragma once
// What the screen says when a print job ends, over its top band for a moment (band_message.h):
// that the printer stopped taking data, or which page files the emulated printer wrote, so that
// a user at the window sees what standard error says.

#include "platform/printer/printer_port.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view PRINTER_STOPPED_MESSAGE
    = "** Printer not taking data.  Printing stopped. **";
// The page files written (printf formats): the one page's path; the first page's path and the
// last page's name.
inline constexpr const char* PAGE_PRINTED_MESSAGE = "Printed %s";
inline constexpr const char* PAGES_PRINTED_MESSAGE = "Printed %s to %s";
// A page file that could not be written (printf format, its path); the reason is on standard
// error.
inline constexpr const char* PAGE_NOT_WRITTEN_MESSAGE = "** Could not write %s **";

struct JobReport {
    std::string text;
    int beeps = 0;
};

// What to show for the job's end: PRINTER_STOPPED_MESSAGE with two beeps for a failed job, the
// first page that could not be written with two beeps, else the pages written; nothing for a
// job delivered elsewhere than to the emulated printer.
std::optional<JobReport> job_report(const platform::PrintJobEnd& end);

// Shows job_report's message over the top band for BAND_MESSAGE_SHOWN_MS; a failed job is
// named on standard error as well.
void report_job_end(const platform::PrintJobEnd& end);
