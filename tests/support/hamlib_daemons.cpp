/*
 * Runs rotctld or rigctld as a child process for a test, and offers a TCP server that misbehaves
 * in a chosen way. A HamlibDaemon is ready when its constructor returns: it forks, execs, probes
 * the port until a connection succeeds, then waits for the log to show that probe closed. The log
 * file links the two processes from then on, and the position and frequency queries parse it
 * afresh on each call. StandInDaemon starts listening in its constructor and serves all its
 * clients from one thread, which reports to the caller through atomic counters and ends when an
 * atomic flag is set.
 */
#include "support/hamlib_daemons.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto DAEMON_START_BOUND = std::chrono::seconds(10);
constexpr int POLL_STEP_MS = 20;
constexpr int SLOW_ANSWER_MS = 1000;

sockaddr_in local_address(std::uint16_t port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool accepts_connections(std::uint16_t port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = local_address(port);
    const bool ok
        = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return ok;
}

// Waits for the socket to become readable, at most the milliseconds; true when it is.
bool readable(int socket, int ms)
{
    pollfd entry { socket, POLLIN, 0 };
    return ::poll(&entry, 1, ms) > 0;
}

} // namespace

// Binding to port 0 makes the kernel pick an unused port, and getsockname tells which. The socket
// is closed before returning so that a daemon can bind the port itself.
std::uint16_t free_local_port()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = local_address(0);
    socklen_t size = sizeof address;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), size) != 0
        || ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no free local port");
    ::close(probe);
    return ntohs(address.sin_port);
}

// The shell looks both programs up on the PATH; && makes the exit status 0 only when both are
// found.
bool hamlib_daemons_installed()
{
    return std::system("command -v rotctld >/dev/null 2>&1 && command -v rigctld >/dev/null 2>&1")
        == 0;
}

HamlibDaemon::HamlibDaemon(const std::string& program, std::uint16_t port,
    const std::filesystem::path& log_path, std::vector<std::string> extra_args)
    : port_(port)
    , log_path_(log_path)
{
    // The logging has to be verbose: the second wait below and both queries search the log for
    // text.
    std::vector<std::string> args { program, "-m", "1", "-T", "127.0.0.1", "-t",
        std::to_string(port), "-vvvv" };
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The file is appended to, not truncated, so daemons started on the same path share one
        // log and the queries return the earlier entries too.
        const int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        // The pointers lead into the strings of args, which must not change between here and the
        // exec.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    pid_ = pid;
    // One deadline covers both waits, so they take about ten seconds together, not each.
    const Clock::time_point deadline = Clock::now() + DAEMON_START_BOUND;
    while (!accepts_connections(port)) {
        int status = 0;
        // WNOHANG only looks: a child that has already ended, say with 127 after a failed exec,
        // stops the wait without using up the deadline.
        if (::waitpid(pid_, &status, WNOHANG) == pid_ || Clock::now() > deadline) {
            stop();
            throw std::runtime_error(program + " did not start on port " + std::to_string(port));
        }
        ::poll(nullptr, 0, POLL_STEP_MS);
    }
    // The daemon has taken the probe's connection; it is ready for the next one only once it
    // has closed it: rigctld 4.5 hands a connection that arrives while it closes the last one a
    // file descriptor it has just closed ("fdopen ... Bad file descriptor"), and drops it.
    while (log().find("Connection closed from") == std::string::npos) {
        if (Clock::now() > deadline) {
            // A constructor that throws gets no destructor call, so the child is ended here first.
            stop();
            throw std::runtime_error(program + " did not close its first connection");
        }
        ::poll(nullptr, 0, POLL_STEP_MS);
    }
}

HamlibDaemon::~HamlibDaemon()
{
    stop();
}

