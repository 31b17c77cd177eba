#include "orbit/element_file.h"
#include "orbit/pass_search.h"
#include "orbit/propagation.h"
#include "orbit/sidereal_time.h"
#include "platform/input/clock.h"
#include "support/file_bytes.h"
#include "support/sample_files.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The range rate comes from the model's velocity: for the default model the derivative of its
// own position, for SGP4 SGP4's own velocity. Checked against a central difference of the
// range a tenth of a second either side, at the top of a pass and at its horizon.

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;
// The default model counts the revolutions since launch in one double, so its position jitters
// by some 3e-8 km from one instant to the next; a difference over 1 ms would turn that into
// 1e-5 km/s. Over 0.2 s the jitter gives below 2e-7 km/s and the curvature below 2e-7 km/s.
constexpr double HALF_STEP_S = 0.1;
// 2018-01-21 00:00:00 GMT, a day after the sample's epochs.
constexpr std::int64_t SAMPLE_INSTANT_S = 1516492800;
constexpr std::int64_t SEARCH_SPAN_S = 2 * 86400;

struct ModelCase {
    const char* why;
    OrbitModel model;
    double tolerance_km_s;
};

struct SatelliteCase {
    const char* name;
};

TEST(RangeRate, IsTheRangesDerivativeAtTheTopOfAPassAndAtTheHorizon)
{
    // SGP4's velocity is its own theory's, not exactly the derivative of its position; the gap
    // reaches some 2e-3 km/s for a Molniya orbit.
    const std::array models {
        ModelCase { "default model", OrbitModel::KEPLER, 1e-6 },
        ModelCase { "SGP4", OrbitModel::SGP4, 5e-3 },
    };
    const std::array satellites { SatelliteCase { "ISS" }, SatelliteCase { "MOLN1-91" },
        SatelliteCase { "NOAA 19" } };
    const auto sets = parse_element_file(file_bytes(SAMPLE_DATA_DIR + "tarv.dat"));
    GroundStation wallops;
    wallops.latitude = 37.9462F;
    wallops.longitude = -75.4614F;
    wallops.elevation = 12.0F;
    const StationTerms station = station_terms(wallops);
    int checked = 0;
    for (const ModelCase& m : models) {
        for (const SatelliteCase& c : satellites) {
            SCOPED_TRACE(std::string(m.why) + ", " + c.name);
            const ElementSet* found = nullptr;
            for (const ElementSet& e : sets)
                if (e.name == c.name)
                    found = &e;
            ASSERT_NE(found, nullptr);
            const ElementSet& elements = *found;
            const OrbitTerms terms = orbit_terms(elements, m.model);
            const PassSearch search = find_passes(elements, terms, station,
                { SAMPLE_INSTANT_S, SAMPLE_INSTANT_S + SEARCH_SPAN_S, 0.0 });
            ASSERT_EQ(search.status, PROPAGATION_DONE);
            ASSERT_FALSE(search.passes.empty());
            const Pass& pass = search.passes.front();
            for (const std::int64_t t : { pass.max.time_s, pass.aos.time_s }) {
                const double days
                    = days_since_year_start(epoch_calendar_year(elements), platform::gmtime(t));
                const Propagation now = propagate_at_days(elements, terms, days, &station);
                const Propagation at_whole_second
                    = propagate(elements, terms, platform::gmtime(t), &station);
                const double days_before = days - HALF_STEP_S / SECONDS_PER_DAY;
                const double days_after = days + HALF_STEP_S / SECONDS_PER_DAY;
                const Propagation before
                    = propagate_at_days(elements, terms, days_before, &station);
                const Propagation after = propagate_at_days(elements, terms, days_after, &station);
                ASSERT_EQ(now.status, PROPAGATION_DONE);
                // The fractional entry at a whole second is the whole second's propagation.
                EXPECT_EQ(now.angles.range, at_whole_second.angles.range);
                EXPECT_EQ(now.angles.range_rate, at_whole_second.angles.range_rate);
                const double difference_km_s = (after.angles.range - before.angles.range)
                    / ((days_after - days_before) * SECONDS_PER_DAY);
                EXPECT_NEAR(now.angles.range_rate, difference_km_s, m.tolerance_km_s);
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 12);
}

} // namespace
