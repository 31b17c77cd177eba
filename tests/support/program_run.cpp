/*
 * Runs a program to its end or its timeout, feeding its stdin and collecting stdout and stderr
 * through three pipes. The parent forks, the child sets itself up and execs, and one poll loop
 * then serves all the pipes while checking for the child's exit and the deadline. A descriptor of
 * -1 means closed throughout, and the loop uses that to tell which streams are still live.
 */
#include "support/program_run.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int EXEC_FAILED_STATUS = 127;
constexpr int SIGNAL_STATUS_BASE = 128;
constexpr int POLL_SLICE_MS = 100;

struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

Pipe make_pipe()
{
    int fds[2] = { -1, -1 };
    // Close-on-exec keeps the original pipe ends out of the new program; the copies dup2 makes on
    // 0, 1 and 2 lack the flag and survive.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        std::abort();
    return Pipe { fds[0], fds[1] };
}

void close_fd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Sets both the soft and the hard limit of a resource when one is asked for; false on failure.
bool set_limit(int resource, const std::optional<std::uint64_t>& bytes)
{
    if (!bytes)
        return true;
    const rlimit limit { static_cast<rlim_t>(*bytes), static_cast<rlim_t>(*bytes) };
    return ::setrlimit(resource, &limit) == 0;
}

// Runs in the child and never returns: any failed step it checks ends in status 127. The child
// leads its own process group, so a timeout can kill its descendants along with it.
[[noreturn]] void exec_child(
    const ProgramRequest& request, const Pipe& in, const Pipe& out, const Pipe& err)
{
    ::setpgid(0, 0);
    ::dup2(in.read_end, STDIN_FILENO);
    ::dup2(out.write_end, STDOUT_FILENO);
    ::dup2(err.write_end, STDERR_FILENO);
    // An entry without a value removes the variable; others not named are inherited.
    for (const auto& [name, value] : request.environment) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // This comes before the exec, so a relative binary path is resolved from the working
    // directory.
    if (::chdir(request.working_dir.c_str()) != 0)
        ::_exit(EXEC_FAILED_STATUS);
    if (!set_limit(RLIMIT_FSIZE, request.file_size_limit_bytes)
        || !set_limit(RLIMIT_AS, request.address_space_limit_bytes))
        ::_exit(EXEC_FAILED_STATUS);
    std::vector<char*> argv;
    // execv wants pointers to non-const characters, hence the copies of the strings.
    std::vector<std::string> args = request.args;
    std::string binary = request.binary;
    argv.push_back(binary.data());
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(EXEC_FAILED_STATUS);
}

// Appends what a pipe has; closes it at its end.
void drain(int& fd, std::string& into)
{
    char buffer[4096];
    // One read per call, made after poll has reported the pipe, so it does not wait for more. An
    // interrupted read leaves the pipe open for the next pass; any other error closes it like an
    // end of file.
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0)
        into.append(buffer, static_cast<std::size_t>(got));
    else if (got == 0 || errno != EINTR)
        close_fd(fd);
}

} // namespace

ProgramResult run_program(const ProgramRequest& request)
{
    Pipe in = make_pipe();
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    const pid_t pid = ::fork();
    if (pid == 0)
        exec_child(request, in, out, err);
    // The parent has to give up the child's ends: while it held a write end itself, the output
    // pipes would never reach end of file.
    close_fd(in.read_end);
    close_fd(out.write_end);
    close_fd(err.write_end);
    ::signal(SIGPIPE, SIG_IGN);

    ProgramResult result;
    std::size_t written = 0;
    // With nothing to send, closing at once lets the child read end of file instead of waiting.
    if (request.stdin_bytes.empty() && !request.hold_stdin_open)
        close_fd(in.write_end);
    // With hold_stdin_open the pipe stays open, unpolled, once its bytes are written.
    bool stdin_done = request.stdin_bytes.empty();
    const auto deadline = std::chrono::steady_clock::now() + request.timeout;
    int wait_status = 0;
    bool exited = false;
    while (true) {
        if (!exited)
            exited = ::waitpid(pid, &wait_status, WNOHANG) == pid;
        // Exit alone is not enough, as output may still be waiting in the pipes.
        if (exited && out.read_end < 0 && err.read_end < 0)
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            // The group is killed first, then the child by its own id in case it has not yet made
            // its group. Output read so far is kept.
            result.timed_out = true;
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            break;
        }
        // Built anew each pass, since streams drop out as they close; a finished stdin is left out
        // because it would be writable every time and keep poll from waiting.
        std::vector<pollfd> fds;
        if (out.read_end >= 0)
            fds.push_back({ out.read_end, POLLIN, 0 });
        if (err.read_end >= 0)
            fds.push_back({ err.read_end, POLLIN, 0 });
        if (in.write_end >= 0 && !stdin_done)
            fds.push_back({ in.write_end, POLLOUT, 0 });
        // The slice limits how long an exit or the deadline can go unnoticed on quiet pipes.
        const int ready = ::poll(fds.data(), fds.size(), POLL_SLICE_MS);
        // A child that has ended but left its output open to a process of its own: what it
        // wrote has been read once nothing more comes.
        if (ready == 0 && exited)
            break;
        for (const pollfd& p : fds) {
            if (ready <= 0 || p.revents == 0)
                continue;
            if (p.fd == out.read_end)
                drain(out.read_end, result.out);
            else if (p.fd == err.read_end)
                drain(err.read_end, result.err);
            else if (p.fd == in.write_end) {
                const ssize_t put = ::write(in.write_end, request.stdin_bytes.data() + written,
                    request.stdin_bytes.size() - written);
                if (put > 0)
                    written += static_cast<std::size_t>(put);
                // A child that closed its stdin makes the write fail, as SIGPIPE is ignored; that
                // ends the feeding but not the run.
                stdin_done = put < 0 || written == request.stdin_bytes.size();
                if (stdin_done && !request.hold_stdin_open)
                    close_fd(in.write_end);
            }
        }
    }
    close_fd(in.write_end);
    close_fd(out.read_end);
    close_fd(err.read_end);
    // After a timeout the killed child still has to be reaped, which also supplies the status.
    if (!exited)
        while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) { }
    // An exit with 3 gives 3; death by SIGKILL, signal 9, gives 128 + 9 = 137, as a shell reports
    // it.
    if (WIFEXITED(wait_status))
        result.status = WEXITSTATUS(wait_status);
    else if (WIFSIGNALED(wait_status))
        result.status = SIGNAL_STATUS_BASE + WTERMSIG(wait_status);
    return result;
}
