#pragma once
// The PassFile: the prediction listing a run writes as it goes, in the working directory, named
// after the selected satellite. Lines end in CR LF, as every text file written on the PC; every
// write begins with the line end of the line before, so the last line has none. The listing is
// written aside and takes the old one's place only when the run has ended and it is whole.

#include "platform/files/files.h"

#include <optional>
#include <string>
#include <string_view>

struct PassFile {
    std::string pass_file_name; // the latest run's file; the viewer reads it
    bool file_ok = false; // the current run's file was opened for writing
    // The latest run's listing could not be made, or not whole: the viewer shows no listing,
    // since the one of that name (if any) is from before.
    bool listing_failed = false;
    std::optional<platform::FileRewrite> rewrite; // open while a run writes
};

// The one instance.
PassFile& pass_file();

// Names the file and starts it afresh (any file of that name, whatever its case, is replaced
// when the run's listing is whole; where the folder takes no new file, the existing one is
// written in place), then writes the heading and, on a new line, the underline. file_ok says
// whether it opened; when it did not, listing_failed is set.
bool open_pass_file(const std::string& name);

// Writes a line end and the line; nothing while no file is open. Write errors are found when
// the file is closed.
void write_pass_line(std::string_view line);

// Closes the file if it is open, putting the listing in place; file_ok is cleared. False when
// an open listing could not be written whole: then the old file of that name is as it was and
// listing_failed is set.
bool close_pass_file();
