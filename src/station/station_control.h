#pragma once
// The station's rotator and radio as the program's steps drive them: started from the command
// line's options, steered from each tracking cycle of the tracking screen, the zoom view and the
// globe view, parked by the other screens and at the end. Without a device option nothing here
// connects or does anything.

#include "station/device_channel.h"

#include <optional>
#include <string>

// Starts a thread for each device the options name; settings are for tests (the defaults are
// EXCHANGE_TIMEOUT and RETRY_INTERVAL, reports to standard error).
void start_station_control(const StationOptions& options);
void start_station_control(const StationOptions& options,
    std::chrono::milliseconds exchange_timeout, std::chrono::milliseconds retry_interval);

// One tracking cycle's step, at the clock the panel shows: the devices follow the selected
// satellite, or while scan runs the one selected when it began. The rotator follows it above the
// minimum elevation and parks below; the radio is tuned to its downlink corrected for Doppler.
// Reads the shared state only; never waits on the network.
void steer_station_devices();
// What the screens that do not follow a satellite do: the rotator parks, the radio is left.
void park_station_devices();
// Parks the rotator, lets both threads act on what they were last given and ends them (each
// step bounded by the exchange timeout).
void stop_station_control();

// The devices' state lines for the screen, "ROT 123.4 45.6" and "RIG 145.80312" (or the device
// and its failure, "ROT no answer", "RIG RPRT -11"); nothing for a device not in use.
struct StationStatusText {
    std::optional<std::string> rotator;
    bool rotator_failing = false;
    std::optional<std::string> rig;
    bool rig_failing = false;
};
StationStatusText station_status_text();
// True when some device is in use.
bool station_control_on();

// The rig's frequency for a downlink in MHz at the range rate (km/s, positive receding), whole
// hertz; nothing for a satellite without a frequency.
std::optional<std::int64_t> tuned_frequency_hz(double downlink_mhz, double range_rate_km_s);
