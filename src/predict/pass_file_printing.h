#pragma once
// The listing on the printer (F6 in the viewer), through the DOS printer device "prn".

// The last printer attempt's number: attempts 0 to PRINT_RETRIES, one second apart.
inline constexpr int PRINT_RETRIES = 10;
inline constexpr unsigned PRINT_RETRY_PAUSE_MS = 1000;

// Written into the viewer's window for each attempt that cannot open the printer (printf
// format, the attempt's number), with two beeps.
inline constexpr const char* PRINTER_UNREACHABLE
    = "\n** %3d Can't access printer.  Please Check **";
inline constexpr const char* PRINTING_NOTE = "**  Standby, Printing File **";
// What the printout begins with (printf format, the file name).
inline constexpr const char* PRINTOUT_HEADER = "\nFile: %20s\n\n\n";

// Sends the viewed file to the printer: the header, then the file's text exactly as stored,
// every line end reaching the printer as CR LF, with no form feed; then the view is back at
// the file's top, and the job's end is shown for a moment over the top band (report_job_end:
// the printer stopped, or the emulated printer's page files). When the printer cannot be opened
// after the last attempt, the messages stay in the window and the viewer goes on with its keys
// (lines shown afterwards come in red).
void print_pass_file();
