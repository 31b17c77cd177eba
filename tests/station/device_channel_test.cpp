// A device driven from its own thread: against Debian's rotctld and rigctld (their dummy
// models) and against a stand-in daemon that stays silent, answers slowly, answers garbage or
// closes at once. Whatever the daemon does, posting a cycle's target never waits on it.

#include "station/device_channel.h"
#include "support/hamlib_daemons.h"
#include "support/temp_dir.h"

#include <array>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// An upper limit, not a delay: the loops that use it end as soon as their condition holds.
constexpr milliseconds SETTLING_BOUND { 5000 };
// Short enough for a test to see a retry, long enough that the stand-in sees it as quiet.
constexpr milliseconds TEST_RETRY_INTERVAL { 300 };

// The reports a channel made, kept for the test.
struct Reports {
    // The report callback can run on the channel's thread while the test reads, so both sides take
    // this lock.
    std::mutex mutex;
    std::vector<std::string> lines;
    // Returns a copy made under the lock, which the test can inspect while the channel goes on
    // reporting. The lines stay stored, so a second call gives them again.
    std::vector<std::string> taken()
    {
        const std::lock_guard lock(mutex);
        return lines;
    }
};

ChannelSettings settings_for(DeviceKind kind, std::uint16_t port, Reports& reports)
{
    ChannelSettings settings;
    settings.kind = kind;
    settings.address = { "127.0.0.1", port };
    settings.retry_interval = TEST_RETRY_INTERVAL;
    // The callback holds only a reference, so the Reports object has to outlive the channel. The
    // tests declare it before the channel, or keep it in the fixture, for that reason.
    settings.report = [&reports](const std::string& line) {
        const std::lock_guard lock(reports.mutex);
        reports.lines.push_back(line);
    };
    return settings;
}

// Targets share pass 1 unless a test says otherwise, so a row of them reads as one pass being
// followed.
StationTarget following(double azimuth, double elevation, std::uint64_t pass = 1)
{
    StationTarget target;
    target.follow = true;
    target.direction = { azimuth, elevation };
    target.pass = pass;
    return target;
}

// Sets the frequency alone; the pointing fields keep their defaults.
StationTarget tuned(std::int64_t hz)
{
    StationTarget target;
    target.frequency_hz = hz;
    return target;
}

class DeviceChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hamlib_daemons_installed())
            GTEST_SKIP() << "rotctld and rigctld (libhamlib-utils) are not installed";
    }
    TempDir dir;
    Reports reports;
};

TEST_F(DeviceChannelTest, TheRotatorIsSentPositionsBeyondTheToleranceAndParks)
{
    HamlibDaemon rotctld("rotctld", free_local_port(), dir.path() / "rot.log");
    {
        // The inner scope destroys the channel before the daemon is stopped. Otherwise the channel
        // could notice the daemon going away and report it, and the check for no reports would
        // fail.
        DeviceChannel channel(settings_for(DeviceKind::ROTATOR, rotctld.port(), reports));
        // The default target at the end follows nothing, and that is what brings the park.
        for (const StationTarget& target : { following(100.0, 10.0), following(101.0, 10.5),
                 following(104.0, 11.0), StationTarget {} }) {
            channel.post(target);
            // Settling after each post lets every target be judged by itself before the next one
            // arrives.
            ASSERT_TRUE(channel.wait_until_settled(SETTLING_BOUND));
        }
    }
    rotctld.stop();
    // 101 is within the 2 degrees of 100; 104 is not; then the park at 0,0.
    const std::vector<std::pair<double, double>> expected { { 100.0, 10.0 }, { 104.0, 11.0 },
        { 0.0, 0.0 } };
    EXPECT_EQ(rotctld.positions_given(), expected);
    EXPECT_TRUE(reports.taken().empty());
}

