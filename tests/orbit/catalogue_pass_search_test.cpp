// The pass search over a real catalogue, both models: every rise, maximum and set it gives is
// the one a reading of every second gives, for a hundred sets of every orbit class.
#include "orbit/element_file.h"
#include "orbit/pass_search.h"
#include "support/long_passes_found.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// 979 real sets of January 2018, of every class.
const std::string CATALOG = "/work/shared/data/catalog979_2018.tle";
constexpr std::size_t SETS_WANTED = 100;
// 2018-01-21T00:00:00Z, after every epoch of the catalogue, for three hours.
constexpr std::int64_t START_S = 1516492800;
constexpr std::int64_t SPAN_S = 3 * 3600;
// Below 6.4 revolutions a day (a period above 225 minutes) SGP4 takes its deep-space terms.
constexpr double DEEP_SPACE_REVS_PER_DAY = 6.4;
constexpr double GEOSYNCHRONOUS_REVS_PER_DAY = 1.1;

const GroundStation WALLOPS { .name = "Wallops Island",
    .latitude = 37.9402F,
    .longitude = -75.4664F,
    .elevation = 12.0F,
    .tz_setting = "TZ=xxx5" };

// Sets taken evenly through the catalogue within each class: 70 low orbits, 20 deep-space ones
// and 10 geosynchronous ones.
struct ClassShare {
    double from_revs_per_day;
    double below_revs_per_day;
    std::size_t count;
};
constexpr std::array<ClassShare, 3> SHARES { {
    { DEEP_SPACE_REVS_PER_DAY, 100.0, 70 },
    { GEOSYNCHRONOUS_REVS_PER_DAY, DEEP_SPACE_REVS_PER_DAY, 20 },
    { 0.0, GEOSYNCHRONOUS_REVS_PER_DAY, 10 },
} };

std::vector<ElementSet> sample_of_catalogue()
{
    std::ifstream in(CATALOG, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::vector<ElementSet> all;
    for (std::size_t r = 0; 3 * r + 2 < lines.size(); ++r)
        all.push_back(element_set_of_lines(lines[3 * r], lines[3 * r + 1], lines[3 * r + 2]));
    std::vector<ElementSet> sample;
    for (const ClassShare& share : SHARES) {
        std::vector<ElementSet> of_class;
        std::copy_if(
            all.begin(), all.end(), std::back_inserter(of_class), [&](const ElementSet& s) {
                return s.mean_motion >= share.from_revs_per_day
                    && s.mean_motion < share.below_revs_per_day;
            });
        const std::size_t stride = std::max<std::size_t>(1, of_class.size() / share.count);
        for (std::size_t i = 0, taken = 0; i < of_class.size() && taken < share.count;
             i += stride, ++taken)
            sample.push_back(of_class[i]);
    }
    return sample;
}

struct Scan {
    std::vector<Pass> passes;
    std::int64_t first_refusal_s = -1;
};

// The elevation read at every second of the span, with the search's own rule: a pass is the
// seconds above the horizon, its maximum the first of the highest.
Scan scan_every_second(const ElementSet& set, const OrbitTerms& terms, const StationTerms& station)
{
    Scan scan;
    bool in_view = false;
    PassPoint last;
    for (std::int64_t t = START_S; t <= START_S + SPAN_S; ++t) {
        const Propagation p = propagate_at(set, terms, station, t);
        if (p.status != PROPAGATION_DONE) {
            scan.first_refusal_s = t;
            return scan;
        }
        const PassPoint point { t, p.angles };
        if (p.angles.elevation > 0.0) {
            if (!in_view)
                scan.passes.push_back(Pass { point, point, point, t == START_S, false });
            if (point.angles.elevation > scan.passes.back().max.angles.elevation)
                scan.passes.back().max = point;
            in_view = true;
            last = point;
        } else if (in_view) {
            scan.passes.back().los = last;
            in_view = false;
        }
    }
    if (in_view) {
        scan.passes.back().los = last;
        scan.passes.back().to_end = true;
    }
    return scan;
}

TEST(CataloguePassSearch, EveryPassOfAHundredRealSetsIsTheOneEverySecondGives)
{
    const std::vector<ElementSet> sets = sample_of_catalogue();
    ASSERT_EQ(sets.size(), SETS_WANTED) << CATALOG;
    const auto geosynchronous = std::count_if(sets.begin(), sets.end(),
        [](const ElementSet& s) { return s.mean_motion < GEOSYNCHRONOUS_REVS_PER_DAY; });
    EXPECT_EQ(geosynchronous, 10) << "the sample holds every class";

    const StationTerms station = station_terms(WALLOPS);
    for (const OrbitModel model : { OrbitModel::KEPLER, OrbitModel::SGP4 }) {
        std::size_t passes_compared = 0;
        for (const ElementSet& set : sets) {
            SCOPED_TRACE(std::string(model == OrbitModel::SGP4 ? "sgp4 " : "kepler ") + set.name);
            const OrbitTerms terms = orbit_terms(set, model);
            const Scan scan = scan_every_second(set, terms, station);
            const PassSearch found
                = find_passes(set, terms, station, PassSpan { START_S, START_S + SPAN_S, 0.0 });
            if (scan.first_refusal_s >= 0) {
                EXPECT_EQ(found.status, PROPAGATION_REFUSED) << "the model refuses a second";
                continue;
            }
            ASSERT_EQ(found.status, PROPAGATION_DONE);
            for (const Pass& pass : found.passes) {
                const auto same = std::find_if(scan.passes.begin(), scan.passes.end(),
                    [&](const Pass& s) { return s.aos.time_s == pass.aos.time_s; });
                ASSERT_NE(same, scan.passes.end())
                    << "a pass from " << pass.aos.time_s - START_S << " s that is not there";
                EXPECT_EQ(pass.max.time_s, same->max.time_s);
                EXPECT_EQ(pass.los.time_s, same->los.time_s);
                EXPECT_EQ(pass.from_start, same->from_start);
                EXPECT_EQ(pass.to_end, same->to_end);
                ++passes_compared;
            }
            expect_long_passes_found(found.passes, scan.passes, START_S);
        }
        EXPECT_GE(passes_compared, 50U) << "enough passes to mean something";
    }
}

} // namespace
