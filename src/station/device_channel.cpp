/*
 * Drives one device, a rotator or a radio, from a thread of its own. post leaves the newest target
 * under the mutex; run takes it, talks to the device with the mutex released, then publishes what
 * was sent and wakes the waiters. Commands go out only when the target differs enough from the
 * last one sent. A failed exchange closes the link, and the next attempt connects afresh once the
 * retry interval is over.
 */
#include "station/device_channel.h"

#include "station/hamlib_protocol.h"

#include <cmath>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

const char* device_name(DeviceKind kind)
{
    return kind == DeviceKind::ROTATOR ? "rotator" : "radio";
}

// Positions compare as they are sent, to two decimals.
bool same_position(RotatorPosition a, RotatorPosition b)
{
    // 10.001 and 10.004 both become 1000 and so count as the same position.
    return std::lround(a.azimuth_deg * 100.0) == std::lround(b.azimuth_deg * 100.0)
        && std::lround(a.elevation_deg * 100.0) == std::lround(b.elevation_deg * 100.0);
}

} // namespace

std::string loss_message(
    DeviceKind kind, const DeviceAddress& address, LinkFailure failure, int report)
{
    std::string what = failure_text(failure);
    if (failure == LinkFailure::REPORTED)
        what = "it answered RPRT " + std::to_string(report);
    return std::string("tarvik: ") + device_name(kind) + " " + device_address_text(address) + ": "
        + what + "; trying again every 10 s\n";
}

std::string return_message(DeviceKind kind, const DeviceAddress& address)
{
    return std::string("tarvik: ") + device_name(kind) + " " + device_address_text(address)
        + " answers again\n";
}

DeviceChannel::DeviceChannel(ChannelSettings settings)
    : settings_(std::move(settings))
{
    // Started in the body, not in the initialiser list, so that the members run uses are already
    // built.
    thread_ = std::thread([this] { run(); });
}

DeviceChannel::~DeviceChannel()
{
    close();
}

void DeviceChannel::post(const StationTarget& target)
{
    {
        const std::lock_guard lock(mutex_);
        // Replaces a target the thread has not taken yet, so a slow device gets the newest one and
        // not a queue of old ones. posted_ counts the replaced ones too.
        pending_ = target;
        ++posted_;
    }
    changed_.notify_all();
}

bool DeviceChannel::wait_until_settled(std::chrono::milliseconds bound)
{
    std::unique_lock lock(mutex_);
    // Also ends when the thread is sitting out a failure, so true does not prove that the target
    // reached the device. False means the time ran out.
    return changed_.wait_for(lock, bound, [&] { return settled_ == posted_ || quiet_; });
}

// Can be called again, as the destructor does after an explicit close: the thread is no longer
// joinable then. A target still pending gets one attempt before the thread ends.
void DeviceChannel::close()
{
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

DeviceState DeviceChannel::device_state() const
{
    const std::lock_guard lock(mutex_);
    return state_;
}

void DeviceChannel::run()
{
    Clock::time_point next_attempt = Clock::now();
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return closing_ || pending_.has_value(); });
        // Awake without a target can only mean closing.
        if (!pending_)
            return;
        // After a failure the thread keeps quiet until the next attempt is due; at the end of
        // the program it makes one more.
        if (!link_.is_connected() && !closing_ && Clock::now() < next_attempt) {
            quiet_ = true;
            changed_.notify_all();
            changed_.wait_until(lock, next_attempt, [&] { return closing_; });
            quiet_ = false;
            // Goes round again because the target may have been replaced during the wait, or
            // closing_ set.
            continue;
        }
        const StationTarget target = *pending_;
        pending_.reset();
        // Read under the same lock as the target, so it is that target's number.
        const std::uint64_t taken = posted_;
        // An exchange can last as long as its timeout, and post must not wait for it. act_on and
        // note_failure also lock the mutex themselves and would block for ever if it were still
        // held.
        lock.unlock();
        const bool acted = act_on(target);
        lock.lock();
        if (!acted)
            next_attempt = Clock::now() + settings_.retry_interval;
        state_.position = sent_position_;
        state_.frequency_hz = sent_frequency_hz_;
        // If post 6 arrives while 5 is being handled, pending_ is full again and nothing settles
        // until 6 has been dealt with. A failed attempt settles its target as well.
        if (!pending_)
            settled_ = taken;
        changed_.notify_all();
        if (closing_ && !pending_)
            return;
    }
}

bool DeviceChannel::act_on(const StationTarget& target)
{
    // The two calls below return nothing, so this flag tells a failed send from a target that
    // needed no command.
    failed_exchange_ = false;
    if (!link_.is_connected() && !connect_and_ask())
        return false;
    if (settings_.kind == DeviceKind::ROTATOR)
        aim_rotator(target);
    else
        tune_rig(target);
    if (failed_exchange_)
        return false;
    const std::lock_guard lock(mutex_);
    // report runs with the mutex held here and in note_failure, so it must not call back into this
    // channel.
    if (state_.failing)
        settings_.report(return_message(settings_.kind, settings_.address));
    state_.failing = false;
    state_.failure = LinkFailure::NONE;
    return true;
}