TEST_F(DeviceChannelTest, AzimuthsAreSentInTheRangeTheDaemonReports)
{
    struct Case {
        const char* why;
        const char* conf;
        double expected_azimuth;
    };
    // Both rows get the same direction, 270. A travel of -180..180 does not contain it, so it must
    // be sent one turn lower, 270 - 360 = -90; a travel of 0..360 takes it as it is.
    const std::array<Case, 2> cases { {
        { "a -180..180 rotator", "--set-conf=min_az=-180,max_az=180", -90.0 },
        { "a 0..360 rotator", "--set-conf=min_az=0,max_az=360", 270.0 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HamlibDaemon rotctld(
            "rotctld", free_local_port(), dir.path() / (std::string(c.why) + ".log"), { c.conf });
        {
            DeviceChannel channel(settings_for(DeviceKind::ROTATOR, rotctld.port(), reports));
            channel.post(following(270.0, 20.0));
            ASSERT_TRUE(channel.wait_until_settled(SETTLING_BOUND));
            EXPECT_FALSE(channel.device_state().failing);
        }
        rotctld.stop();
        const auto positions = rotctld.positions_given();
        // front() on an empty list is undefined, so the test stops here if the daemon was given
        // nothing.
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(positions.front().first, c.expected_azimuth);
    }
}

TEST_F(DeviceChannelTest, TheRadioIsRetunedWhenTheFrequencyMovesByTheStep)
{
    HamlibDaemon rigctld("rigctld", free_local_port(), dir.path() / "rig.log");
    {
        DeviceChannel channel(settings_for(DeviceKind::RIG, rigctld.port(), reports));
        // The comparison is with the last frequency sent, not the last one posted. 145803129 is 9
        // Hz from 145803120 and is held back; 145803130 is only 1 Hz from the target before it but
        // 10 Hz from the one sent, so it goes out; 145803100 is 30 Hz lower and goes out as well.
        for (const std::int64_t hz : { 145803120, 145803129, 145803130, 145803100 }) {
            channel.post(tuned(hz));
            ASSERT_TRUE(channel.wait_until_settled(SETTLING_BOUND));
        }
        // A target without a frequency leaves the radio as it is.
        channel.post(StationTarget {});
        ASSERT_TRUE(channel.wait_until_settled(SETTLING_BOUND));
    }
    rigctld.stop();
    const std::vector<std::int64_t> expected { 145803120, 145803130, 145803100 };
    EXPECT_EQ(rigctld.frequencies_given(), expected);
}

TEST_F(DeviceChannelTest, ADaemonKilledAndStartedAgainIsReportedOnceEachWayAndCommandsResume)
{
    // The port is chosen once, so that the second daemon listens where the channel keeps trying.
    const std::uint16_t port = free_local_port();
    auto rigctld = std::make_unique<HamlibDaemon>("rigctld", port, dir.path() / "rig1.log");
    DeviceChannel channel(settings_for(DeviceKind::RIG, port, reports));
    channel.post(tuned(145800000));
    ASSERT_TRUE(channel.wait_until_settled(SETTLING_BOUND));
    rigctld->stop();
    // Every cycle goes on posting while the daemon is away: one report of the loss.
    std::int64_t hz = 145800100;
    // Plays the program's cycle until the condition holds or the bound runs out. It does not say
    // which of the two ended it, so the caller asserts the condition afterwards where it matters.
    // Each target is 100 Hz above the last, well past the retuning step, so there is a new command
    // to send each time.
    const auto post_until = [&](auto done) {
        const Clock::time_point deadline = Clock::now() + SETTLING_BOUND;
        while (!done() && Clock::now() < deadline) {
            channel.post(tuned(hz += 100));
            // The result is ignored because a channel without its daemon may not settle in this
            // time; the wait only paces the loop.
            channel.wait_until_settled(TEST_RETRY_INTERVAL);
        }
    };
    post_until([&] { return channel.device_state().failing; });
    ASSERT_TRUE(channel.device_state().failing);
    // Several quiet retries.
    const Clock::time_point away_until = Clock::now() + 4 * TEST_RETRY_INTERVAL;
    // The condition is time alone: 4 x 300 ms = 1.2 s of posting to a dead port, in which a
    // repeated report would show up in the count below.
    post_until([&] { return Clock::now() > away_until; });
    // The new daemon is constructed before the assignment destroys the old object, so the port
    // must already be free; the stop() above sees to that.
    rigctld = std::make_unique<HamlibDaemon>("rigctld", port, dir.path() / "rig2.log");
    post_until([&] { return !channel.device_state().failing; });
    ASSERT_FALSE(channel.device_state().failing);
    // Closing the channel before the daemon stops keeps this second loss out of the reports, which
    // must number exactly two.
    channel.close();
    rigctld->stop();
    const std::vector<std::string> lines = reports.taken();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0],
        "tarvik: radio 127.0.0.1:" + std::to_string(port) + ": closed; trying again every 10 s\n");
    EXPECT_EQ(lines[1], "tarvik: radio 127.0.0.1:" + std::to_string(port) + " answers again\n");
    // The commands resumed with the newest frequency.
    const std::vector<std::int64_t> after = rigctld->frequencies_given();
    ASSERT_FALSE(after.empty());
    // The lambda changes hz by reference, so it now holds the last frequency posted.
    EXPECT_EQ(after.back(), hz);
}