// Waits as well as signals, so the process is gone and leaves no zombie when this returns.
void HamlibDaemon::stop()
{
    // After the first stop pid_ is -1, so the destructor may follow an explicit stop(). The test
    // also keeps kill from getting 0 or a negative id, which would address a group of processes.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string HamlibDaemon::log() const
{
    std::ifstream in(log_path_, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::vector<std::pair<double, double>> HamlibDaemon::positions_given() const
{
    // "rot_set_position called az=-12.50 el=45.00" gives { -12.5, 45.0 }. Entries keep the log's
    // order, repeats included.
    static const std::regex SET_POSITION("rot_set_position called az=(-?[0-9.]+) el=(-?[0-9.]+)");
    // The match iterators point into this string, so it needs a name and must outlive the loop.
    const std::string text = log();
    std::vector<std::pair<double, double>> positions;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), SET_POSITION);
         it != std::sregex_iterator(); ++it)
        positions.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    return positions;
}

std::vector<std::int64_t> HamlibDaemon::frequencies_given() const
{
    // Only whole hertz are captured: "freq=145800000.0" gives 145800000.
    static const std::regex SET_FREQUENCY("rig_set_freq called vfo=[A-Za-z]+, freq=([0-9]+)");
    const std::string text = log();
    std::vector<std::int64_t> frequencies;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), SET_FREQUENCY);
         it != std::sregex_iterator(); ++it)
        frequencies.push_back(std::stoll((*it)[1]));
    return frequencies;
}

StandInDaemon::StandInDaemon(StandInBehaviour behaviour, std::uint16_t port)
    : behaviour_(behaviour)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = local_address(port);
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0
        || ::listen(listener_, 8) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(listener_);
        throw std::runtime_error("the stand-in daemon cannot listen");
    }
    // Read back from the socket, since a requested port of 0 has been replaced by a real one.
    port_ = ntohs(address.sin_port);
    // Started last, because serve() uses listener_ as soon as it runs.
    thread_ = std::thread([this] { serve(); });
}

StandInDaemon::~StandInDaemon()
{
    // The thread sees the flag at its next pass. It must be joined before the listener is closed,
    // as it still polls that descriptor until then.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

void StandInDaemon::serve()
{
    std::vector<int> clients;
    // The slow answers owed: the client and when its answer is due.
    std::vector<std::pair<int, Clock::time_point>> owed;
    // Waiting on the listener, up to POLL_STEP_MS, is the pause of each pass; clients are then
    // polled without waiting. An answer can therefore go out slightly later than it is due.
    while (!stopping_) {
        // erase returns the next entry, so the iterator advances by hand only past answers not yet
        // due. MSG_NOSIGNAL here and below makes a send to a client that has gone fail instead of
        // raising SIGPIPE in the test process.
        for (auto it = owed.begin(); it != owed.end();) {
            if (Clock::now() < it->second) {
                ++it;
                continue;
            }
            ::send(it->first, "RPRT 0\n", 7, MSG_NOSIGNAL);
            it = owed.erase(it);
        }
        if (readable(listener_, POLL_STEP_MS)) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // Counted before the behaviour is looked at, so connections closed at once count
                // too.
                ++connections_;
                if (behaviour_ == StandInBehaviour::CLOSING)
                    ::close(client);
                else
                    clients.push_back(client);
            }
        }
        for (const int client : clients) {
            if (!readable(client, 0))
                continue;
            char buffer[512];
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            // Newlines are counted, not reads: a command split over two reads counts once, and two
            // commands in one read count twice.
            for (ssize_t i = 0; i < got; ++i)
                if (buffer[i] == '\n')
                    ++lines_;
            if (got <= 0)
                continue;
            if (behaviour_ == StandInBehaviour::SLOW) {
                owed.emplace_back(client, Clock::now() + std::chrono::milliseconds(SLOW_ANSWER_MS));
            } else if (behaviour_ == StandInBehaviour::REPORTING) {
                ::send(client, "RPRT -11\n", 9, MSG_NOSIGNAL);
            } else if (behaviour_ == StandInBehaviour::GARBAGE) {
                // The size less one leaves out the terminating null.
                static const char GARBAGE[] = "\x01\x7f?? what\nmin_az=banana\ndone\n";
                ::send(client, GARBAGE, sizeof GARBAGE - 1, MSG_NOSIGNAL);
            }
        }
    }
    // Accepted clients that were kept are closed only here, so the descriptors in owed stay valid
    // throughout the loop.
    for (const int client : clients)
        ::close(client);
}
