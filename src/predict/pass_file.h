#pragma once
// The PassFile: the prediction listing a run writes as it goes, in the working directory, named
// after the selected satellite. Lines end in CR LF, as every text file written on the PC; every
// write begins with the line end of the line before, so the last line has none.

#include <cstdio>
#include <string>
#include <string_view>

struct PassFile {
    std::string pass_file_name; // the latest run's file; the viewer reads it
    bool file_ok = false; // the current run's file was opened for writing
    std::FILE* stream = nullptr; // open while a run writes
};

// The one instance.
PassFile& pass_file();

// Names the file and creates it afresh (any file of that name, whatever its case, is emptied),
// then writes the heading and, on a new line, the underline. file_ok says whether it opened.
bool open_pass_file(const std::string& name);

// Writes a line end and the line; nothing while no file is open. Write errors go unnoticed.
void write_pass_line(std::string_view line);

// Closes the file if it is open; file_ok is cleared.
void close_pass_file();
