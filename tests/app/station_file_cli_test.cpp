// The station file "nest.dat" as the screenless pass table reads it: a time-zone setting kept
// whole with its daylight-saving rule, a setting that is no time zone refused at once instead
// of read as a file, and numbers out of their range replaced by their defaults, each with one
// warning line on standard error.

#include "support/program_run.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

#include <array>
#include <ctime>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

// The lines carry their own CR LF, so a test can swap a single one for another value without
// touching the rest.
constexpr const char* NAME_LINE = "Wallops Island, VA\r\n";
constexpr const char* LATITUDE_LINE = " 37.9462\r\n";
constexpr const char* LONGITUDE_LINE = "-75.4614\r\n";
constexpr const char* ELEVATION_LINE = "      12\r\n";
constexpr int SECONDS_PER_HOUR = 3600;

// Joins the parts in the order of the station file: name, latitude, longitude, elevation, time
// zone. The first three arguments must bring their line ends with them; the time-zone line is
// passed without one and so ends the file.
std::string station(const std::string& latitude, const std::string& longitude,
    const std::string& elevation, const std::string& tz_line)
{
    return NAME_LINE + latitude + longitude + elevation + tz_line;
}

// The coming 12 hours of NOAA 19's passes from the instant, as the table prints them.
ProgramResult noaa_19_passes(TempDir& dir, const std::string& clock, bool hold_stdin_open = false)
{
    // The clock and the span are fixed by the arguments, so two runs on the same files can be
    // compared byte for byte.
    ProgramRequest request;
    request.binary = TARVIK_BINARY;
    request.args = { "--passes", "--hours", "12", "--satellite", "NOAA 19", "--clock", clock };
    request.working_dir = dir.path();
    // With the input held open, a program that reads it blocks instead of seeing the end of input
    // at once. That is what makes an unwanted read show up as a timeout.
    request.hold_stdin_open = hold_stdin_open;
    // A run that waits on its input is ended well before the default timeout of the tests.
    request.timeout = std::chrono::seconds(10);
    return run_program(request);
}

// Reads the text as if it were UTC, also when it is a local time, so that the difference of two
// results is the zone's offset. timegm, unlike mktime, does not depend on the time zone of the
// machine that runs the tests.
std::int64_t utc_seconds(const std::string& date_time)
{
    // Cleared first, because strptime sets only the fields that its format names.
    std::tm tm {};
    strptime(date_time.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
    return static_cast<std::int64_t>(timegm(&tm));
}

// For every row of the table, AOS local minus AOS UTC in hours.
std::vector<int> local_minus_utc_hours(const std::string& table)
{
    // Two date-times with nothing but blanks between them: the first group is the AOS in UTC, the
    // second the same moment in local time. Text without such a pair gives no entry.
    static const std::regex ROW(
        R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) +(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d))");
    std::vector<int> hours;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), ROW);
         it != std::sregex_iterator(); ++it) {
        const std::int64_t difference_s = utc_seconds((*it)[2]) - utc_seconds((*it)[1]);
        // The division is exact for zones of whole hours: 14:30 local against 12:30 UTC is 7200 s
        // and gives 2, and five hours behind gives -18000 s and -5.
        hours.push_back(static_cast<int>(difference_s / SECONDS_PER_HOUR));
    }
    return hours;
}

