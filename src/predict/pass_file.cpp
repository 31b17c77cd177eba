/*
 * Writes a run's listing through one shared PassFile: open_pass_file starts it, write_pass_line
 * adds to it and close_pass_file finishes it. Between runs the rewrite is empty, and a line
 * written then is dropped.
 */
#include "predict/pass_file.h"

#include "platform/base/text_mode.h"
#include "predict/pass_listing.h"

namespace {

constexpr std::string_view LINE_END = "\n";

void write_text(std::FILE* stream, std::string_view text)
{
    const std::string bytes = platform::dos_text_bytes(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

} // namespace

PassFile& pass_file()
{
    static PassFile the_file;
    return the_file;
}

bool open_pass_file(const std::string& name)
{
    PassFile& file = pass_file();
    // A listing still open is finished under its own name before the record is reused.
    close_pass_file();
    file.pass_file_name = name;
    // In place when no new file can be made: the folder may take changes to its files only.
    file.rewrite = platform::start_rewrite(
        name, platform::LinkAtTarget::REPLACE, platform::WhenNoNewFile::WRITE_IN_PLACE);
    file.file_ok = file.rewrite.has_value();
    file.listing_failed = !file.file_ok;
    if (file.file_ok) {
        write_text(file.rewrite->stream(), PASS_HEADING);
        write_pass_line(PASS_UNDERLINE);
    }
    return file.file_ok;
}

void write_pass_line(std::string_view line)
{
    PassFile& file = pass_file();
    if (!file.rewrite)
        return;
    write_text(file.rewrite->stream(), LINE_END);
    write_text(file.rewrite->stream(), line);
}

bool close_pass_file()
{
    PassFile& file = pass_file();
    file.file_ok = false;
    // With nothing open, listing_failed keeps its value, so a failed open is still known after a
    // close.
    if (!file.rewrite)
        return true;
    // The result is taken before reset destroys the rewrite.
    const bool whole = file.rewrite->finish();
    file.rewrite.reset();
    file.listing_failed = !whole;
    return whole;
}
