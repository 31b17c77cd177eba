/*
 * Reads the time in milliseconds, from the virtual clock when headless and otherwise from the
 * system clock plus the machine's offset, and rounds it down to whole seconds. The calendar
 * functions break such seconds down with the reentrant C calls, so results are returned by value.
 * Local results depend on the zone last applied.
 */
#include "platform/clock.h"

#include "platform/machine_state.h"
#include "platform/virtual_clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

constexpr std::int64_t MS_PER_S = 1000;
// asctime_r needs at least 26 bytes.
constexpr std::size_t CTIME_BUFFER_BYTES = 32;

// C++ division truncates toward zero, so an inexact negative quotient is lowered by one: -1500 ms
// gives -1 and then -2 s, while -2000 ms stays at -2. The divisor must be positive.
std::int64_t floor_div(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

} // namespace

std::int64_t real_now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t now_ms()
{
    if (machine_state().headless)
        return virtual_now_ms();
    return real_now_ms() + machine_state().clock_offset_ms;
}

std::int64_t time_now()
{
    return floor_div(now_ms(), MS_PER_S);
}

std::tm gmtime(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm result {};
    ::gmtime_r(&t, &result);
    return result;
}

std::tm localtime(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm result {};
    ::localtime_r(&t, &result);
    return result;
}

std::string ctime(std::int64_t seconds)
{
    const std::tm local = localtime(seconds);
    char buffer[CTIME_BUFFER_BYTES] = {};
    if (::asctime_r(&local, buffer) == nullptr)
        return {};
    return buffer;
}

void apply_tz_setting(std::string_view assignment)
{
    // The first '=' splits the text, so a value may itself contain one.
    const auto equals = assignment.find('=');
    if (equals == std::string_view::npos)
        return;
    const std::string name(assignment.substr(0, equals));
    const std::string value(assignment.substr(equals + 1));
    ::setenv(name.c_str(), value.c_str(), 1);
    ::tzset();
}

} // namespace platform
