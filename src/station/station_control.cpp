#include "station/station_control.h"

#include "orbit/propagation.h"
#include "platform/base/calendar.h"
#include "platform/base/units.h"
#include "platform/machine/machine.h"
#include "state/current_satellite.h"
#include "state/shared_state.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using platform::HZ_PER_MHZ;
// The pass ahead is looked at in steps of this many seconds, for at most this long: enough to
// see where a low pass turns, and a bound for a satellite that never sets.
constexpr std::int64_t PASS_STEP_S = 10;
constexpr std::int64_t LONGEST_PASS_S = 12 * 60 * 60;
constexpr int MHZ_TEXT_DECIMALS = 5; // "145.80312": tens of hertz
constexpr int NO_SATELLITE = 0;

struct Control {
    StationOptions options;
    std::unique_ptr<DeviceChannel> rotator;
    std::unique_ptr<DeviceChannel> rig;
    int followed = NO_SATELLITE;
    bool was_scanning = false;
    // The pass the rotator follows: its satellite and number, and whether it was above.
    int pass_satellite = NO_SATELLITE;
    bool was_above = false;
    std::uint64_t pass = 0;
    std::shared_ptr<const std::vector<SkyDirection>> pass_track;
};

std::unique_ptr<Control>& control()
{
    static std::unique_ptr<Control> the_control;
    return the_control;
}

void report_on_standard_error(const std::string& line)
{
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// A headless run's clock stands still while the devices act on what a cycle posted (within a
// bound), so that its runs are repeatable; a window's cycle never waits for them.
constexpr std::chrono::milliseconds HEADLESS_SETTLING_BOUND { 1500 };

void post_to_both(const StationTarget& target)
{
    Control& c = *control();
    for (DeviceChannel* channel : { c.rotator.get(), c.rig.get() })
        if (channel != nullptr)
            channel->post(target);
    if (!platform::is_headless())
        return;
    for (DeviceChannel* channel : { c.rotator.get(), c.rig.get() })
        if (channel != nullptr)
            channel->wait_until_settled(HEADLESS_SETTLING_BOUND);
}

struct Look {
    bool done = false;
    LookAngles angles;
};

// A satellite as the panel computes it: its elements and the kept terms of the run's model and
// of the station.
struct Sighting {
    const ElementSet& elements;
    const OrbitTerms& orbit;
    const StationTerms& station;
};

Sighting sighting_of(int satellite)
{
    const ElementSet& elements = state().satellites.elements[static_cast<std::size_t>(satellite)];
    return { elements, satellite_orbit_terms(satellite), kept_station_terms() };
}

// The satellite seen from the station at the instant.
Look look_at(const Sighting& sighting, std::int64_t instant_s)
{
    const Propagation fix = propagate(
        sighting.elements, sighting.orbit, platform::gmtime(instant_s), &sighting.station);
    return { fix.status == PROPAGATION_DONE && fix.seen_from_station, fix.angles };
}

// The directions of the pass from the instant until the satellite goes below the elevation.
std::vector<SkyDirection> pass_ahead(
    const Sighting& sighting, std::int64_t from_s, double above_deg)
{
    std::vector<SkyDirection> pass;
    for (std::int64_t t = 0; t <= LONGEST_PASS_S; t += PASS_STEP_S) {
        const Look look = look_at(sighting, from_s + t);
        if (!look.done || look.angles.elevation <= above_deg)
            break;
        pass.push_back({ look.angles.azimuth, look.angles.elevation });
    }
    return pass;
}

} // namespace

std::optional<std::int64_t> tuned_frequency_hz(double downlink_mhz, double range_rate_km_s)
{
    if (!(downlink_mhz > 0.0))
        return std::nullopt;
    return std::llround(
        downlink_mhz * HZ_PER_MHZ + doppler_shift_hz(downlink_mhz, range_rate_km_s));
}

void start_station_control(const StationOptions& options)
{
    start_station_control(options, EXCHANGE_TIMEOUT, RETRY_INTERVAL);
}

