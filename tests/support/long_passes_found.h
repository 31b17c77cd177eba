#pragma once
// A check shared by the pass-search tests: the search may leave out a pass of under a minute
// that falls between its readings, never a longer one.

#include "orbit/pass_search.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

inline constexpr std::int64_t SHORTEST_PASS_SURE_TO_BE_FOUND_S = 60;

// Every pass of the scan that lasts SHORTEST_PASS_SURE_TO_BE_FOUND_S or more has a found pass
// rising at the same second; times in messages are from start_s.
inline void expect_long_passes_found(
    const std::vector<Pass>& found, const std::vector<Pass>& scanned, std::int64_t start_s)
{
    for (const Pass& s : scanned) {
        if (s.los.time_s - s.aos.time_s < SHORTEST_PASS_SURE_TO_BE_FOUND_S)
            continue;
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
            [&](const Pass& p) { return p.aos.time_s == s.aos.time_s; }))
            << "missed the pass from " << s.aos.time_s - start_s << " s to "
            << s.los.time_s - start_s << " s";
    }
}
