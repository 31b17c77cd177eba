/*
 * Checks how nest.dat is written and read back, and which of its values are refused. The tests
 * with a file put it into a temporary directory, through save_station or as raw bytes, then call
 * load_station or load_station_form and look at the shared state and the captured messages.
 * load_station also puts the file's time zone in force, which local_hour makes visible;
 * load_station_form fills the dialogue's form and leaves the zone alone. The zone holds for the
 * whole process, so the fixture sets it to UTC before and after each test. is_time_zone_value and
 * station_value_in_range are tested directly, without a file.
 */
#include "platform/input/clock.h"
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
#include <optional>
#include <string>

namespace {

// 2018-01-21 12:00:00 GMT.
constexpr std::int64_t NOON_S = 1516536000;
constexpr int SECONDS_PER_HOUR = 3600;

// The hour of the day of an instant in local time under the TZ setting in force.
int local_hour(std::int64_t instant_s)
{
    // At noon GMT the result is 12 less the hours behind GMT: 7 for a zone of 5, 15 for one of -3.
    // The tests read the zone in force from this number.
    return platform::localtime(instant_s).tm_hour;
}

// Reset state, messages on standard error and a known time zone for each test, in a directory
// where nest.dat does not exist yet.
class StationFile : public testing::Test {
protected:
    void SetUp() override
    {
        reset_state();
        // The tests read the messages with CaptureStderr, so they have to go to standard error.
        redirect_messages_to_stderr(true);
        platform::apply_tz_setting("TZ=UTC0");
    }
    void TearDown() override
    {
        redirect_messages_to_stderr(false);
        // The zone outlives the fixture object, so the last one loaded is replaced before another
        // test runs.
        platform::apply_tz_setting("TZ=UTC0");
    }

    // cwd takes its path from dir, so dir has to be declared, and thereby built, first.
    TempDir dir;
    ScopedWorkingDirectory cwd { dir.path() };
};

TEST_F(StationFile, WithoutAFileTheDefaultsAndTheirTimeZone)
{
    // The defaults have no name among them: one that is already there stays.
    state().station.name = "kept";
    testing::internal::CaptureStderr();
    load_station();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "** Could not open NEST.DAT.  Using default values. **");
    const GroundStation& s = state().station;
    // 42.25, -83.75 and 270 have exact binary forms, so comparing floats for equality is sound
    // here.
    EXPECT_EQ(s.latitude, 42.25F);
    EXPECT_EQ(s.longitude, -83.75F);
    EXPECT_EQ(s.elevation, 270.0F);
    EXPECT_EQ(s.tz_setting, "TZ=EST5EST");
    EXPECT_EQ(s.name, "kept");
    // Five hours behind GMT in January, when no daylight saving applies.
    EXPECT_EQ(local_hour(NOON_S), 7);
}

// The coordinates get four decimals and, like the elevation, are right-aligned in eight columns.
// The last line has no line end.
TEST_F(StationFile, TheWriterFormat)
{
    save_station("Wallops Island, VA", 37.9462F, -75.4614F, 12, 5);
    EXPECT_EQ(
        dir.read("nest.dat"), "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx5");
    // An empty name still gets its line, or each later item would move up by one. The hours count
    // behind GMT as in a POSIX TZ text, so -12 means GMT+12.
    save_station("", 42.25F, -83.75F, 270, -12);
    EXPECT_EQ(dir.read("nest.dat"), "\r\n 42.2500\r\n-83.7500\r\n     270\r\nTZ=xxx-12");
}

// The existing file keeps its upper-case name and gets the new contents; a second file under the
// lower-case name must not appear beside it.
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
    // The failure shows only as a message: save_station gives no result that is looked at here.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "** Could not open NEST.DAT. Not updating file. **");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "nest.dat"));
}

