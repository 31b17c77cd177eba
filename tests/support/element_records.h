#pragma once
// Element file records for tests: a real set and records made from it.

#include <string>
#include <string_view>

// The space station's set of 20 January 2018 (gpredict's satellite data).
inline constexpr std::string_view ISS_LINE_1
    = "1 25544U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9992";
inline constexpr std::string_view ISS_LINE_2
    = "2 25544  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95614";

inline std::string record(std::string_view name, std::string_view line_1, std::string_view line_2,
    std::string_view frequency, std::string_view line_end = "\r\n")
{
    std::string r;
    for (const std::string_view line : { name, line_1, line_2, frequency }) {
        r += line;
        r += line_end;
    }
    return r;
}

inline std::string iss_record(std::string_view name = "ISS", std::string_view frequency = "145.80")
{
    return record(name, ISS_LINE_1, ISS_LINE_2, frequency);
}

// n copies of the space station's record named SAT-1 .. SAT-n.
inline std::string repeated_records(int n)
{
    std::string bytes;
    for (int i = 1; i <= n; ++i)
        bytes += iss_record("SAT-" + std::to_string(i));
    return bytes;
}
