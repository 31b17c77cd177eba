/*
 * Loads element files from a temporary working directory and checks what reaches the shared
 * satellite table. A test writes its file, calls load_element_file() and then reads
 * state().satellites, the text on stderr or, for a missing file, the exit status of a child
 * process. Record n of the file lands in slot n, and the count tells how many slots are in use.
 * The last test asks for the age of loaded elements against clock values that it passes in itself.
 */
#include "orbit/element_file.h"
#include "state/element_loading.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "support/element_records.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

class ElementFileInDirectory : public testing::Test {
protected:
    void SetUp() override { reset_state(); }
    // The order of these two members matters: cwd is built from dir.path(), so dir must exist
    // first, and as members are destroyed in reverse, cwd goes before the directory it refers to.
    TempDir dir;
    ScopedWorkingDirectory cwd { dir.path() };
};

TEST_F(ElementFileInDirectory, LoadsIntoTheTableWhateverTheCaseOfTheName)
{
    dir.write("tarv.dat", repeated_records(3));
    load_element_file();
    const SatelliteTable& table = state().satellites;
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(table.elements[1].name, "SAT-1");
    EXPECT_EQ(table.elements[3].name, "SAT-3");
    EXPECT_EQ(table.elements[0].name, "") << "slot 0 is never a satellite";
}

// Loading does not clear the slots beyond the new count, so old satellites remain there. Code that
// walks the table has to stop at the count. After an empty file the selection is still 1 with no
// satellite behind it, so the selection alone does not show that there is one.
TEST_F(ElementFileInDirectory, ReloadingFewerRecordsLowersTheCountAndKeepsTheRest)
{
    dir.write("TARV.DAT", repeated_records(3));
    load_element_file();
    dir.write("TARV.DAT", repeated_records(1));
    load_element_file();
    const SatelliteTable& table = state().satellites;
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(table.elements[3].name, "SAT-3");
    dir.write("TARV.DAT", "");
    load_element_file();
    EXPECT_EQ(state().satellites.count, 0);
    EXPECT_EQ(state().satellites.selected, 1);
}

TEST_F(ElementFileInDirectory, AnLfFileLoadsLikeItsCrLfForm)
{
    const std::string lf = fixture_bytes("tarv_lf_three.dat");
    ASSERT_FALSE(lf.empty());
    std::string crlf;
    // Each line feed gets a carriage return put before it; other bytes are copied unchanged.
    for (const char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    dir.write("TARV.DAT", lf);
    load_element_file();
    const SatelliteTable& table = state().satellites;
    ASSERT_EQ(table.count, 3);
    EXPECT_EQ(table.elements[2].name, "MOLN1-91");
    EXPECT_EQ(table.elements[3].mean_motion, 1.00271237);
    const auto from_crlf = parse_element_file(crlf);
    ASSERT_EQ(from_crlf.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        // The parser returns its records from index 0 while the table starts at slot 1, hence the
        // shift by one.
        EXPECT_EQ(from_crlf[i].name, table.elements[i + 1].name);
        EXPECT_EQ(from_crlf[i].epoch_day, table.elements[i + 1].epoch_day);
        EXPECT_EQ(from_crlf[i].frequency, table.elements[i + 1].frequency);
    }
}

TEST_F(ElementFileInDirectory, AHandDamagedFileLoadsWhatItsLinesGive)
{
    dir.write("tarv.dat", fixture_bytes("tarv_damaged.dat"));
    load_element_file();
    const SatelliteTable& table = state().satellites;
    ASSERT_EQ(table.count, 3);
    EXPECT_EQ(table.elements[2].name, "A NAME LINE");
    EXPECT_EQ(table.elements[2].epoch_day, 20.89808844)
        << "the long line did not put it out of step";
    // A damaged record is kept with what could be read: here the inclination is 0 while the mean
    // motion of the same record came through. Zero can therefore mean that there was no usable
    // value.
    EXPECT_EQ(table.elements[2].inclination, 0.0);
    EXPECT_EQ(table.elements[2].mean_motion, 14.2);
    EXPECT_EQ(table.elements[3].name, "NOAA 19");
    EXPECT_EQ(table.elements[3].mean_motion, 14.12247534);
    EXPECT_EQ(table.elements[3].frequency, 0.0);
}

using ElementFileDeathTest = ElementFileInDirectory;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// is used under a second name. No file is written, so the directory is empty.
TEST_F(ElementFileDeathTest, AMissingFileEndsTheProgramWithAFailureStatus)
{
    // In this style the child process starts the test program afresh and runs just this test,
    // instead of going on from a fork of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            redirect_messages_to_stderr(true);
            load_element_file();
        },
        testing::ExitedWithCode(EXIT_STATUS_NO_ELEMENT_FILE),
        "\\*\\*  Could not find, or could not open, TARV.DAT  \\*\\*");
}