// Goes the whole way from the hours given to the writer, through the TZ text in the file, to local
// time after load_station.
TEST_F(StationFile, HoursFromGmtSetLocalTime)
{
    struct Case {
        const char* why;
        int hours_behind_gmt;
        int local_hour_at_noon_gmt;
    };
    // For -12 hours, noon becomes 24:00, which is hour 0 of the next day.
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
        // 180 days after 21 January is 20 July. A TZ text without a daylight-saving name has to
        // give the same hour on both days.
        EXPECT_EQ(local_hour(NOON_S + 180 * 24 * SECONDS_PER_HOUR), c.local_hour_at_noon_gmt)
            << "the same in July";
    }
}

// The fifth line has the form of an assignment to an environment variable. Only one to TZ may take
// effect; any other is reported, and both the named variable and the zone in force stay as they
// were.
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
        // Puts GMT+3 in force first, so that the check for hour 15 at the end can tell a kept zone
        // from UTC or the default.
        save_station("Here", 10.0F, 20.0F, 30, -3);
        load_station();
        const char* before = std::getenv(c.variable);
        // Copied before the next load, because the pointer from getenv need not stay valid once
        // the environment changes. An unset variable is given a text of its own, so it can be
        // compared too.
        const std::string kept = before ? before : "(none)";
        dir.write("nest.dat", std::string("Evil\r\n1\r\n2\r\n3\r\n") + c.item);
        testing::internal::CaptureStderr();
        load_station();
        const std::string warning = testing::internal::GetCapturedStderr();
        const char* after = std::getenv(c.variable);
        EXPECT_EQ(after ? std::string(after) : std::string("(none)"), kept);
        // The warning has to quote at least the first 15 characters of the item, such as
        // LD_PRELOAD=/tmp; a shorter item is looked for whole.
        EXPECT_NE(warning.find(std::string(c.item).substr(0, 15)), std::string::npos) << warning;
        EXPECT_EQ(local_hour(NOON_S), 15) << "the time zone in force stays";
    }
}

// A missing fifth line is no error: the four items are taken over, and the zone loaded before
// stays both in the state and in force.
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

// Both readers get the same file, but load_station keeps the fraction of 270.9 while
// load_station_form cuts it to 270. Both store into the same field, so the reader called last
// decides.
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

// 24 characters is the longest name that survives whole. Both readers are tried at that length and
// past it.
TEST_F(StationFile, NamesOfTwentyFourCharactersAndLonger)
{
    const std::string name_24 = "Twenty-four characters!!";
    ASSERT_EQ(name_24.size(), 24U);
    // Four decimals are enough to get the same float back for -33.9 and 18.4, so the checks below
    // can ask for equality.
    save_station(name_24, -33.9F, 18.4F, 10, -2);
    load_station();
    EXPECT_EQ(state().station.name, name_24);
    EXPECT_EQ(state().station.latitude, -33.9F);
    EXPECT_EQ(state().station.longitude, 18.4F);
    EXPECT_EQ(state().station.elevation, 10.0F);
    EXPECT_EQ(state().station.tz_setting, "TZ=xxx-2");
    // Without this the values left by load_station would satisfy the checks on load_station_form.
    reset_state();
    load_station_form();
    EXPECT_EQ(state().station_form.form_name, name_24);
    EXPECT_EQ(state().station.latitude, -33.9F);
    EXPECT_EQ(state().station.longitude, 18.4F);
    EXPECT_EQ(state().station.elevation, 10.0F);

    // The name line has 30 characters here. If its last six were left in the input, they would be
    // taken for the latitude and shift every item after them; latitude 1 shows that they are
    // skipped. The bare LF line ends are accepted as well.
    dir.write("nest.dat", name_24 + "++++++\n1\n2\n3\nTZ=xxx1");
    load_station();
    EXPECT_EQ(state().station.name, name_24) << "the rest of a longer name line is skipped";
    EXPECT_EQ(state().station.latitude, 1.0F);
    load_station_form();
    EXPECT_EQ(state().station_form.form_name, name_24);
    EXPECT_EQ(state().station.latitude, 1.0F);
}

// Hours and position are replaced by the defaults, while the name in the form stays. The values
// set beforehand all differ from the defaults, so each replacement can be seen.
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

