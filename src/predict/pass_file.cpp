#include "predict/pass_file.h"

#include "platform/files.h"
#include "platform/text_mode.h"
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
    close_pass_file();
    file.pass_file_name = name;
    file.stream = platform::create_file(name);
    file.file_ok = file.stream != nullptr;
    if (file.file_ok) {
        write_text(file.stream, PASS_HEADING);
        write_pass_line(PASS_UNDERLINE);
    }
    return file.file_ok;
}

void write_pass_line(std::string_view line)
{
    std::FILE* stream = pass_file().stream;
    if (stream == nullptr)
        return;
    write_text(stream, LINE_END);
    write_text(stream, line);
}

void close_pass_file()
{
    PassFile& file = pass_file();
    if (file.stream != nullptr)
        std::fclose(file.stream);
    file.stream = nullptr;
    file.file_ok = false;
}