TEST_F(ElementFileInDirectory, RecordsThatAreNoElementSetsAreLoadedAsTheyReadWithAWarning)
{
    // A three-line file (name, line 1, line 2) saved under the name: its records slip by a line.
    std::string three_lines;
    // Records are read four lines at a time. The first takes ISS, its two element lines and the
    // name NOAA 19; the second then starts at an element line, whose beginning becomes its name,
    // "1 25544U 98". Only from there on do the lines fail to fit.
    for (const char* name : { "ISS", "NOAA 19", "GOES 16" })
        three_lines += name
            + ("\r\n" + std::string(ISS_LINE_1) + "\r\n" + std::string(ISS_LINE_2) + "\r\n");
    std::string bad_checksum = iss_record("SUMMED");
    // Changing the first 9 to 8 lowers the sum of the line's digits by one, so the check digit at
    // its end, the sum modulo 10, no longer agrees.
    bad_checksum[bad_checksum.find("9992")] = '8';
    struct Case {
        const char* why;
        std::string bytes;
        std::string warnings;
    };
    const std::array<Case, 3> cases { {
        { "a three-line file", three_lines,
            "tarvik: TARV.DAT record 2 (1 25544U 98): its element lines do not begin with \"1 \" "
            "and \"2 \"\n" },
        { "a checksum that fails", iss_record() + bad_checksum,
            "tarvik: TARV.DAT record 2 (SUMMED): the checksum of its first element line fails\n" },
        { "a good file", repeated_records(3), "" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dir.write("tarv.dat", c.bytes);
        testing::internal::CaptureStderr();
        load_element_file();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings);
        // A warning does not alter or drop a record: the table must hold just what the parser
        // makes of the same bytes.
        const auto sets = parse_element_file(c.bytes);
        ASSERT_EQ(state().satellites.count, static_cast<std::int16_t>(sets.size()));
        for (std::size_t i = 0; i < sets.size(); ++i) {
            EXPECT_EQ(state().satellites.elements[i + 1].name, sets[i].name) << "loaded unchanged";
            EXPECT_EQ(state().satellites.elements[i + 1].mean_motion, sets[i].mean_motion);
        }
    }
}

TEST_F(ElementFileInDirectory, OldAndFutureElementsAreNamedOnce)
{
    // The space station's set has its epoch at day 20.89808844 of 2018: 2018-01-20 21:33:15 GMT.
    dir.write("tarv.dat", iss_record() + iss_record("OTHER"));
    load_element_file();
    constexpr std::int64_t EPOCH_S = 1516483995;
    constexpr std::int64_t DAY_S = 86400;
    struct Case {
        const char* why;
        std::int64_t clock_s;
        const char* warning_start;
    };
    // The case just under thirty days stays a minute inside, clear of the rounding of the epoch to
    // whole seconds. A set dated half a day ahead passes without a warning, one dated three days
    // ahead does not.
    const std::array<Case, 5> cases { {
        { "a day old: current", EPOCH_S + DAY_S, "" },
        { "thirty days old: still current", EPOCH_S + 30 * DAY_S - 60, "" },
        { "nine years old", EPOCH_S + 3258 * DAY_S,
            "tarvik: the newest element set in TARV.DAT is 3258 days older than the clock" },
        { "dated hours after the clock", EPOCH_S - DAY_S / 2, "" },
        { "dated three days after the clock", EPOCH_S - 3 * DAY_S,
            "tarvik: the newest element set in TARV.DAT is dated 3 days after the clock" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto warning = element_age_warning(c.clock_s);
        // An empty text marks a case without a warning. It needs its own branch because
        // starts_with("") is true for any string. The message after EXPECT_FALSE is evaluated only
        // on failure, that is, when there is a warning to show.
        if (*c.warning_start == '\0') {
            EXPECT_FALSE(warning) << *warning;
        } else {
            ASSERT_TRUE(warning);
            EXPECT_TRUE(warning->starts_with(c.warning_start)) << *warning;
            EXPECT_TRUE(warning->ends_with("\n"));
        }
    }
    // The tolerance of 1e-4 days is 8.64 s, ample for an epoch rounded to a whole second.
    EXPECT_NEAR(epoch_age_days(1, EPOCH_S + DAY_S), 1.0, 1e-4);
}

} // namespace