TEST(DeviceChannelStandIn, AMisbehavingDaemonNeverSlowsTheCycleAndIsReportedOnce)
{
    struct Case {
        const char* why;
        StandInBehaviour behaviour;
        LinkFailure failure;
        // Only the tail of the line; the check puts the device and its address in front, since the
        // port differs from run to run.
        const char* said; // in the report
    };
    const std::array<Case, 5> cases { {
        { "silent: a command without an answer is a timeout", StandInBehaviour::SILENT,
            LinkFailure::NO_ANSWER, ": no answer; trying again every 10 s\n" },
        { "slow: an answer later than the timeout is none", StandInBehaviour::SLOW,
            LinkFailure::NO_ANSWER, ": no answer; trying again every 10 s\n" },
        { "garbage: no travel in the rotator's state", StandInBehaviour::GARBAGE,
            LinkFailure::GARBAGE, ": bad answer; trying again every 10 s\n" },
        { "closing at once", StandInBehaviour::CLOSING, LinkFailure::CLOSED,
            ": closed; trying again every 10 s\n" },
        { "an error report", StandInBehaviour::REPORTING, LinkFailure::REPORTED,
            ": it answered RPRT -11; trying again every 10 s\n" },
    } };
    // A post that waited on the daemon would take a timeout; these take microseconds.
    constexpr Clock::duration SLOWEST_POST = EXCHANGE_TIMEOUT / 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StandInDaemon daemon(c.behaviour);
        Reports reports;
        DeviceChannel channel(settings_for(DeviceKind::ROTATOR, daemon.port(), reports));
        Clock::duration slowest {};
        Clock::duration total {};
        // Until the thread has tried again twice, within a bound.
        const Clock::time_point bound = Clock::now() + SETTLING_BOUND;
        long posted = 0;
        // Three connections are the first attempt and two retries. The time bound ends the loop if
        // the channel stops trying, and the assertion after it then fails.
        while (daemon.connections() < 3 && Clock::now() < bound) {
            const Clock::time_point start = Clock::now();
            // The azimuth goes from 100 to 149 and starts over, so neighbouring posts never carry
            // the same target.
            channel.post(following(100.0 + static_cast<double>(posted % 50), 10.0));
            // Only the post is timed; the wait further down is outside the measurement.
            const Clock::duration took = Clock::now() - start;
            slowest = std::max(slowest, took);
            total += took;
            ++posted;
            // The next cycle's target comes after this one was taken up, or when the thread
            // keeps quiet until its next attempt.
            channel.wait_until_settled(TEST_RETRY_INTERVAL);
        }
        ASSERT_GE(daemon.connections(), 3);
        const auto slowest_us = std::chrono::duration_cast<std::chrono::microseconds>(slowest);
        const auto total_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(total);
        std::printf("[ pace ] %s: %ld posts, slowest %lld us, mean %lld ns\n", c.why, posted,
            static_cast<long long>(slowest_us.count()),
            static_cast<long long>(total_ns.count() / posted));
        EXPECT_LT(slowest, SLOWEST_POST);
        EXPECT_TRUE(channel.device_state().failing);
        // No attempt succeeded, so the state still shows why the link fails.
        EXPECT_EQ(channel.device_state().failure, c.failure);
        // It tried again twice yet said so once.
        channel.close();
        const std::vector<std::string> lines = reports.taken();
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(lines[0], "tarvik: rotator 127.0.0.1:" + std::to_string(daemon.port()) + c.said);
    }
}

TEST(DeviceChannelStandIn, NothingListeningIsARefusalAndTheCloseIsBounded)
{
    Reports reports;
    // Nothing is started on this port, so a connection to it is refused rather than left
    // unanswered.
    const std::uint16_t port = free_local_port();
    DeviceChannel channel(settings_for(DeviceKind::RIG, port, reports));
    channel.post(tuned(145800000));
    // Settled does not mean delivered: the wait succeeds here although the connection was refused.
    ASSERT_TRUE(channel.wait_until_settled(SETTLING_BOUND));
    EXPECT_EQ(channel.device_state().failure, LinkFailure::REFUSED);
    const Clock::time_point start = Clock::now();
    // Closing straight after a post catches the channel with a fresh target in hand; it must still
    // finish within four exchange timeouts.
    channel.post(tuned(145800500));
    channel.close();
    EXPECT_LT(Clock::now() - start, 4 * EXCHANGE_TIMEOUT);
    // The second target brings no second report, because the device was already known to be
    // failing.
    ASSERT_EQ(reports.taken().size(), 1U);
    EXPECT_EQ(reports.taken()[0],
        "tarvik: radio 127.0.0.1:" + std::to_string(port) + ": refused; trying again every 10 s\n");
}

} // namespace
