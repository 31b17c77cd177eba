#pragma once
// hamlib's network daemons for tests: rotctld and rigctld (Debian's libhamlib-utils) started
// on a free local port with their dummy models and verbose logs, stopped by their process id;
// and a stand-in daemon of our own that misbehaves as a real one cannot on demand.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A local TCP port that nothing listens on now.
std::uint16_t free_local_port();

// True when rotctld and rigctld can be run.
bool hamlib_daemons_installed();

class HamlibDaemon {
public:
    // program is "rotctld" or "rigctld"; extra_args follow "-m 1 -T 127.0.0.1 -t PORT -vvvv". The
    // daemon's verbose log goes to log_path. Returns once the daemon accepts connections.
    HamlibDaemon(const std::string& program, std::uint16_t port,
        const std::filesystem::path& log_path, std::vector<std::string> extra_args = {});
    ~HamlibDaemon();
    HamlibDaemon(const HamlibDaemon&) = delete;
    HamlibDaemon& operator=(const HamlibDaemon&) = delete;

    std::uint16_t port() const { return port_; }
    bool running() const { return pid_ > 0; }
    // Ends the daemon by its process id and waits for it.
    void stop();
    // The positions the rotator daemon was given, "AZ EL" as its log shows them (two decimals).
    std::vector<std::pair<double, double>> positions_given() const;
    // The frequencies the radio daemon was given, hertz.
    std::vector<std::int64_t> frequencies_given() const;

private:
    std::string log() const;
    std::uint16_t port_;
    std::filesystem::path log_path_;
    int pid_ = -1;
};

// How the stand-in answers each command line.
enum class StandInBehaviour {
    SILENT, // reads and answers nothing
    SLOW, // answers "RPRT 0" a second later
    GARBAGE, // answers lines that are no hamlib answer
    CLOSING, // closes each connection at once
    REPORTING, // answers every command "RPRT -11", hamlib's "feature not available"
};

class StandInDaemon {
public:
    // Listens on the local port (0: a free one); throws when it cannot.
    explicit StandInDaemon(StandInBehaviour behaviour, std::uint16_t port = 0);
    ~StandInDaemon();
    StandInDaemon(const StandInDaemon&) = delete;
    StandInDaemon& operator=(const StandInDaemon&) = delete;

    std::uint16_t port() const { return port_; }
    int connections() const { return connections_; }
    int command_lines() const { return lines_; }

private:
    void serve();
    StandInBehaviour behaviour_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_ { false };
    std::atomic<int> connections_ { 0 };
    std::atomic<int> lines_ { 0 };
    std::thread thread_;
};
