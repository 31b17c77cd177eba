/*
 * Turns the outcome of a TCP connect or exchange into the station's own failure kinds and their
 * short texts. The transport's verdict comes first; an answer that arrived whole is then searched
 * for a report code, and a nonzero code becomes a failure too.
 */
#include "station/device_link.h"

#include "station/hamlib_protocol.h"

namespace {

// An answer longer than this is no answer of a hamlib daemon to our commands.
constexpr std::size_t LONGEST_ANSWER_BYTES = 64 * 1024;

LinkFailure link_failure_of(platform::TcpFailure failure)
{
    switch (failure) {
    case platform::TcpFailure::NONE:
        return LinkFailure::NONE;
    case platform::TcpFailure::UNKNOWN_HOST:
        return LinkFailure::UNKNOWN_HOST;
    case platform::TcpFailure::REFUSED:
        return LinkFailure::REFUSED;
    case platform::TcpFailure::NO_ANSWER:
        return LinkFailure::NO_ANSWER;
    case platform::TcpFailure::CLOSED:
        return LinkFailure::CLOSED;
    case platform::TcpFailure::TOO_LONG:
        return LinkFailure::GARBAGE;
    }
    // Reached just for a value outside the enumerators. With no default label above, a compiler
    // can warn when a new TcpFailure is left unmapped.
    return LinkFailure::CLOSED;
}

} // namespace

const char* failure_text(LinkFailure failure)
{
    switch (failure) {
    case LinkFailure::NONE:
        return "ok";
    case LinkFailure::UNKNOWN_HOST:
        return "unknown host";
    case LinkFailure::REFUSED:
        return "refused";
    case LinkFailure::NO_ANSWER:
        return "no answer";
    case LinkFailure::CLOSED:
        return "closed";
    case LinkFailure::GARBAGE:
        return "bad answer";
    case LinkFailure::REPORTED:
        return "error";
    }
    return "error";
}

LinkFailure DeviceLink::connect(const DeviceAddress& address, std::chrono::milliseconds timeout)
{
    return link_failure_of(tcp_.connect(address.host, address.port, timeout));
}

Exchange DeviceLink::exchange(const std::string& command, std::chrono::milliseconds timeout)
{
    platform::TcpAnswer answer
        = tcp_.exchange(command, answer_is_complete, LONGEST_ANSWER_BYTES, timeout);
    Exchange result;
    result.failure = link_failure_of(answer.failure);
    result.answer = std::move(answer.bytes);
    // After a transport failure the bytes are kept in the result but not searched for a report, so
    // report stays 0.
    if (result.failure != LinkFailure::NONE)
        return result;
    // "RPRT -1" gives report -1 and REPORTED, while "RPRT 0" stays a success. An answer without
    // such a line, like a dump ended by "done", also passes as a success.
    if (const auto code = report_code(result.answer)) {
        result.report = *code;
        if (*code != 0)
            result.failure = LinkFailure::REPORTED;
    }
    return result;
}