TEST(StationFileCommandLine, ALongTimeZoneSettingKeepsItsDaylightSavingRule)
{
    struct Case {
        const char* why;
        const char* clock;
        int local_minus_utc_hours;
    };
    // The United States change their clocks on 11 March 2018, central Europe on 25 March.
    const std::array cases {
        Case { "20 March: still standard time in central Europe", "2018-03-20T12:00:00Z", 1 },
        Case { "26 March: summer time", "2018-03-26T12:00:00Z", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        dir.write("tarv.dat", file_bytes(SAMPLE_DATA_DIR + "tarv.dat"));
        // POSIX counts offsets westwards, so CET-1 is one hour ahead of UTC. M3.5.0 is the last
        // Sunday of March and M10.5.0/3 the last Sunday of October at 3 o'clock.
        dir.write("nest.dat",
            station(
                LATITUDE_LINE, LONGITUDE_LINE, ELEVATION_LINE, "TZ=CET-1CEST,M3.5.0,M10.5.0/3"));
        const ProgramResult r = noaa_19_passes(dir, c.clock);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<int> hours = local_minus_utc_hours(r.out);
        // With no rows found the loop below would check nothing and the case would pass, so an
        // empty list has to stop it.
        ASSERT_FALSE(hours.empty()) << r.out;
        for (const int h : hours)
            EXPECT_EQ(h, c.local_minus_utc_hours) << r.out;
    }
}

TEST(StationFileCommandLine, ASettingThatIsNoTimeZoneIsRefusedAtOnceForTheDefaultZone)
{
    struct Case {
        const char* why;
        std::string tz_line;
        std::string shown; // as the warning writes it
    };
    // The settings cover a device, a relative path, a control character and an empty value. In the
    // warning the escape character appears as a question mark, while the others are shown as
    // written.
    const std::array cases {
        Case {
            "standard input, which the C library would wait on", "TZ=/dev/stdin", "TZ=/dev/stdin" },
        Case {
            "a file outside the zone files", "TZ=../../../etc/passwd", "TZ=../../../etc/passwd" },
        Case { "an escape sequence", "TZ=\x1b[2J", "TZ=?[2J" },
        Case { "nothing after TZ=", "TZ=", "TZ=" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        dir.write("tarv.dat", file_bytes(SAMPLE_DATA_DIR + "tarv.dat"));
        dir.write("nest.dat", station(LATITUDE_LINE, LONGITUDE_LINE, ELEVATION_LINE, c.tz_line));
        // The last argument holds standard input open, without which the /dev/stdin case could
        // read an empty input and end normally.
        const ProgramResult r = noaa_19_passes(dir, "2018-01-21T00:00:00Z", true);
        // Checked first and fatally, since the status and output of a run that was cut short say
        // nothing about the zone.
        ASSERT_FALSE(r.timed_out) << "the program waited on its standard input";
        // A refused setting is not an error of the run: the table is still printed, in the default
        // zone.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("tarvik: nest.dat: \"" + c.shown
                      + "\" is neither a POSIX TZ text nor a zone name; using TZ=EST5EST\n"),
            std::string::npos)
            << r.err;
        // EST5EST: five hours behind GMT in January.
        const std::vector<int> hours = local_minus_utc_hours(r.out);
        ASSERT_FALSE(hours.empty()) << r.out;
        for (const int h : hours)
            EXPECT_EQ(h, -5) << r.out;
    }
}