// The form gets the zone's standard hours behind GMT and the text itself. A line that is refused
// or missing leaves the hours at 9 but empties the text.
TEST_F(StationFile, TheDialoguesReaderOffersTheFilesHoursAndLeavesTheTimeZoneInForce)
{
    struct Case {
        const char* why;
        std::string tz_line; // the file's fifth line; "" for a file of four lines
        int form_hours;
        std::string form_tz_setting;
    };
    // In January the southern zone is on daylight saving, 11 hours ahead of GMT, yet its standard
    // 10 are offered. Asia/Kolkata is 5 hours 30 minutes ahead: -5.5 cut toward zero is -5, where
    // rounding down would give -6.
    const std::array cases {
        Case { "the writer's own line", "TZ=xxx-3", -3, "TZ=xxx-3" },
        Case { "a daylight-saving rule: its standard time's hours", "TZ=CET-1CEST,M3.5.0,M10.5.0/3",
            -1, "TZ=CET-1CEST,M3.5.0,M10.5.0/3" },
        Case { "a southern rule, daylight saving in January", "TZ=AEST-10AEDT,M10.1.0,M4.1.0/3",
            -10, "TZ=AEST-10AEDT,M10.1.0,M4.1.0/3" },
        Case { "a US zone with its rule", "TZ=EST5EDT", 5, "TZ=EST5EDT" },
        Case { "a name in angle brackets", "TZ=<-03>3", 3, "TZ=<-03>3" },
        Case { "a zone name", "TZ=Europe/Berlin", -1, "TZ=Europe/Berlin" },
        Case { "half hours are cut toward zero", "TZ=Asia/Kolkata", -5, "TZ=Asia/Kolkata" },
        Case { "a refused value offers the hours as they were", "TZ=/dev/stdin", 9, "" },
        Case { "no TZ assignment: the same", "PATH=/tmp", 9, "" },
        Case { "no fifth line: the same", "", 9, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dir.write("nest.dat", "Here\r\n10\r\n20\r\n30\r\n" + c.tz_line);
        state().time_base.now = NOON_S;
        // The zone in force, the old hours and the old text differ from one another and from what
        // the cases expect of a zone that is taken, so a leftover cannot pass for a result.
        state().station.tz_setting = "TZ=xxx4";
        platform::apply_tz_setting("TZ=xxx4");
        state().station_form.form_hours = 9;
        state().station_form.form_tz_setting = "TZ=old";
        load_station_form();
        EXPECT_EQ(state().station_form.form_hours, c.form_hours);
        EXPECT_EQ(state().station_form.form_tz_setting, c.form_tz_setting);
        EXPECT_EQ(state().station.tz_setting, "TZ=xxx4");
        // 12 - 4 = 8: finding the hours of another zone must not leave that zone in force.
        EXPECT_EQ(local_hour(NOON_S), 8) << "the time zone in force stays";
    }
}

// Items the file lacks keep their earlier values, unlike a missing file, which brings the
// defaults. Items that are there need only white space between them, so one line can hold several.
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
        Case { "a time-zone item longer than 15 characters is kept whole",
            "n\n1\n2\n3\nTZ=CET-1CEST,M3.5.0,M10.5.0/3", 1.0F, "TZ=CET-1CEST,M3.5.0,M10.5.0/3" },
        Case { "a setting without = is kept and changes nothing", "n\n1\n2\n3\nnonsense", 1.0F,
            "nonsense" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set anew for each case, so that 7 and TZ=xxx7 can only mean a value that was kept.
        state().station.latitude = 7.0F;
        state().station.tz_setting = "TZ=xxx7";
        platform::apply_tz_setting("TZ=xxx7");
        dir.write("nest.dat", c.bytes);
        load_station();
        EXPECT_EQ(state().station.latitude, c.latitude);
        EXPECT_EQ(state().station.tz_setting, c.tz_setting);
        // The dialogue's reader gets the same bytes and has to come back from them; what it stores
        // is not compared.
        load_station_form();
    }
    // After "nonsense" the earlier setting is still in force.
    EXPECT_EQ(local_hour(NOON_S), 5);
}