void start_station_control(const StationOptions& options,
    std::chrono::milliseconds exchange_timeout, std::chrono::milliseconds retry_interval)
{
    stop_station_control();
    if (!options.rotator && !options.rig)
        return;
    auto c = std::make_unique<Control>();
    c->options = options;
    const auto channel = [&](DeviceKind kind, const DeviceAddress& address) {
        return std::make_unique<DeviceChannel>(ChannelSettings {
            kind, address, options, exchange_timeout, retry_interval, report_on_standard_error });
    };
    if (options.rotator)
        c->rotator = channel(DeviceKind::ROTATOR, *options.rotator);
    if (options.rig)
        c->rig = channel(DeviceKind::RIG, *options.rig);
    control() = std::move(c);
}

void steer_station_devices()
{
    if (!control())
        return;
    Control& c = *control();
    const SharedState& s = state();
    if (s.satellites.count == 0) {
        park_station_devices();
        return;
    }
    if (!s.flags.scan_on || !c.was_scanning)
        c.followed = s.satellites.selected;
    c.was_scanning = s.flags.scan_on;
    const Sighting sighting = sighting_of(c.followed);
    const Look look = look_at(sighting, s.time_base.now);
    StationTarget target;
    if (look.done) {
        const double min_elevation = c.options.rotator_min_elevation_deg;
        const bool above = look.angles.elevation > min_elevation;
        if (above && (!c.was_above || c.pass_satellite != c.followed)) {
            ++c.pass;
            c.pass_track = std::make_shared<const std::vector<SkyDirection>>(
                pass_ahead(sighting, s.time_base.now, min_elevation));
        }
        c.was_above = above;
        c.pass_satellite = c.followed;
        target.follow = above;
        target.direction = { look.angles.azimuth, look.angles.elevation };
        target.pass = c.pass;
        target.pass_track = c.pass_track;
        target.frequency_hz
            = tuned_frequency_hz(sighting.elements.frequency, look.angles.range_rate);
    } else {
        c.was_above = false;
    }
    post_to_both(target);
}

void park_station_devices()
{
    if (!control())
        return;
    control()->was_above = false;
    post_to_both(StationTarget {});
}

void stop_station_control()
{
    if (!control())
        return;
    park_station_devices();
    Control& c = *control();
    if (c.rotator)
        c.rotator->close();
    if (c.rig)
        c.rig->close();
    control().reset();
}

bool station_control_on()
{
    return control() != nullptr;
}

StationStatusText station_status_text()
{
    StationStatusText text;
    if (!control())
        return text;
    Control& c = *control();
    // "ROT" or "RIG", then the failure, the value last taken, or nothing yet.
    const auto line_of = [](const char* device, const DeviceState& shown, const char* value) {
        if (shown.failing && shown.failure == LinkFailure::REPORTED)
            return std::string(device) + " RPRT " + std::to_string(shown.report);
        if (shown.failing)
            return std::string(device) + " " + failure_text(shown.failure);
        return *value == '\0' ? std::string(device) : std::string(device) + " " + value;
    };
    std::array<char, 64> value {};
    if (c.rotator) {
        const DeviceState device = c.rotator->device_state();
        value[0] = '\0';
        if (device.position)
            std::snprintf(value.data(), value.size(), "%.1f %.1f", device.position->azimuth_deg,
                device.position->elevation_deg);
        text.rotator = line_of("ROT", device, value.data());
        text.rotator_failing = device.failing;
    }
    if (c.rig) {
        const DeviceState device = c.rig->device_state();
        value[0] = '\0';
        if (device.frequency_hz)
            std::snprintf(value.data(), value.size(), "%.*f", MHZ_TEXT_DECIMALS,
                static_cast<double>(*device.frequency_hz) / HZ_PER_MHZ);
        text.rig = line_of("RIG", device, value.data());
        text.rig_failing = device.failing;
    }
    return text;
}
