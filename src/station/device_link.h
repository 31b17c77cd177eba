#pragma once
// One connection to a hamlib daemon (a platform::TcpLink), every step bounded in time: the
// connect, and each exchange of a command line for its answer. Used by one thread at a time.

#include "platform/network/tcp_link.h"
#include "state/program_options.h"

#include <chrono>
#include <cstdint>
#include <string>

// Why an exchange gave no good answer.
enum class LinkFailure : std::int8_t {
    NONE,
    UNKNOWN_HOST, // the host name gives no address
    REFUSED, // nothing listens there
    NO_ANSWER, // no complete answer within the time (hamlib answers unknown commands with nothing)
    CLOSED, // the daemon closed the connection, or it was reset
    GARBAGE, // an answer that is no answer to the command
    REPORTED, // an answer "RPRT -N"
};

// The short text of a failure, for the screen and the messages ("no answer", "refused"...).
const char* failure_text(LinkFailure failure);

struct Exchange {
    LinkFailure failure = LinkFailure::NONE;
    std::string answer; // what came back, as it came
    int report = 0; // N of "RPRT N" when the answer had one
};

class DeviceLink {
public:
    DeviceLink() = default;
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Connects within the time; closes a connection there was first.
    LinkFailure connect(const DeviceAddress& address, std::chrono::milliseconds timeout);
    bool is_connected() const { return tcp_.is_connected(); }
    // Sends the command line and reads its answer until it is complete (station/hamlib_protocol.h)
    // or the time is up. Any failure but REPORTED closes the connection, so that the next
    // answer read cannot be the late answer to this command.
    Exchange exchange(const std::string& command, std::chrono::milliseconds timeout);
    void close() { tcp_.close(); }

private:
    platform::TcpLink tcp_;
};
