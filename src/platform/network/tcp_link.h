#pragma once
// One TCP connection that asks and answers, every step bounded in time: the connect, and each
// exchange of a request for its answer. Used by one thread at a time.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Why a connect or an exchange gave no whole answer.
enum class TcpFailure : std::int8_t {
    NONE,
    UNKNOWN_HOST, // the host name gives no address
    REFUSED, // nothing listens there
    NO_ANSWER, // no whole answer within the time
    CLOSED, // the other end closed the connection, or it was reset
    TOO_LONG, // more bytes came than any whole answer has
};

struct TcpAnswer {
    TcpFailure failure = TcpFailure::NONE;
    std::string bytes; // what came back, as it came
};

class TcpLink {
public:
    TcpLink() = default;
    TcpLink(const TcpLink&) = delete;
    TcpLink& operator=(const TcpLink&) = delete;
    ~TcpLink();

    // Connects within the time; closes a connection there was first.
    TcpFailure connect(
        const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout);
    bool is_connected() const { return socket_ >= 0; }
    // Sends the request and reads until is_whole says the bytes read are a whole answer, the
    // time is up or more than longest_answer bytes came. Any failure closes the connection, so
    // that the next answer read cannot be the late answer to this request.
    TcpAnswer exchange(std::string_view request, bool (*is_whole)(std::string_view answer),
        std::size_t longest_answer, std::chrono::milliseconds timeout);
    void close();

private:
    int socket_ = -1;
};

} // namespace platform
