#include "platform/clock.h"
#include "setup/station_file.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "state/station_loading.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// 2018-01-21 12:00:00 GMT.
constexpr std::int64_t NOON_S = 1516536000;
constexpr int SECONDS_PER_HOUR = 3600;

// The hour of the day of an instant in local time under the TZ setting in force.
int local_hour(std::int64_t instant_s)
{
    return platform::localtime(instant_s).tm_hour;
}

class StationFile : public testing::Test {
protected:
    void SetUp() override
    {
        reset_state();
        redirect_messages_to_stderr(true);
        platform::apply_tz_setting("TZ=UTC0");
    }
    void TearDown() override
    {
        redirect_messages_to_stderr(false);
        platform::apply_tz_setting("TZ=UTC0");
    }

    TempDir dir;
    ScopedWorkingDirectory cwd { dir.path() };
};

TEST_F(StationFile, WithoutAFileTheDefaultsAndTheirTimeZone)
{
    state().station.name = "kept";
    testing::internal::CaptureStderr();
    load_station();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "** Could not open NEST.DAT.  Using default values. **");
    const GroundStation& s = state().station;
    EXPECT_EQ(s.latitude, 42.25F);
    EXPECT_EQ(s.longitude, -83.75F);
    EXPECT_EQ(s.elevation, 270.0F);
    EXPECT_EQ(s.tz_setting, "TZ=EST5EST");
    EXPECT_EQ(s.name, "kept");
    // Five hours behind GMT in January, when no daylight saving applies.
    EXPECT_EQ(local_hour(NOON_S), 7);
}

TEST_F(StationFile, TheWriterFormat)
{
    save_station("Wallops Island, VA", 37.9462F, -75.4614F, 12, 5);
    EXPECT_EQ(
        dir.read("nest.dat"), "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx5");
    save_station("", 42.25F, -83.75F, 270, -12);
    EXPECT_EQ(dir.read("nest.dat"), "\r\n 42.2500\r\n-83.7500\r\n     270\r\nTZ=xxx-12");
}

TEST_F(StationFile, TheWriterReplacesAFileWhateverTheCaseOfItsName)
{
    dir.write("NEST.DAT", "old");
    save_station("New", 1.0F, 2.0F, 3, 0);
    EXPECT_EQ(dir.read("NEST.DAT"), "New\r\n  1.0000\r\n  2.0000\r\n       3\r\nTZ=xxx0");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "nest.dat"));
}

TEST_F(StationFile, AFileThatCannotBeWrittenIsLeftAsItWas)
{
    // A directory in the file's place cannot be replaced by a file.
    std::filesystem::create_directory(dir.path() / "nest.dat");
    testing::internal::CaptureStderr();
    save_station("New", 1.0F, 2.0F, 3, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "** Could not open NEST.DAT. Not updating file. **");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "nest.dat"));
}