// Needs neither a file nor shared state: is_time_zone_value judges the text alone, without the TZ=
// in front.
TEST(TimeZoneText, PosixTextsAndZoneNamesAreTakenAndTheRestRefused)
{
    struct Case {
        const char* why;
        std::string value; // after "TZ="
        bool taken;
    };
    // Month 13, week 6 and weekday 7 are each the accepted central European rule with one number
    // changed, so the refusal can come only from that number. The day numbers show their ends in
    // the same way: 0 and 365 are taken, J366 is not. Times within a rule may be negative or go up
    // to 167 hours.
    const std::array cases {
        Case { "the writer's own", "xxx5", true },
        Case { "hours ahead of GMT", "xxx-12", true },
        Case { "the default, a daylight-saving zone", "EST5EST", true },
        Case { "a central European rule", "CET-1CEST,M3.5.0,M10.5.0/3", true },
        Case { "a southern rule with a signed time", "AEST-10AEDT,M10.1.0,M4.1.0/3", true },
        Case { "Julian days and minutes", "NST3:30NDT,J60/2:00:00,J300", true },
        Case { "zero-based day numbers", "ABC5DEF,0,365", true },
        Case { "names in angle brackets", "<-03>3<-02>,M3.2.0,M11.1.0", true },
        Case { "a daylight-saving offset of its own", "LHST-10:30LHDT-11,M10.1.0,M4.1.0", true },
        Case { "a time of the extended rules", "EST5EDT,M3.2.0/-1,M11.1.0/167", true },
        Case { "a zone name", "Europe/Berlin", true },
        Case { "a zone name with _ and a sign", "Etc/GMT+5", true },
        Case { "a zone name with an underscore", "America/New_York", true },
        Case { "an absolute path", "/dev/stdin", false },
        Case { "a path up the tree", "../../etc/passwd", false },
        Case { "a dot", "posix/Europe/Berlin.bak", false },
        Case { "the C library's implementation-defined form", ":/dev/stdin", false },
        Case { "nothing", "", false },
        Case { "an escape sequence", "\x1b[2J", false },
        Case { "a blank", "EST 5", false },
        Case { "a rule with month 13", "CET-1CEST,M13.5.0,M10.5.0/3", false },
        Case { "a rule with week 6", "CET-1CEST,M3.6.0,M10.5.0/3", false },
        Case { "a rule with weekday 7", "CET-1CEST,M3.5.7,M10.5.0/3", false },
        Case { "one rule only", "CET-1CEST,M3.5.0", false },
        Case { "a name of two letters and a rule", "CE-1CEST,M3.5.0,M10.5.0", false },
        Case { "an offset of 25 hours and a rule", "CET-25CEST,M3.5.0,M10.5.0", false },
        Case { "minutes of one digit", "NST3:3NDT,M3.2.0,M11.1.0", false },
        Case { "an unclosed angle bracket", "<-03,M3.2.0,M11.1.0", false },
        Case { "day 366", "ABC5DEF,J366,J1", false },
        Case { "something after the rules", "CET-1CEST,M3.5.0,M10.5.0/3,x", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(is_time_zone_value(c.value), c.taken) << c.value;
    }
}

// Both ends of a range belong to it. Text that is no number counts as 0 and is then checked like
// any other value.
TEST(StationValues, TheRangesAndTheirEnds)
{
    struct Case {
        const char* why;
        const char* text;
        const StationValueRange& range;
        // Empty when the text is refused. 0 is a proper result, as "north" shows, so it could not
        // serve as the mark for a refusal.
        std::optional<float> value;
    };
    // NaN is neither below the lower end nor above the upper one, so a check that looks only for
    // values outside would let it through. 1e300 is past the largest float, about 3.4e38, and has
    // to be refused, not converted.
    const std::array cases {
        Case { "the north pole", "90", LATITUDE_RANGE, 90.0F },
        Case { "the south pole", "-90.0", LATITUDE_RANGE, -90.0F },
        Case { "past the pole", "90.001", LATITUDE_RANGE, std::nullopt },
        Case { "no number is 0, as strtod reads it", "north", LATITUDE_RANGE, 0.0F },
        Case { "not a number", "nan", LATITUDE_RANGE, std::nullopt },
        Case { "infinity", "-inf", LATITUDE_RANGE, std::nullopt },
        Case { "the date line east", "180", LONGITUDE_RANGE, 180.0F },
        Case { "the date line west", "-180", LONGITUDE_RANGE, -180.0F },
        Case { "past it", "180.5", LONGITUDE_RANGE, std::nullopt },
        Case { "the lowest", "-500", ELEVATION_RANGE, -500.0F },
        Case { "below it", "-500.5", ELEVATION_RANGE, std::nullopt },
        Case { "the highest", "9000", ELEVATION_RANGE, 9000.0F },
        Case { "above every mountain", "9001", ELEVATION_RANGE, std::nullopt },
        Case { "beyond single precision", "1e300", ELEVATION_RANGE, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(station_value_in_range(c.text, c.range), c.value);
    }
}

// Each bad number is replaced by its own default and reported on a line of its own, with the text
// as it stands in the file; the good items around it are still used.
TEST_F(StationFile, ValuesOutOfRangeGetTheirDefaultsAndAWarningInBothReaders)
{
    dir.write("nest.dat", "Far\r\n91\r\n-181\r\n9001\r\nTZ=xxx0");
    testing::internal::CaptureStderr();
    load_station();
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings,
        "tarvik: nest.dat: latitude \"91\" is not from -90 to 90 degrees; using 42.25\n"
        "tarvik: nest.dat: longitude \"-181\" is not from -180 to 180 degrees; using -83.75\n"
        "tarvik: nest.dat: elevation \"9001\" is not from -500 to 9000 metres; using 270\n");
    // A reference into the shared state, so the checks at the end see what the second reader
    // stored.
    const GroundStation& s = state().station;
    EXPECT_EQ(s.name, "Far");
    EXPECT_EQ(s.latitude, 42.25F);
    EXPECT_EQ(s.longitude, -83.75F);
    EXPECT_EQ(s.elevation, 270.0F);
    EXPECT_EQ(s.tz_setting, "TZ=xxx0") << "the other items are read as they are";

    // Moved away from 42.25, so that finding the default again proves load_station_form stored it.
    state().station.latitude = 1.0F;
    testing::internal::CaptureStderr();
    load_station_form();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), warnings);
    EXPECT_EQ(s.latitude, 42.25F) << "the dialogue offers the default, which it takes";
    EXPECT_EQ(s.elevation, 270.0F);
}

