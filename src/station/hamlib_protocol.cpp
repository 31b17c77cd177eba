/*
 * Builds the command lines for the daemons, reads their answers, and splits and joins HOST:PORT
 * texts. The answer readers share one line walker: answer_is_complete tells the link when to stop
 * reading, report_code finds the status, and parse_dump_state takes the travel from the gathered
 * text. A parser that cannot use its input gives an empty optional, not a partly filled value.
 * Nothing is kept between calls.
 */
#include "station/hamlib_protocol.h"

#include "platform/base/plain_text.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr long LOWEST_PORT = 1;
constexpr long HIGHEST_PORT = 65535;
constexpr std::string_view REPORT_PREFIX = "RPRT ";
constexpr std::string_view DUMP_STATE_END = "done";
// Wider than any rotator's travel, narrow enough that the arithmetic on it stays exact.
constexpr double FARTHEST_AZIMUTH_DEG = 720.0;
constexpr double LOWEST_TRAVEL_ELEVATION_DEG = -90.0;
constexpr double HIGHEST_TRAVEL_ELEVATION_DEG = 180.0;

// Calls line(text) for each line of the answer, without its "\n" (and "\r").
template <typename Line> void for_each_line(std::string_view answer, Line line)
{
    while (!answer.empty()) {
        const std::size_t end = answer.find('\n');
        std::string_view text = answer.substr(0, end);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        line(text);
        // Text after the last "\n" is still passed on as a line, which is why answer_is_complete
        // cuts it off first. A final "\n" adds no empty line, and an empty answer makes no call.
        if (end == std::string_view::npos)
            break;
        answer.remove_prefix(end + 1);
    }
}

} // namespace

std::optional<DeviceAddress> parse_device_address(std::string_view text, std::uint16_t default_port)
{
    std::string_view host = text;
    std::optional<std::string_view> port_text;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        // For "[::1]:4533" the bracket closes at index 4, so the three characters from index 1
        // give "::1" and the rest is ":4533".
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(':'))
                return std::nullopt;
            port_text = rest.substr(1);
        }
    } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        // A bare IPv6 address has several colons and no port.
        if (text.find(':') == colon) {
            // Reached with exactly one colon. An address such as "::1" skips this and stays whole
            // as the host, with the default port.
            host = text.substr(0, colon);
            port_text = text.substr(colon + 1);
        }
    }
    // Catches ":4533" and "[]", where the splitting above leaves no host.
    if (host.empty())
        return std::nullopt;
    DeviceAddress address { std::string(host), default_port };
    if (port_text) {
        // Read as a long so that the range check sees the real number: 70000 is refused here, but
        // cast straight to 16 bits it would become 4464.
        const auto port = platform::parse_number<long>(*port_text);
        if (!port || *port < LOWEST_PORT || *port > HIGHEST_PORT)
            return std::nullopt;
        address.port = static_cast<std::uint16_t>(*port);
    }
    return address;
}

std::string device_address_text(const DeviceAddress& address)
{
    // A host with colons needs its brackets back, or parse_device_address would take the port for
    // part of the address.
    const bool bracketed = address.host.find(':') != std::string::npos;
    return (bracketed ? "[" + address.host + "]" : address.host) + ":"
        + std::to_string(address.port);
}

std::string position_command(double azimuth_deg, double elevation_deg)
{
    std::array<char, 64> text {};
    std::snprintf(text.data(), text.size(), "P %.2f %.2f\n", azimuth_deg, elevation_deg);
    return text.data();
}

std::string frequency_command(std::int64_t frequency_hz)
{
    return "F " + std::to_string(frequency_hz) + "\n";
}

bool answer_is_complete(std::string_view answer)
{
    bool complete = false;
    // Only whole lines count: a last line still arriving may be "RPRT -1" cut short.
    const std::size_t end = answer.rfind('\n');
    if (end == std::string_view::npos)
        return false;
    for_each_line(answer.substr(0, end + 1), [&](std::string_view line) {
        // The report line matches by its prefix alone, so one with an unreadable number still ends
        // the wait; report_code then finds no code in it. "done" must be the whole line.
        if (line.starts_with(REPORT_PREFIX) || line == DUMP_STATE_END)
            complete = true;
    });
    return complete;
}

std::optional<int> report_code(std::string_view answer)
{
    std::optional<int> code;
    for_each_line(answer, [&](std::string_view line) {
        // The first readable code wins. A report line whose number cannot be used leaves code
        // empty, so a later one may still supply it.
        if (code || !line.starts_with(REPORT_PREFIX))
            return;
        const auto value = platform::parse_number<long>(line.substr(REPORT_PREFIX.size()));
        if (value && *value > -1000 && *value < 1000)
            code = static_cast<int>(*value);
    });
    return code;
}

std::optional<RotatorRange> parse_dump_state(std::string_view answer)
{
    struct Limit {
        std::string_view key;
        std::optional<double> value;
        int times = 0;
    };
    std::array<Limit, 4> limits { { { "min_az=", {}, 0 }, { "max_az=", {}, 0 },
        { "min_el=", {}, 0 }, { "max_el=", {}, 0 } } };
    for_each_line(answer, [&](std::string_view line) {
        for (Limit& limit : limits) {
            if (line.starts_with(limit.key)) {
                // A repeated key overwrites the value, but the count remembers it and the check
                // below then refuses the whole answer.
                limit.value = platform::parse_number<double>(line.substr(limit.key.size()));
                ++limit.times;
            }
        }
    });
    // A limit missing, given twice or not a number is no limit to trust.
    for (const Limit& limit : limits)
        if (limit.times != 1 || !limit.value || !std::isfinite(*limit.value))
            return std::nullopt;
    // The order of the limits array must match the order of RotatorRange's members, since both are
    // filled by position.
    const RotatorRange range { *limits[0].value, *limits[1].value, *limits[2].value,
        *limits[3].value };
    // Equal limits are refused too. The strict order matters to pointing.cpp, whose std::clamp
    // calls need the low limit not above the high one.
    if (!(range.min_azimuth_deg < range.max_azimuth_deg)
        || range.min_azimuth_deg < -FARTHEST_AZIMUTH_DEG
        || range.max_azimuth_deg > FARTHEST_AZIMUTH_DEG)
        return std::nullopt;
    if (!(range.min_elevation_deg < range.max_elevation_deg)
        || range.min_elevation_deg < LOWEST_TRAVEL_ELEVATION_DEG
        || range.max_elevation_deg > HIGHEST_TRAVEL_ELEVATION_DEG)
        return std::nullopt;
    return range;
}