TEST(StationFileCommandLine, ANumberOutOfItsRangeIsNamedAndItsDefaultUsed)
{
    // A valid POSIX setting with a made-up zone name, five hours behind UTC, so the time zone adds
    // no warning of its own to the ones compared below.
    const std::string tz_line = "TZ=xxx5";
    struct Case {
        const char* why;
        std::string file;
        std::string same_as; // the file whose passes the table must show
        const char* warning;
    };
    // The defaults written out as lines of the file. They have to agree with the values that the
    // warnings name, or the two tables would differ.
    const std::string default_latitude = " 42.2500\r\n";
    const std::string default_longitude = "-83.7500\r\n";
    const std::string default_elevation = "     270\r\n";
    // Each case spoils one number and keeps the others good, so the warning and the replaced value
    // can be traced to that line. The longitude and the last elevation lie just outside their
    // limits. "nan" needs its own case because it compares false with both limits, so a check for
    // too small or too large alone would let it pass.
    const std::array cases {
        Case { "a latitude past the pole",
            station(" 91.0000\r\n", LONGITUDE_LINE, ELEVATION_LINE, tz_line),
            station(default_latitude, LONGITUDE_LINE, ELEVATION_LINE, tz_line),
            "tarvik: nest.dat: latitude \"91.0000\" is not from -90 to 90 degrees; using 42.25\n" },
        Case { "a latitude that is no number",
            station("nan\r\n", LONGITUDE_LINE, ELEVATION_LINE, tz_line),
            station(default_latitude, LONGITUDE_LINE, ELEVATION_LINE, tz_line),
            "tarvik: nest.dat: latitude \"nan\" is not from -90 to 90 degrees; using 42.25\n" },
        Case { "a longitude past the date line",
            station(LATITUDE_LINE, "-180.5\r\n", ELEVATION_LINE, tz_line),
            station(LATITUDE_LINE, default_longitude, ELEVATION_LINE, tz_line),
            "tarvik: nest.dat: longitude \"-180.5\" is not from -180 to 180 degrees; using "
            "-83.75\n" },
        Case { "an elevation above every satellite",
            station(LATITUDE_LINE, LONGITUDE_LINE, "1e30\r\n", tz_line),
            station(LATITUDE_LINE, LONGITUDE_LINE, default_elevation, tz_line),
            "tarvik: nest.dat: elevation \"1e30\" is not from -500 to 9000 metres; using 270\n" },
        Case { "an elevation below the Dead Sea's shore",
            station(LATITUDE_LINE, LONGITUDE_LINE, "-501\r\n", tz_line),
            station(LATITUDE_LINE, LONGITUDE_LINE, default_elevation, tz_line),
            "tarvik: nest.dat: elevation \"-501\" is not from -500 to 9000 metres; using 270\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        dir.write("tarv.dat", file_bytes(SAMPLE_DATA_DIR + "tarv.dat"));
        // The table for the file with the default written in is made first. Then the same nest.dat
        // is overwritten with the faulty one, so the two runs differ in nothing but that line.
        dir.write("nest.dat", c.same_as);
        const ProgramResult expected = noaa_19_passes(dir, "2018-01-21T00:00:00Z");
        ASSERT_EQ(expected.status, 0) << expected.err;
        // An empty error output proves that the default, when written in the file, is itself
        // within the range.
        ASSERT_EQ(expected.err, "");
        dir.write("nest.dat", c.file);
        const ProgramResult r = noaa_19_passes(dir, "2018-01-21T00:00:00Z");
        EXPECT_EQ(r.status, 0) << r.err;
        // Equality instead of a search, so a second warning or other text on standard error fails
        // the case.
        EXPECT_EQ(r.err, c.warning);
        EXPECT_EQ(r.out, expected.out);
        // Two empty tables would be equal too; finding the satellite's name shows that there were
        // passes to compare.
        EXPECT_NE(r.out.find("NOAA 19"), std::string::npos) << r.out;
    }
}

TEST(StationFileCommandLine, TwoScreenlessCommandsAreAUsageError)
{
    struct Case {
        const char* why;
        std::vector<std::string> args;
        const char* message;
    };
    // Each pair is given in the order in which the message names the two options; a rendering
    // brings its two arguments along.
    const std::array cases {
        Case { "an update and the pass table", { "--update-elements", "--passes" },
            "tarvik: --update-elements and --passes cannot be used together" },
        Case { "a rendering and the positions", { "--render-print", "a.prn", "out", "--positions" },
            "tarvik: --render-print and --positions cannot be used together" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleFilesDir dir;
        dir.write("tarv_lst.dat", file_bytes(SAMPLE_DATA_DIR + "tarv_lst.dat"));
        dir.write("kep.log", "");
        const ProgramResult r = run_tarvik(c.args, dir.path());
        // 64 is EX_USAGE in the convention of sysexits.h, distinct from the status 2 of a missing
        // element file.
        EXPECT_EQ(r.status, 64);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The element file is compared byte for byte, so an update that ran before the refusal and
        // changed it would be seen.
        EXPECT_EQ(dir.read("tarv.dat"), file_bytes(SAMPLE_DATA_DIR + "tarv.dat"))
            << "nothing was run";
    }
}

} // namespace
