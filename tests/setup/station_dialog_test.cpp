// The station dialogue run in this process on the headless machine, its answers typed by a key
// script: what each answer stores, what is asked again, and what the file then holds.

#include "platform/console/console.h"
#include "platform/console/text_screen.h"
#include "platform/files/files.h"
#include "platform/graphics/graphics.h"
#include "platform/headless_fixture.h"
#include "setup/station_dialog.h"
#include "state/shared_state.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/unreplaceable_file.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// A station file byte for byte as the writer forms it: five items with CR LF between them, no line
// end after the last, and the numbers right-aligned in eight columns. A run answered with Enter
// throughout therefore has to give back these same bytes.
constexpr const char* SAMPLE_STATION
    = "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3";
// The low half of a text attribute is the colour of the character, 14 for yellow, and the high
// half its background, 0 for black.
constexpr std::uint8_t YELLOW_ON_BLACK = 0x0E;

// A key script that types each answer and Enter.
std::string typed(const std::vector<std::string>& answers)
{
    // An empty answer adds Enter alone, which takes the value a question offers. The answers Home
    // and an empty one become "Home" Enter Enter.
    std::string script;
    for (const std::string& answer : answers) {
        if (!answer.empty()) {
            script += '"';
            for (const char c : answer) {
                // A bare quote would end the quoted text of the script early, so quotes and
                // backslashes get a backslash in front.
                if (c == '"' || c == '\\')
                    script += '\\';
                script += c;
            }
            script += "\" ";
        }
        script += "Enter ";
    }
    return script;
}

// The dialogue finds nest.dat through the working directory, so each test gets a temporary one of
// its own and starts from reset shared state.
class StationDialog : public testing::Test {
protected:
    void SetUp() override { reset_state(); }

    // Runs the dialogue with the answers typed; returns what it wrote to standard output.
    std::string run(const std::vector<std::string>& answers) { return run_script(typed(answers)); }

    std::string run_script(const std::string& script)
    {
        // The key script has to be in place before the first question is asked. The beep count and
        // the capture start after the set-up, so neither includes anything from it.
        start_headless(script);
        // The dialogue works on the text screen, so graphics mode is left first.
        closegraph();
        beeps_before = platform::beep_count();
        testing::internal::CaptureStdout();
        run_station_dialogue();
        return testing::internal::GetCapturedStdout();
    }

    // Counts from the mark that run_script sets just before the dialogue, so beeps of earlier runs
    // in the same test drop out.
    long beeps() const { return platform::beep_count() - beeps_before; }

    // The order of these two members matters: cwd is built from the path of dir, and being
    // declared later it is destroyed first, while the directory still exists.
    TempDir dir;
    ScopedWorkingDirectory cwd { dir.path() };
    long beeps_before = 0;
};

