#pragma once
// A headless tracking screen for the prediction tests: the world map window at 640x480 on a
// fresh shared state, the virtual clock at the fixture's instant, a key script, a temporary
// working directory for the listing, and the hand-made element sets, whose epochs lie just
// before that instant (2023, day 318.93).

#include "map/satellite_view.h"
#include "orbit/propagation.h"
#include "platform/input/clock.h"
#include "platform/input/key_script.h"
#include "platform/input/virtual_clock.h"
#include "platform/keyboard/headless_keys.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"
#include "support/hand_made_sets.h"
#include "support/png_image.h"
#include "support/temp_dir.h"
#include "support/tracking_screen_fixture.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <variant>

inline constexpr std::int64_t US_PER_S = 1'000'000;
inline constexpr const char* TEST_TZ_SETTING = "TZ=UTC0";

inline ElementSet low_orbit()
{
    return loaded_set(low_orbit_set());
}

inline ElementSet molniya()
{
    return loaded_set(molniya_set());
}

inline ElementSet geostationary()
{
    return loaded_set(geostationary_set());
}

// An element set the model refuses at every instant: no mean motion.
inline ElementSet refused_orbit()
{
    HandMadeSet set = low_orbit_set();
    set.name = "DAMAGED";
    set.mean_motion = 0.0;
    return loaded_set(set);
}

// The model's result for satellite elements at an instant, seen from the shared station.
inline Propagation model_at(const ElementSet& e, std::int64_t seconds)
{
    const GroundStation& station = state().station;
    return propagate(e, platform::gmtime(seconds), &station);
}

class PredictionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_tracking_screen(GraphicsMode::FULL);
        platform::set_virtual_now_us(FIXTURE_CLOCK_S * US_PER_S);
        platform::apply_tz_setting(TEST_TZ_SETTING);
        SharedState& s = state();
        s.time_base.now = FIXTURE_CLOCK_S;
        s.time_base.now_utc = platform::gmtime(FIXTURE_CLOCK_S);
        s.station.latitude = 42.25F;
        s.station.longitude = -83.75F;
        s.station.elevation = 270.0F;
    }

    // Satellites 1.. with these elements; satellite 1 selected and computed as a tracking
    // cycle leaves it.
    void load_satellites(std::initializer_list<ElementSet> sets)
    {
        SharedState& s = state();
        std::size_t i = 0;
        for (const ElementSet& e : sets)
            s.satellites.elements[++i] = e;
        s.satellites.count = static_cast<std::int16_t>(i);
        s.satellites.selected = 1;
        allocate_marker_buffers();
        compute_selected();
    }

    // The selected satellite plotted at the clock without drawing, as the tracking cycle
    // computes it.
    void compute_selected()
    {
        SatelliteTable& table = state().satellites;
        table.current = table.selected;
        load_current_elements(table.selected);
        plot_satellite(PlotDraw::NOTHING);
    }

    // Puts the station 30 degrees of latitude from the sub-satellite point of the satellite at
    // the fixture's instant (in view, for a geostationary one) or on the other side of the
    // Earth, and computes the selected satellite again.
    enum class Place { IN_VIEW, FAR_SIDE };
    void place_station(int satellite, Place place)
    {
        const Propagation at = model_at(
            state().satellites.elements[static_cast<std::size_t>(satellite)], FIXTURE_CLOCK_S);
        GroundStation& station = state().station;
        station.latitude = 30.0F;
        station.longitude = static_cast<float>(at.angles.longitude
            + (place == Place::IN_VIEW ? 0.0 : (at.angles.longitude > 0.0 ? -180.0 : 180.0)));
        compute_selected();
    }

    void start_keys(const std::string& script)
    {
        auto parsed = platform::parse_key_script(script);
        ASSERT_TRUE(std::holds_alternative<platform::KeyScript>(parsed)) << script;
        platform::start_headless_keys(std::get<platform::KeyScript>(std::move(parsed)));
    }

    // Milliseconds on the virtual clock since the fixture's instant.
    static std::int64_t elapsed_ms() { return platform::virtual_now_ms() - FIXTURE_CLOCK_S * 1000; }

    TempDir dir;
    ScopedWorkingDirectory cwd { dir.path() };
};
