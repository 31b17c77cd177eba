/*
 * Carries a print job's bytes to a file, a device or the standard input of a spawned shell
 * command, and reports each failure as text. An open function yields either a PrinterChannel or a
 * reason; the caller passes that channel to write_channel, after a failure perhaps to
 * take_back_job, and finally to close_channel. Taking back has to come before closing because it
 * works on the open descriptor. Descriptors are non-blocking, so a stalled destination shows up as
 * a poll timeout instead of a hanging write. Commands that outlive their wait go into one
 * program-wide list, which the next command opened sweeps.
 */
#include "platform/printer/printer_output.h"

#include "platform/base/formatted_text.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

constexpr int FILE_MODE = 0644;
constexpr const char* SHELL = "/bin/sh";
constexpr int MS_PER_S = 1000;
// Without a process descriptor the end of a command is looked for this often.
constexpr long COMMAND_POLL_NS = 10'000'000;

constexpr const char* STALLED_REASON = "it took no byte for %d ms";
constexpr const char* STOPPED_READING_REASON = "it stopped reading";
constexpr const char* NOT_REGULAR_REASON = "not a file or a device";
constexpr const char* EXIT_STATUS_REASON = "ended with status %d";
constexpr const char* SIGNAL_REASON = "was ended by signal %d";
constexpr const char* STILL_RUNNING_REASON
    = "was still running %d ms after its job; left to finish";

// Commands left running after their job, collected once they end.
std::vector<pid_t>& unfinished_commands()
{
    static std::vector<pid_t> pids;
    return pids;
}