// Each case runs one whole dialogue on a fresh sample file. Six answers see it through; every
// answer that is refused needs one more entry in the list, so the cases with a repeated question
// have seven.
TEST_F(StationDialog, AnswersAndWhatTheFileThenHolds)
{
    // Longer than the 24 characters a name may have in the file but shorter than the input line,
    // so the cut seen in the file is the one made on storing: "Thirty characters of a n".
    const std::string name_30 = "Thirty characters of a name!!!";
    ASSERT_EQ(name_30.size(), 30U);
    struct Case {
        const char* why;
        std::vector<std::string> answers; // name, latitude, longitude, elevation, hours, last
        std::string file; // nest.dat afterwards
        long beeps; // the one before the last question included
    };
    // A refused latitude, longitude or elevation adds a beep to the one before the last question,
    // and so does N, which makes 2; refused hours add none. 65548 is 65536 + 12 and would pass as
    // 12 if it were cut to 16 bits before the range check. The elevation of zeros ending in 15
    // loses its last digit to the 19-character limit and so reads as 1.
    const std::array cases {
        Case { "Enter everywhere: the file's values and its time zone", { "", "", "", "", "", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3", 1 },
        Case { "new values", { "Home", "51.5", "-0.12", "35", "0", "Y" },
            "Home\r\n 51.5000\r\n -0.1200\r\n      35\r\nTZ=xxx0", 1 },
        Case { "latitude 90 is accepted", { "", "90", "", "", "", "" },
            "Wallops Island, VA\r\n 90.0000\r\n-75.4614\r\n      12\r\nTZ=xxx3", 1 },
        Case { "latitude 90.01 beeps and is asked again", { "", "90.01", "-90", "", "", "", "" },
            "Wallops Island, VA\r\n-90.0000\r\n-75.4614\r\n      12\r\nTZ=xxx3", 2 },
        Case { "latitude -90.5 beeps, then Enter keeps the file's",
            { "", "-90.5", "", "", "", "", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3", 2 },
        Case { "longitude -180 is accepted", { "", "", "-180", "", "", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-180.0000\r\n      12\r\nTZ=xxx3", 1 },
        Case { "longitude 180.5 beeps, 180 is accepted", { "", "", "180.5", "180", "", "", "" },
            "Wallops Island, VA\r\n 37.9462\r\n180.0000\r\n      12\r\nTZ=xxx3", 2 },
        Case { "text that is no number reads as 0", { "", "north", "west", "high", "late", "" },
            "Wallops Island, VA\r\n  0.0000\r\n  0.0000\r\n       0\r\nTZ=xxx0", 1 },
        Case { "not a number is no latitude", { "", "nan", "1", "", "", "", "" },
            "Wallops Island, VA\r\n  1.0000\r\n-75.4614\r\n      12\r\nTZ=xxx3", 2 },
        Case { "elevation 12.7 stores 12", { "", "", "", "12.7", "", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3", 1 },
        Case { "elevation -1 beeps and is asked again", { "", "", "", "-1", "7", "", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n       7\r\nTZ=xxx3", 2 },
        Case { "elevation -0.5 stores 0", { "", "", "", "-0.5", "", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n       0\r\nTZ=xxx3", 1 },
        Case { "elevation 32767 is the highest the file holds", { "", "", "", "32767", "", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n   32767\r\nTZ=xxx3", 1 },
        Case { "elevation 32768 beeps and is asked again", { "", "", "", "32768", "", "", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3", 2 },
        Case { "hours 13 are asked again without a beep", { "", "", "", "", "13", "-12", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx-12", 1 },
        Case { "hours -13 asked again, 12 accepted", { "", "", "", "", "-13", "12", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx12", 1 },
        Case { "hours that wrap a 16-bit number are asked again",
            { "", "", "", "", "65548", "1", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx1", 1 },
        Case { "a name of 30 characters is stored as 24", { name_30, "", "", "", "", "" },
            name_30.substr(0, 24) + "\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3", 1 },
        Case { "an answer is cut at 19 characters", { "", "", "", "00000000000000000015", "", "" },
            "Wallops Island, VA\r\n 37.9462\r\n-75.4614\r\n       1\r\nTZ=xxx3", 1 },
        Case { "no (two letters) writes the file", { "Other", "", "", "", "", "no" },
            "Other\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3", 1 },
        Case { "N alone leaves the file unchanged", { "Other", "", "", "", "", "N" },
            SAMPLE_STATION, 2 },
        Case { "n alone leaves the file unchanged", { "Other", "", "", "", "", "n" },
            SAMPLE_STATION, 2 },
        Case { "NNN is cut to NN, which writes", { "Other", "", "", "", "", "NNN" },
            "Other\r\n 37.9462\r\n-75.4614\r\n      12\r\nTZ=xxx3", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // An earlier case leaves its answers in the shared state and may have rewritten the file,
        // so both are put back before the next one.
        reset_state();
        dir.write("nest.dat", SAMPLE_STATION);
        run(c.answers);
        EXPECT_EQ(dir.read("nest.dat"), c.file);
        EXPECT_EQ(beeps(), c.beeps);
    }
}

// Compares the complete output, so the wording, the spacing and the place of each beep are all
// held fixed.
TEST_F(StationDialog, TheWholeTextOfARunWithEveryQuestionAskedAgain)
{
    dir.write("nest.dat", SAMPLE_STATION);
    // 95, 200, -3, 40000 and 13 are refused; the answer after each run of refusals is the one that
    // counts. The last, empty answer stands for Y, so the file is written.
    const std::string out
        = run({ "Pole", "95", "89.5", "200", "-75.25", "-3", "40000", "270.9", "13", "-5", "" });
    // The line character takes three bytes in UTF-8, so it is appended 77 times as a string; a
    // fill with a single char could not hold it.
    std::string across;
    for (int i = 0; i < 77; ++i)
        across += "═";
    // 19 blanks, 38 characters of title and 20 blanks make 77 columns, the width of the lines
    // above and below.
    const std::string title_row
        = std::string(19, ' ') + "Tarvik:  GROUND STATION UPDATE PROGRAM" + std::string(20, ' ');
    // Standard output carries the banner's code page 437 box in UTF-8.
    const std::string banner_on_terminal
        = "\n╒" + across + "╕\n│" + title_row + "│\n╘" + across + "╛";
    // A repeated question still offers the file's value, not the refused one, rounded to two
    // decimals: 37.9462 shows as 37.95. The beep of a refusal comes out just ahead of the repeated
    // question, while the hours are repeated without one.
    EXPECT_EQ(out,
        banner_on_terminal
            + "\n\nStation Name:  (<CR> =        Wallops Island, VA)  ==>  Pole\n"
              "Station Latitude (DD.dd):     (<CR> =  37.95 deg)  ==>  95\n"
              "\aStation Latitude (DD.dd):     (<CR> =  37.95 deg)  ==>  89.5\n"
              "Station Longitude (DD.DD):    (<CR> = -75.46 deg)  ==>  200\n"
              "\aStation Longitude (DD.DD):    (<CR> = -75.46 deg)  ==>  -75.25\n"
              "Station Elevation (msl):      (<CR> =  12.00 m  )  ==>  -3\n"
              "\aStation Elevation (msl):      (<CR> =  12.00 m  )  ==>  40000\n"
              "\aStation Elevation (msl):      (<CR> =  12.00 m  )  ==>  270.9\n"
              "Hours BEHIND GMT:  5 = US east coast (GMT-5),  -1 = central Europe (GMT+1)\n"
              "Hours from GMT:  (-12 - +12)  (<CR> =   3    hrs)  ==>  13\n"
              "Hours from GMT:  (-12 - +12)  (<CR> =   3    hrs)  ==>  -5\n"
              "\a\n\n Would you like to make these changes permanent?  ( Y/N, <CR> = Y)  \n");
    // The elevation 270.9 loses its fraction on the way to the file, and -5 hours behind GMT keeps
    // its sign in the TZ text.
    EXPECT_EQ(dir.read("nest.dat"), "Pole\r\n 89.5000\r\n-75.2500\r\n     270\r\nTZ=xxx-5");
}

// Three limits meet here: 19 characters for a number's line, 49 for the name's line and 24 for the
// name in the file.
TEST_F(StationDialog, TypingIsEchoedWithBackspaceAndCutAtItsBuffer)
{
    dir.write("nest.dat", SAMPLE_STATION);
    // Longer than both input lines, so each of them has to stop taking characters by itself.
    const std::string sixty(60, 'x');
    const std::string out
        = run_script("\"Homx\" Bksp \"e\" Enter \"" + sixty + "\" Enter Enter Enter Enter Enter");
    // Backspace is echoed as back, blank, back, which wipes the x and leaves the cursor where it
    // stood.
    EXPECT_NE(out.find("  ==>  Homx\b \be\nStation Latitude"), std::string::npos)
        << "Backspace takes the x back on the screen; the Enter echoed as a line end";
    EXPECT_NE(out.find("==>  " + std::string(19, 'x') + "\nStation Longitude"), std::string::npos)
        << "a latitude line stops taking characters at 19 (and x is no number: 0, accepted)";
    EXPECT_EQ(dir.read("nest.dat"), "Home\r\n  0.0000\r\n-75.4614\r\n      12\r\nTZ=xxx3");

    const std::string out_49 = run_script("\"" + sixty + "\" Enter Enter Enter Enter Enter Enter");
    // The line end directly after the 49th x is part of the text looked for, so a fiftieth
    // character would make the search fail.
    EXPECT_NE(out_49.find("==>  " + std::string(49, 'x') + "\n"), std::string::npos)
        << "the name line takes 49 characters";
    // 24 characters and CR LF are 26 bytes: of the 49 typed, the file gets the first 24.
    EXPECT_EQ(dir.read("nest.dat").substr(0, 26), std::string(24, 'x') + "\r\n");
}

// N refuses only the writing: the answers are in the shared state all the same. The second
// dialogue runs without a reset in between, so whatever it offers from the file must have been
// read again.
TEST_F(StationDialog, TheValuesAreTakenOverAndTheNextDialogueOffersTheFilesHours)
{
    dir.write("nest.dat", SAMPLE_STATION);
    run({ "Pole", "89.5", "10", "100", "-7", "N" });
    const StationForm& form = state().station_form;
    EXPECT_EQ(form.form_name, "Pole");
    EXPECT_EQ(form.form_hours, -7);
    EXPECT_EQ(state().station.latitude, 89.5F);
    EXPECT_EQ(state().station.longitude, 10.0F);
    EXPECT_EQ(state().station.elevation, 100.0F);
    EXPECT_EQ(dir.read("nest.dat"), SAMPLE_STATION);

    // The next dialogue offers the name, the numbers and the hours of the file, which N kept.
    const std::string out = run({ "", "", "", "", "", "" });
    EXPECT_NE(out.find("(<CR> =        Wallops Island, VA)"), std::string::npos) << out;
    EXPECT_NE(out.find("(<CR> =  37.95 deg)"), std::string::npos) << out;
    EXPECT_NE(out.find("(<CR> =   3    hrs)"), std::string::npos) << out;
    // This run ends with Enter, which writes; the values read from the file come out in the same
    // form, so the bytes do not change.
    EXPECT_EQ(dir.read("nest.dat"), SAMPLE_STATION);
}

TEST_F(StationDialog, WithoutAFileTheDefaultsAndFiveHours)
{
    // A value unlike the default of 5, so that the 5 offered below cannot be a leftover.
    state().station_form.form_hours = 9;
    const std::string out = run({ "", "", "", "", "", "" });
    // rfind with position 0 can match only at the start, so the message has to come before the
    // banner.
    EXPECT_EQ(out.rfind("** Could not open nest.dat.  Using default values. **", 0), 0U) << out;
    // The name is shown right-aligned in 25 columns; an empty one leaves 25 blanks.
    EXPECT_NE(out.find("(<CR> = " + std::string(25, ' ') + ")"), std::string::npos) << out;
    EXPECT_NE(out.find("(<CR> =  42.25 deg)"), std::string::npos) << out;
    EXPECT_NE(out.find("(<CR> = -83.75 deg)"), std::string::npos) << out;
    EXPECT_NE(out.find("(<CR> = 270.00 m  )"), std::string::npos) << out;
    EXPECT_NE(out.find("(<CR> =   5    hrs)"), std::string::npos) << out;
    // Taking every default writes a new file, with an empty first line for the missing name.
    EXPECT_EQ(dir.read("nest.dat"), "\r\n 42.2500\r\n-83.7500\r\n     270\r\nTZ=xxx5");
}

TEST_F(StationDialog, AFileThatCannotBeWrittenStaysWholeAndTheMessageIsShown)
{
    dir.write("nest.dat", SAMPLE_STATION);
    // Held until the end of the test, so the file still cannot be replaced while the dialogue
    // tries to write it.
    const UnreplaceableFile locked(dir.path() / "nest.dat");
    if (!locked.works())
        GTEST_SKIP() << UnreplaceableFile::SKIP_REASON;
    const std::string out = run({ "Other", "", "", "", "", "" });
    // The message follows the line end of the last question and is the last thing written.
    EXPECT_TRUE(out.ends_with("  \n** Could not open NEST.DAT. Not updating file. **")) << out;
    EXPECT_EQ(dir.read("nest.dat"), SAMPLE_STATION);
}

// Checks the banner as the program holds it, in code page 437, and the state of the screen after
// the dialogue returns.
TEST_F(StationDialog, TheBannerBoxAndTheScreenLeftCleared)
{
    // One byte for each column here, so a plain fill gives the 77 columns that the UTF-8 text has
    // to build piece by piece.
    const std::string across(77, '\xCD');
    const std::string title_row
        = std::string(19, ' ') + "Tarvik:  GROUND STATION UPDATE PROGRAM" + std::string(20, ' ');
    EXPECT_EQ(station_banner(),
        "\n\xD5" + across + "\xB8\n\xB3" + title_row + "\xB3\n\xD4" + across + "\xBE");

    dir.write("nest.dat", SAMPLE_STATION);
    run({ "", "", "", "", "", "N" });
    // Cleared yellow on black, the cursor at the top left.
    EXPECT_EQ(platform::text_screen_as_text(), std::string(25, '\n'));
    // The text of the screen says nothing about colours, so the attributes are checked cell by
    // cell; ASSERT_EQ stops at the first wrong one instead of reporting each.
    for (const auto& cell : platform::text_screen().cells)
        ASSERT_EQ(cell.attribute, YELLOW_ON_BLACK);
    // Cursor positions count from 1, so 1, 1 is the top left corner.
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
}

} // namespace
