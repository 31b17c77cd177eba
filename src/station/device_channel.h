#pragma once
// One station device (the rotator or the radio) driven from a thread of its own. The tracking
// cycle posts what it wants (post never waits on the network: the latest target replaces one not
// yet acted on); the thread connects, sends what the rules say and reads each answer within the
// exchange timeout. A failure is reported once, the thread tries again quietly every retry
// interval, and says so when the daemon answers again.

#include "station/device_link.h"
#include "station/pointing.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

enum class DeviceKind : std::int8_t { ROTATOR, RIG };

// What the tracking cycle wants of the devices.
struct StationTarget {
    // True: the rotator follows the direction; false: it parks.
    bool follow = false;
    SkyDirection direction;
    // A new number starts a new pass, whose directions from its start on are pass_track.
    std::uint64_t pass = 0;
    std::shared_ptr<const std::vector<SkyDirection>> pass_track;
    // The radio's frequency; nothing leaves the radio as it is.
    std::optional<std::int64_t> frequency_hz;
};

inline constexpr std::chrono::milliseconds EXCHANGE_TIMEOUT { 200 };
inline constexpr std::chrono::milliseconds RETRY_INTERVAL { 10000 };

struct ChannelSettings {
    DeviceKind kind = DeviceKind::ROTATOR;
    DeviceAddress address;
    StationOptions options; // the pointing and tuning settings
    std::chrono::milliseconds exchange_timeout = EXCHANGE_TIMEOUT; // connect, and each exchange
    std::chrono::milliseconds retry_interval = RETRY_INTERVAL;
    // Where the reports of loss and return go, one line each with its "\n".
    std::function<void(const std::string&)> report;
};

// What the screen shows of the device.
struct DeviceState {
    bool failing = false;
    LinkFailure failure = LinkFailure::NONE;
    int report = 0; // N of the answer "RPRT N" for LinkFailure::REPORTED
    std::optional<RotatorPosition> position; // the last position the rotator took
    std::optional<std::int64_t> frequency_hz; // the last frequency the radio took
};

// "tarvik: rotator HOST:PORT: no answer; trying again every 10 s\n" and the like.
std::string loss_message(
    DeviceKind kind, const DeviceAddress& address, LinkFailure failure, int report);
// "tarvik: rotator HOST:PORT answers again\n".
std::string return_message(DeviceKind kind, const DeviceAddress& address);

class DeviceChannel {
public:
    explicit DeviceChannel(ChannelSettings settings);
    DeviceChannel(const DeviceChannel&) = delete;
    DeviceChannel& operator=(const DeviceChannel&) = delete;
    // close().
    ~DeviceChannel();

    // Hands the target to the thread; returns at once.
    void post(const StationTarget& target);
    // Waits until the thread has acted on every target posted (sent, found nothing to send, or
    // failed) or keeps quiet until its next attempt, at most the bound; true when so.
    bool wait_until_settled(std::chrono::milliseconds bound);
    // Acts on the last target posted (one connection attempt if there is none), then ends the
    // thread; each step is bounded by the exchange timeout.
    void close();
    DeviceState device_state() const;

private:
    void run();
    // Connects when needed and acts on the target; false on a failure (reported once).
    bool act_on(const StationTarget& target);
    bool connect_and_ask();
    bool send(const std::string& command);
    void note_failure(LinkFailure failure, int report);
    void aim_rotator(const StationTarget& target);
    void tune_rig(const StationTarget& target);

    ChannelSettings settings_;
    DeviceLink link_;
    // Owned by the thread.
    RotatorRange range_ = ONE_TURN_ROTATOR;
    std::optional<std::uint64_t> planned_pass_;
    PassPlan plan_;
    std::optional<RotatorPosition> sent_position_;
    std::optional<std::int64_t> sent_frequency_hz_;
    bool failed_exchange_ = false;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<StationTarget> pending_;
    std::uint64_t posted_ = 0;
    std::uint64_t settled_ = 0;
    bool closing_ = false;
    bool quiet_ = false; // waiting for the next attempt after a failure
    DeviceState state_;
    std::thread thread_;
};
