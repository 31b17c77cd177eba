#pragma once
// The printed pages of a printer stream as PNG files, page-0001.png, page-0002.png, ... counting
// the stream's pages from 1; a page the stream has not finished yet is rendered as far as it
// goes. Page files replace any file of their name whole (written beside it, then renamed over
// it), never writing through a link planted under that name.

#include "platform/printer/escp_interpreter.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the pages of a stream begin, as far as it has been read.
struct PageIndex {
    // In order, offsets into the whole stream. The last is the page still in the printer; it has
    // no byte yet when the stream ends with its page's end (a form feed, say).
    std::vector<PageStart> starts { PageStart {} };
};

// A folder that page files go to: an open directory and its name for messages.
struct PageFolder {
    int directory_fd = -1;
    std::string name;
};

struct PageFile {
    int page_number = 0;
    std::string path; // the folder's name / page-NNNN.png
    std::optional<std::string> error; // why it could not be written
};

// "page-0003.png".
std::string page_file_name(int page_number);

// The index of a whole stream, found without drawing.
PageIndex index_pages(std::string_view stream);

// Renders the last page of index and every page after it that holds a byte, into folder, and
// adds the pages that begin to index. tail holds the stream from the last page's start to its
// end.
std::vector<PageFile> render_open_pages(
    std::string_view tail, PageIndex& index, const PageFolder& folder);

// Removes from the folder the partial page files whose writer was killed before it could rename
// them into place (its process no longer runs); those of a running process stay.
void remove_dead_partial_pages(int directory_fd);

// Names each page file written on standard error ("tarvik: printed printer/page-0003.png"),
// and each one that could not be.
void report_page_files(const std::vector<PageFile>& pages);

struct PrintFileRendering {
    std::vector<PageFile> pages;
    std::optional<std::string> error; // the stream or the folder could not be used
};

// Renders every page of a saved printer stream into output_directory (made when missing), names
// them on standard error and returns them; a failure is named there too.
PrintFileRendering render_print_file(
    const std::filesystem::path& stream_path, const std::filesystem::path& output_directory);

} // namespace platform
