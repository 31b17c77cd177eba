#include "orbit/element_file.h"
#include "state/element_loading.h"
#include "state/messages.h"
#include "state/shared_state.h"
#include "support/element_records.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class ElementFileInDirectory : public testing::Test {
protected:
    void SetUp() override { reset_state(); }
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
    EXPECT_EQ(table.elements[2].inclination, 0.0);
    EXPECT_EQ(table.elements[2].mean_motion, 14.2);
    EXPECT_EQ(table.elements[3].name, "NOAA 19");
    EXPECT_EQ(table.elements[3].mean_motion, 14.12247534);
    EXPECT_EQ(table.elements[3].frequency, 0.0);
}

using ElementFileDeathTest = ElementFileInDirectory;

TEST_F(ElementFileDeathTest, AMissingFileEndsTheProgramWithAFailureStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            redirect_messages_to_stderr(true);
            load_element_file();
        },
        testing::ExitedWithCode(EXIT_STATUS_NO_ELEMENT_FILE),
        "\\*\\*  Could not find, or could not open, TARV.DAT  \\*\\*");
}

} // namespace