bool DeviceChannel::connect_and_ask()
{
    // A device that was away may have been moved or retuned meanwhile: it is sent everything again.
    sent_position_.reset();
    sent_frequency_hz_.reset();
    planned_pass_.reset();
    const LinkFailure failure = link_.connect(settings_.address, settings_.exchange_timeout);
    if (failure != LinkFailure::NONE) {
        note_failure(failure, 0);
        return false;
    }
    // A radio is ready once connected; a rotator must first tell its range, which the planning of
    // a pass needs.
    if (settings_.kind != DeviceKind::ROTATOR)
        return true;
    const Exchange answer = link_.exchange(DUMP_STATE_COMMAND, settings_.exchange_timeout);
    if (answer.failure != LinkFailure::NONE) {
        note_failure(answer.failure, answer.report);
        // Closed so that the next attempt starts with connecting and asking again, not with a
        // rotator whose range is unknown.
        link_.close();
        return false;
    }
    const auto range = parse_dump_state(answer.answer);
    if (!range) {
        note_failure(LinkFailure::GARBAGE, 0);
        link_.close();
        return false;
    }
    range_ = *range;
    return true;
}

bool DeviceChannel::send(const std::string& command)
{
    const Exchange answer = link_.exchange(command, settings_.exchange_timeout);
    LinkFailure failure = answer.failure;
    // A setting is answered with its report alone.
    if (failure == LinkFailure::NONE && !report_code(answer.answer))
        failure = LinkFailure::GARBAGE;
    if (failure == LinkFailure::NONE)
        return true;
    note_failure(failure, answer.report);
    link_.close();
    failed_exchange_ = true;
    return false;
}

void DeviceChannel::note_failure(LinkFailure failure, int report)
{
    const std::lock_guard lock(mutex_);
    // Only the first failure of a row is reported; later ones just update the state until act_on
    // succeeds.
    if (!state_.failing)
        settings_.report(loss_message(settings_.kind, settings_.address, failure, report));
    state_.failing = true;
    state_.failure = failure;
    state_.report = report;
}

void DeviceChannel::aim_rotator(const StationTarget& target)
{
    const StationOptions& options = settings_.options;
    const SkyDirection park { options.park_azimuth_deg, options.park_elevation_deg };
    if (!target.follow) {
        const RotatorPosition position = park_position(park, range_);
        if (sent_position_ && same_position(*sent_position_, position))
            return;
        if (send(position_command(position.azimuth_deg, position.elevation_deg)))
            sent_position_ = position;
        // Makes the next followed target plan anew, even within the same pass, because the rotator
        // now starts from the park position.
        planned_pass_.reset();
        return;
    }
    std::optional<double> previous_azimuth;
    if (planned_pass_ != target.pass) {
        // The plan starts from where the rotator was last sent, or from the park position when
        // nothing has been sent since connecting.
        const double last_azimuth = sent_position_ ? sent_position_->azimuth_deg
                                                   : park_position(park, range_).azimuth_deg;
        const std::vector<SkyDirection> pass = target.pass_track
            ? *target.pass_track
            : std::vector<SkyDirection> { target.direction };
        plan_ = plan_pass(pass, range_, last_azimuth);
        planned_pass_ = target.pass;
    } else if (sent_position_) {
        // Set only when going on within a planned pass; left empty, it marks the position below as
        // one that must be sent.
        previous_azimuth = sent_position_->azimuth_deg;
    }
    const RotatorPosition position
        = rotator_position(target.direction, range_, plan_, previous_azimuth);
    // A new pass is always sent: its plan may put the same direction at another turn.
    const bool new_pass = !previous_azimuth.has_value();
    // Measured from the position last sent, not from the last target, so small steps add up: with
    // a tolerance of 2 degrees and steps of 0.5 one way, the fifth step is sent.
    if (!new_pass && sent_position_
        && angle_between_deg(direction_of(*sent_position_), target.direction)
            <= options.rotator_tolerance_deg)
        return;
    if (send(position_command(position.azimuth_deg, position.elevation_deg)))
        sent_position_ = position;
}

void DeviceChannel::tune_rig(const StationTarget& target)
{
    if (!target.frequency_hz)
        return;
    // With a step of 10 Hz, a change of 9 is held back and one of 10 is sent; slow drift adds up,
    // as the last frequency sent is the reference.
    if (sent_frequency_hz_
        && std::llabs(*target.frequency_hz - *sent_frequency_hz_) < settings_.options.rig_step_hz)
        return;
    if (send(frequency_command(*target.frequency_hz)))
        sent_frequency_hz_ = *target.frequency_hz;
}
