/*
 * Keeps one non-blocking TCP socket and puts a deadline on the waits for connecting, sending and
 * receiving. connect tries the addresses of a host in turn until one gives a socket; exchange then
 * sends a request and gathers bytes until the caller's is_whole accepts them. Both wait through
 * wait_for, which polls for the time left. A failed exchange closes the socket, so connect must be
 * called again before the next one.
 */
#include "platform/network/tcp_link.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t READ_BYTES = 4096;

int remaining_ms(Clock::time_point deadline)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Held at 0 because poll takes a negative timeout as "wait without limit".
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Waits until the socket is ready for the events or the deadline passes; true when ready.
bool wait_for(int socket, short events, Clock::time_point deadline)
{
    // The time left is worked out again on each turn, so signals that interrupt poll do not
    // lengthen the wait.
    for (;;) {
        pollfd entry { socket, events, 0 };
        const int ready = ::poll(&entry, 1, remaining_ms(deadline));
        // An error or a hang-up also counts as ready; the socket call that follows is what reports
        // it.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

TcpFailure failure_of_errno(int error)
{
    return error == ECONNREFUSED ? TcpFailure::REFUSED : TcpFailure::CLOSED;
}

// Starts a connection to the address within the deadline; the socket, or -1 with the failure.
int connect_one(const addrinfo& to, Clock::time_point deadline, TcpFailure& failure)
{
    const int socket
        = ::socket(to.ai_family, to.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, to.ai_protocol);
    if (socket < 0) {
        failure = TcpFailure::CLOSED;
        return -1;
    }
    if (::connect(socket, to.ai_addr, to.ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            failure = failure_of_errno(errno);
            ::close(socket);
            return -1;
        }
        if (!wait_for(socket, POLLOUT, deadline)) {
            failure = TcpFailure::NO_ANSWER;
            ::close(socket);
            return -1;
        }
        // A writable socket means just that the attempt is over; SO_ERROR tells whether it
        // succeeded.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            failure = failure_of_errno(error);
            ::close(socket);
            return -1;
        }
    }
    // Each command is one short line that waits for its answer: send it at once.
    int one = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return socket;
}

} // namespace

TcpLink::~TcpLink()
{
    close();
}

void TcpLink::close()
{
    if (socket_ >= 0)
        ::close(socket_);
    // Marks the link as closed, so that a second close, such as the destructor's, cannot close a
    // descriptor number reused elsewhere.
    socket_ = -1;
}

TcpFailure TcpLink::connect(
    const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout)
{
    close();
    // One deadline for all the addresses: with a timeout of 2 s, a first address that takes 1.5 s
    // leaves at most 0.5 s for the rest.
    const Clock::time_point deadline = Clock::now() + timeout;
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
        return TcpFailure::UNKNOWN_HOST;
    // Each failed attempt overwrites this, so the caller learns why the last address failed.
    TcpFailure failure = TcpFailure::REFUSED;
    for (const addrinfo* to = found; to != nullptr && socket_ < 0; to = to->ai_next)
        socket_ = connect_one(*to, deadline, failure);
    ::freeaddrinfo(found);
    return socket_ >= 0 ? TcpFailure::NONE : failure;
}

TcpAnswer TcpLink::exchange(std::string_view request, bool (*is_whole)(std::string_view answer),
    std::size_t longest_answer, std::chrono::milliseconds timeout)
{
    TcpAnswer result;
    const auto fail = [&](TcpFailure failure) {
        result.failure = failure;
        close();
        return result;
    };
    if (socket_ < 0)
        return fail(TcpFailure::CLOSED);
    const Clock::time_point deadline = Clock::now() + timeout;
    for (std::size_t sent = 0; sent < request.size();) {
        if (!wait_for(socket_, POLLOUT, deadline))
            return fail(TcpFailure::NO_ANSWER);
        // send may take just a part: of 100 bytes it may accept 60, and the next turn offers the
        // other 40. MSG_NOSIGNAL turns a closed connection into an error here instead of a SIGPIPE
        // that would end the process.
        const ssize_t written
            = ::send(socket_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return fail(TcpFailure::CLOSED);
        if (written > 0)
            sent += static_cast<std::size_t>(written);
    }
    std::array<char, READ_BYTES> buffer {};
    // is_whole sees all the bytes so far, first an empty string, which it must refuse or nothing
    // is read.
    while (!is_whole(result.bytes)) {
        if (!wait_for(socket_, POLLIN, deadline))
            return fail(TcpFailure::NO_ANSWER);
        const ssize_t got = ::recv(socket_, buffer.data(), buffer.size(), 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return fail(TcpFailure::CLOSED);
        if (got > 0)
            result.bytes.append(buffer.data(), static_cast<std::size_t>(got));
        // Tested before is_whole sees the new bytes, so an answer over the limit fails even if it
        // is whole.
        if (result.bytes.size() > longest_answer)
            return fail(TcpFailure::TOO_LONG);
    }
    return result;
}

} // namespace platform