// A TZ item that is refused brings the default zone. This differs from a missing item or one that
// assigns another variable, which leave the zone in force.
TEST_F(StationFile, ARefusedOrOverlongTimeZoneGivesTheDefaultZone)
{
    struct Case {
        const char* why;
        std::string item;
        std::string warning;
    };
    // The second item has 3 + 253 = 256 characters, one more than is allowed.
    const std::array cases {
        Case { "a file to read", "TZ=/dev/stdin",
            "tarvik: nest.dat: \"TZ=/dev/stdin\" is neither a POSIX TZ text nor a zone name; using "
            "TZ=EST5EST\n" },
        Case { "longer than 255 characters", "TZ=" + std::string(253, 'A'),
            "tarvik: nest.dat: the TZ setting is longer than 255 characters; using TZ=EST5EST\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // With GMT+3 in force, hour 7 afterwards shows that the default zone was applied and not
        // merely stored.
        platform::apply_tz_setting("TZ=xxx-3");
        dir.write("nest.dat", "n\r\n1\r\n2\r\n3\r\n" + c.item);
        testing::internal::CaptureStderr();
        load_station();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
        EXPECT_EQ(state().station.tz_setting, "TZ=EST5EST");
        EXPECT_EQ(local_hour(NOON_S), 7) << "five hours behind GMT in January";
    }
    // 255 characters in all are kept whole.
    const std::string longest = "TZ=" + std::string(252, 'A');
    dir.write("nest.dat", "n\r\n1\r\n2\r\n3\r\n" + longest);
    testing::internal::CaptureStderr();
    load_station();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(state().station.tz_setting, longest);
}

} // namespace
