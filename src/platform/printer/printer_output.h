#pragma once
// The channels a print job travels by: appended to a file or a device, or piped to a command.
//
// Nothing here waits without limit: a device or a pipe that takes no byte for the stall limit
// counts as stopped, and a command is waited for at most that long after its job. A write never
// ends the program by a signal: a pipe whose command has stopped reading, or a file past the
// process's size limit, shows as a failed write. Failures come back as the reason, in words.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <variant>

namespace platform {

struct PrinterChannel {
    int fd = -1;
    pid_t command_pid = -1; // the command reading the pipe, or -1
    bool regular_file = false; // a failed job can be taken back out of it
    std::int64_t job_start_bytes = 0; // the regular file's size when the job began
};

enum class LinkPolicy { FOLLOW_LINKS, REFUSE_LINKS };
enum class MissingFile { CREATE, REFUSE };

// Opens path (relative to directory_fd, which may be AT_FDCWD) to append a job.
std::variant<PrinterChannel, std::string> open_file_channel(
    int directory_fd, const std::string& path, LinkPolicy links, MissingFile missing);

// Starts "sh -c command" reading the channel on its standard input; its standard output goes to
// the program's standard error, so nothing it says mixes into the program's own output.
std::variant<PrinterChannel, std::string> open_command_channel(const std::string& command);

// Writes all the bytes; the reason when the destination fails or takes no byte for
// stall_limit_ms.
std::optional<std::string> write_channel(
    const PrinterChannel& channel, std::string_view bytes, int stall_limit_ms);

// Cuts a regular file back to its size when the job began; the reason when that fails.
std::optional<std::string> take_back_job(const PrinterChannel& channel);

struct ChannelEnd {
    std::optional<std::string> close_error;
    // For a command: how it ended when not with status 0 ("ended with status 3").
    std::optional<std::string> command_failure;
};

// Closes the channel; a command is then waited for up to wait_ms. A command still running
// after that is left to finish on its own, and collected later.
ChannelEnd close_channel(PrinterChannel& channel, int wait_ms);

} // namespace platform