void collect_unfinished_commands()
{
    auto& pids = unfinished_commands();
    // waitpid gives 0 while the process runs, its pid once it has been collected and -1 when there
    // is no such child; the last two both mean the entry can go.
    std::erase_if(pids, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Holds back SIGPIPE and SIGXFSZ while it lives, and drops the ones raised meanwhile, so that a
// reader gone away or a file-size limit shows as EPIPE or EFBIG instead of ending the program.
class QuietWriteSignals {
public:
    QuietWriteSignals()
    {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGPIPE);
        sigaddset(&signals_, SIGXFSZ);
        // Both signals must be blocked before the first write, because an unblocked one would act
        // before write could return its error.
        pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    }

    ~QuietWriteSignals()
    {
        sigset_t pending;
        sigpending(&pending);
        for (const int signal : { SIGPIPE, SIGXFSZ }) {
            // A signal the caller had already blocked is left pending for the caller; only those
            // that restoring the mask would deliver are removed.
            if (sigismember(&pending, signal) == 1 && sigismember(&previous_, signal) == 0) {
                sigset_t one;
                sigemptyset(&one);
                sigaddset(&one, signal);
                const timespec no_wait {};
                // The zero timeout takes the pending signal without waiting for one. It has to
                // happen before the mask is restored, which would deliver the signal at once.
                sigtimedwait(&one, nullptr, &no_wait);
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

    QuietWriteSignals(const QuietWriteSignals&) = delete;
    QuietWriteSignals& operator=(const QuietWriteSignals&) = delete;

private:
    sigset_t signals_ {};
    sigset_t previous_ {};
};

// Waits up to wait_ms for the command to end; its wait status, or nothing while it still runs.
std::optional<int> wait_for_command(pid_t pid, int wait_ms)
{
    int status = 0;
    // Through syscall: this C library's header declares pidfd_open without C linkage.
    const auto pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        // A process descriptor becomes readable when its process ends, so poll can sleep until
        // then or until the time is up.
        pollfd ended { pidfd, POLLIN, 0 };
        while (::poll(&ended, 1, wait_ms) < 0 && errno == EINTR) { }
        ::close(pidfd);
        // After a timeout WNOHANG makes this return 0, and the command counts as still running.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        return std::nullopt;
    }
    // Fallback for a system without process descriptors. With wait_ms 25 the limit is 25,000,000
    // ns: the command is checked at 0, 10, 20 and 30 ms, and given up at 30, the first step past
    // the limit.
    const timespec step { 0, COMMAND_POLL_NS };
    for (long waited_ns = 0;; waited_ns += COMMAND_POLL_NS) {
        const pid_t result = ::waitpid(pid, &status, WNOHANG);
        if (result == pid)
            return status;
        if (result < 0 || waited_ns >= static_cast<long>(wait_ms) * (1'000'000'000L / MS_PER_S))
            return std::nullopt;
        ::nanosleep(&step, nullptr);
    }
}

} // namespace

std::variant<PrinterChannel, std::string> open_file_channel(
    int directory_fd, const std::string& path, LinkPolicy links, MissingFile missing)
{
    // O_NONBLOCK also keeps the open itself from waiting: a named pipe without a reader fails at
    // once. O_NOCTTY stops a terminal opened here from becoming the program's controlling
    // terminal.
    int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == LinkPolicy::REFUSE_LINKS)
        flags |= O_NOFOLLOW;
    if (missing == MissingFile::CREATE)
        flags |= O_CREAT;
    const int fd = ::openat(directory_fd, path.c_str(), flags, FILE_MODE);
    if (fd < 0)
        return std::string(std::strerror(errno));
    struct stat status { };
    if (::fstat(fd, &status) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return std::string(std::strerror(error));
    }
    // A named pipe or a terminal is a device of sorts; a directory never opens for writing.
    if (!S_ISREG(status.st_mode) && !S_ISCHR(status.st_mode) && !S_ISFIFO(status.st_mode)
        && !S_ISSOCK(status.st_mode)) {
        ::close(fd);
        return std::string(NOT_REGULAR_REASON);
    }
    PrinterChannel channel;
    channel.fd = fd;
    channel.regular_file = S_ISREG(status.st_mode);
    // Taken before the job writes anything, so take_back_job knows where to cut: a file of 1200
    // bytes that gains 300 from a failed job goes back to 1200.
    channel.job_start_bytes = static_cast<std::int64_t>(status.st_size);
    return channel;
}

std::variant<PrinterChannel, std::string> open_command_channel(const std::string& command)
{
    collect_unfinished_commands();
    int ends[2];
    // O_CLOEXEC keeps both original ends out of the command. If it inherited the write end, its
    // input would never end, even after close_channel.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::string(std::strerror(errno));
    // The parent closes its read end after the spawn; while it held one, a write after the
    // command's exit would not fail with EPIPE. Only the write end becomes non-blocking, so the
    // command reads normally.
    const int read_end = ends[0];
    const int write_end = ends[1];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, read_end, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Blocked and ignored signals survive an exec, so the command is given an empty mask and
    // default handling of these two.
    sigset_t no_signals;
    sigemptyset(&no_signals);
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGPIPE);
    sigaddset(&default_signals, SIGXFSZ);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setsigdefault(&attributes, &default_signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string shell_name = "sh";
    std::string option = "-c";
    std::string text = command;
    char* arguments[] = { shell_name.data(), option.data(), text.data(), nullptr };
    pid_t pid = -1;
    // posix_spawn returns the error number itself. It covers starting the shell only; a command
    // the shell cannot find shows up later as a nonzero exit status.
    const int error = posix_spawn(&pid, SHELL, &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(read_end);
    if (error != 0) {
        ::close(write_end);
        return std::string(std::strerror(error));
    }
    ::fcntl(write_end, F_SETFL, ::fcntl(write_end, F_GETFL) | O_NONBLOCK);
    PrinterChannel channel;
    channel.fd = write_end;
    channel.command_pid = pid;
    return channel;
}

std::optional<std::string> write_channel(
    const PrinterChannel& channel, std::string_view bytes, int stall_limit_ms)
{
    // Must live across every write in the loop, including the retries.
    const QuietWriteSignals quiet;
    while (!bytes.empty()) {
        const ssize_t written = ::write(channel.fd, bytes.data(), bytes.size());
        if (written > 0) {
            // A write may take only part: if 1000 of 4096 bytes go out, the next round offers the
            // remaining 3096.
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        // The stall limit starts anew each time the destination is full, so a slow one that keeps
        // taking bytes does not fail, however long the job lasts.
        if (written < 0 && errno == EAGAIN) {
            pollfd ready { channel.fd, POLLOUT, 0 };
            const int polled = ::poll(&ready, 1, stall_limit_ms);
            if (polled == 0)
                return formatted_text(STALLED_REASON, stall_limit_ms);
            if (polled < 0 && errno != EINTR)
                return std::string(std::strerror(errno));
            continue;
        }
        if (written < 0 && errno == EPIPE && channel.command_pid >= 0)
            return std::string(STOPPED_READING_REASON);
        // A write that takes nothing and reports no error becomes EIO; retrying it could loop for
        // ever.
        return std::string(std::strerror(written < 0 ? errno : EIO));
    }
    return std::nullopt;
}

std::optional<std::string> take_back_job(const PrinterChannel& channel)
{
    // Returns the same as a successful cut, so a caller that reports the outcome has to test
    // regular_file itself.
    if (!channel.regular_file)
        return std::nullopt;
    if (::ftruncate(channel.fd, static_cast<off_t>(channel.job_start_bytes)) != 0)
        return std::string(std::strerror(errno));
    return std::nullopt;
}

ChannelEnd close_channel(PrinterChannel& channel, int wait_ms)
{
    ChannelEnd end;
    // Closing comes before the wait because it is what ends the command's input. An interrupted
    // close is not an error, as Linux has released the descriptor by then.
    if (channel.fd >= 0 && ::close(channel.fd) != 0 && errno != EINTR)
        end.close_error = std::strerror(errno);
    channel.fd = -1;
    if (channel.command_pid < 0)
        return end;
    const auto status = wait_for_command(channel.command_pid, wait_ms);
    if (!status) {
        // Kept so that a later open_command_channel collects it; otherwise it would stay a zombie
        // after ending.
        unfinished_commands().push_back(channel.command_pid);
        end.command_failure = formatted_text(STILL_RUNNING_REASON, wait_ms);
    } else if (WIFEXITED(*status) && WEXITSTATUS(*status) != 0) {
        end.command_failure = formatted_text(EXIT_STATUS_REASON, WEXITSTATUS(*status));
    } else if (WIFSIGNALED(*status)) {
        end.command_failure = formatted_text(SIGNAL_REASON, WTERMSIG(*status));
    }
    // With fd and command_pid both at -1, closing the channel again does nothing.
    channel.command_pid = -1;
    return end;
}

} // namespace platform