TEST_F(StationFile, HoursFromGmtSetLocalTime)
{
    struct Case {
        const char* why;
        int hours_behind_gmt;
        int local_hour_at_noon_gmt;
    };
    const std::array cases {
        Case { "0 hours: local time is GMT", 0, 12 },
        Case { "-12 hours: GMT + 12", -12, 0 },
        Case { "5 hours behind, no daylight saving named", 5, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        save_station("Here", 10.0F, 20.0F, 30, c.hours_behind_gmt);
        load_station();
        EXPECT_EQ(state().station.tz_setting, "TZ=xxx" + std::to_string(c.hours_behind_gmt));
        EXPECT_EQ(local_hour(NOON_S), c.local_hour_at_noon_gmt);
        EXPECT_EQ(local_hour(NOON_S + 180 * 24 * SECONDS_PER_HOUR), c.local_hour_at_noon_gmt)
            << "the same in July";
    }
}

TEST_F(StationFile, OnlyATimeZoneReachesTheEnvironment)
{
    struct Case {
        const char* why;
        const char* item;
        const char* variable;
    };
    const std::array<Case, 3> cases { {
        { "a search path for the programs started later", "PATH=/tmp/evil", "PATH" },
        { "a library loaded into them", "LD_PRELOAD=/tmp/evil.so", "LD_PRELOAD" },
        { "a look-alike of TZ", "TZX=xxx-9", "TZX" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        save_station("Here", 10.0F, 20.0F, 30, -3);
        load_station();
        const char* before = std::getenv(c.variable);
        const std::string kept = before ? before : "(none)";
        dir.write("nest.dat", std::string("Evil\r\n1\r\n2\r\n3\r\n") + c.item);
        testing::internal::CaptureStderr();
        load_station();
        const std::string warning = testing::internal::GetCapturedStderr();
        const char* after = std::getenv(c.variable);
        EXPECT_EQ(after ? std::string(after) : std::string("(none)"), kept);
        EXPECT_NE(warning.find(std::string(c.item).substr(0, 15)), std::string::npos) << warning;
        EXPECT_EQ(local_hour(NOON_S), 15) << "the time zone in force stays";
    }
}

TEST_F(StationFile, AFourLineFileKeepsTheTimeZoneInForce)
{
    save_station("Here", 10.0F, 20.0F, 30, -3);
    load_station();
    dir.write("nest.dat", fixture_bytes("nest_four_lines.dat"));
    load_station();
    const GroundStation& s = state().station;
    EXPECT_EQ(s.name, "Other");
    EXPECT_EQ(s.latitude, 1.5F);
    EXPECT_EQ(s.longitude, 2.5F);
    EXPECT_EQ(s.elevation, 3.0F);
    EXPECT_EQ(s.tz_setting, "TZ=xxx-3");
    EXPECT_EQ(local_hour(NOON_S), 15);
}

TEST_F(StationFile, TheTwoReadersOfAnElevationWithAFraction)
{
    dir.write("nest.dat", fixture_bytes("nest_hand_made.dat"));
    load_station();
    EXPECT_EQ(state().station.elevation, 270.9F);
    load_station_form();
    EXPECT_EQ(state().station.elevation, 270.0F);
    EXPECT_EQ(state().station_form.form_name, "Hand made");
    EXPECT_EQ(state().station.latitude, 42.25F);
    EXPECT_EQ(state().station.longitude, -83.75F);
}

TEST_F(StationFile, NamesOfTwentyFourCharactersAndLonger)
{
    const std::string name_24 = "Twenty-four characters!!";
    ASSERT_EQ(name_24.size(), 24U);
    save_station(name_24, -33.9F, 18.4F, 10, -2);
    load_station();
    EXPECT_EQ(state().station.name, name_24);
    EXPECT_EQ(state().station.latitude, -33.9F);
    EXPECT_EQ(state().station.longitude, 18.4F);
    EXPECT_EQ(state().station.elevation, 10.0F);
    EXPECT_EQ(state().station.tz_setting, "TZ=xxx-2");
    reset_state();
    load_station_form();
    EXPECT_EQ(state().station_form.form_name, name_24);
    EXPECT_EQ(state().station.latitude, -33.9F);
    EXPECT_EQ(state().station.longitude, 18.4F);
    EXPECT_EQ(state().station.elevation, 10.0F);

    dir.write("nest.dat", name_24 + "++++++\n1\n2\n3\nTZ=xxx1");
    load_station();
    EXPECT_EQ(state().station.name, name_24) << "the rest of a longer name line is skipped";
    EXPECT_EQ(state().station.latitude, 1.0F);
    load_station_form();
    EXPECT_EQ(state().station_form.form_name, name_24);
    EXPECT_EQ(state().station.latitude, 1.0F);
}

TEST_F(StationFile, TheDialoguesReaderWithoutAFile)
{
    StationForm& form = state().station_form;
    form.form_name = "kept";
    form.form_hours = -7;
    state().station.latitude = 1.0F;
    testing::internal::CaptureStderr();
    load_station_form();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "** Could not open nest.dat.  Using default values. **");
    EXPECT_EQ(form.form_name, "kept");
    EXPECT_EQ(form.form_hours, 5);
    EXPECT_EQ(state().station.latitude, 42.25F);
    EXPECT_EQ(state().station.longitude, -83.75F);
    EXPECT_EQ(state().station.elevation, 270.0F);
}

TEST_F(StationFile, TheDialoguesReaderLeavesTheTimeZoneAndHoursAlone)
{
    save_station("Here", 10.0F, 20.0F, 30, -3);
    state().station.tz_setting = "TZ=xxx4";
    state().station_form.form_hours = 9;
    load_station_form();
    EXPECT_EQ(state().station.tz_setting, "TZ=xxx4");
    EXPECT_EQ(state().station_form.form_hours, 9);
}

TEST_F(StationFile, DamagedFiles)
{
    struct Case {
        const char* why;
        std::string bytes;
        float latitude;
        std::string tz_setting;
    };
    const std::array cases {
        Case { "empty file: everything but the name kept", "", 7.0F, "TZ=xxx7" },
        Case { "letters read as 0", "n\nabc\nx\ny\nTZ=xxx1", 0.0F, "TZ=xxx1" },
        Case { "items on one line", "n\n1.5 2 3 TZ=xxx2\n", 1.5F, "TZ=xxx2" },
        Case { "a long time-zone item is cut to 15 characters", "n\n1\n2\n3\nTZ=abcdefghijklmnop",
            1.0F, "TZ=abcdefghijkl" },
        Case { "a setting without = is kept and changes nothing", "n\n1\n2\n3\nnonsense", 1.0F,
            "nonsense" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        state().station.latitude = 7.0F;
        state().station.tz_setting = "TZ=xxx7";
        platform::apply_tz_setting("TZ=xxx7");
        dir.write("nest.dat", c.bytes);
        load_station();
        EXPECT_EQ(state().station.latitude, c.latitude);
        EXPECT_EQ(state().station.tz_setting, c.tz_setting);
        load_station_form();
    }
    // After "nonsense" the earlier setting is still in force.
    EXPECT_EQ(local_hour(NOON_S), 5);
}

} // namespace
