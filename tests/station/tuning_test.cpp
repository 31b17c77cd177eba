// The radio's frequency: the downlink as the element file writes it, corrected for the Doppler
// shift of the range rate, in whole hertz.

#include "orbit/propagation.h"
#include "station/station_control.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(Tuning, TheDownlinkIsCorrectedForTheRangeRateInWholeHertz)
{
    struct Case {
        const char* why;
        double downlink_mhz;
        double range_rate_km_s;
        std::int64_t expected_hz;
    };
    // 145.8 MHz x 7 / 299792.458 = 3404.36 Hz; 2255.5 MHz x 2.5 / 299792.458 = 18808.85 Hz.
    const std::array<Case, 4> cases { {
        { "approaching: the frequency heard is higher", 145.80, -7.0, 145803404 },
        { "receding: lower", 145.80, 7.0, 145796596 },
        { "at the culmination: the downlink itself", 145.80, 0.0, 145800000 },
        { "S band, as written with one decimal", 2255.5, 2.5, 2255481191 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(tuned_frequency_hz(c.downlink_mhz, c.range_rate_km_s), c.expected_hz);
    }
    EXPECT_NEAR(doppler_shift_hz(145.80, -7.0), 3404.36, 0.01);
}

TEST(Tuning, ASatelliteWithoutAFrequencyLeavesTheRadioAlone)
{
    EXPECT_FALSE(tuned_frequency_hz(0.0, 3.0).has_value());
    EXPECT_FALSE(tuned_frequency_hz(-1.0, 3.0).has_value());
}

} // namespace
