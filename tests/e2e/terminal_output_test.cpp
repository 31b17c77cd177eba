// What reaches the user's terminal, run as a user runs the program: names read from files are
// escaped there, old element sets are said in every mode, and standard output is UTF-8 while
// the files keep the PC's bytes.

#include "e2e/sample_run.h"
#include "platform/graphics/colors.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A name with a terminal's escape sequence, a bell and a code page 437 letter (0x81, "ü"), and
// what a terminal must be given of it.
const std::string HOSTILE_NAME = "BAD\x1b[2J\a\x81";
// The escape and bell bytes each become one "?", while the harmless "[2J" after the escape stays
// as plain text. Byte 0x81 becomes the two bytes of "ü" in UTF-8, so the nine bytes of the name
// give nine characters in ten bytes.
const std::string HOSTILE_NAME_ON_TERMINAL = "BAD?[2J?ü";

// Eight years after the sample's element sets; and a day after them.
constexpr const char* EIGHT_YEARS_ON = "2026-01-21T00:00:00Z";
constexpr const char* A_DAY_ON = "2018-01-21T00:00:00Z";
// Only the fixed start of the message; it stops before the part that depends on the element set
// and the clock, so one text serves for counting the warning in any run.
const std::string OLD_ELEMENTS_WARNING = "tarvik: the newest element set in TARV.DAT is";

// The band over the top of the 640x480 screen that the menu bar and the messages share.
constexpr int BAND_BOTTOM = 20;
// The last column, not the width: the columns of a 640 pixel wide screen run from 0 to 639.
constexpr int SCREEN_RIGHT = 639;
constexpr int MESSAGE_COLOR = LIGHTRED;
constexpr int MENU_LABEL_COLOR = LIGHTCYAN;

// Says which of the program's two outputs a case expects its text on.
enum class Stream { OUT, ERR };

// The sample element file with the first satellite's name line replaced, and a field of its
// element lines edited (nothing when find is empty).
std::string sample_elements_with(
    const std::string& name, const std::string& find = "", const std::string& replace = "")
{
    std::string sets = sample_file("tarv.dat");
    // The count runs up to the first line end, so the CRLF itself stays and the new name is still
    // a line of its own.
    sets.replace(0, sets.find("\r\n"), name);
    // Only the first occurrence is edited. If the sample does not contain the text, find gives
    // npos and replace throws std::out_of_range, so a changed sample cannot let a case run on
    // unedited elements. The edits below keep the length of the field, because element lines are
    // read by column.
    if (!find.empty())
        sets.replace(sets.find(find), find.size(), replace);
    return sets;
}

// The search resumes one character after each match, so overlapping occurrences would count too;
// the warning counted here cannot overlap itself.
std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(TerminalOutput, NamesFromTheElementFileReachTheTerminalEscapedAndInUtf8)
{
    struct Case {
        const char* why;
        std::vector<std::string> args;
        std::string elements;
        Stream stream;
        // Holds the text on both sides of the name as well, so a name cut short, or one with
        // something left behind it, does not match.
        std::string expected;
    };
    // Two cases share one edit: turning the epoch year from 18 to 19 puts the epoch after the
    // clock and also raises the line's digit sum by one, so its checksum no longer fits. One case
    // looks for the propagation warning, the other for the loader's.
    const std::array<Case, 6> cases { {
        { "the pass table", { "--passes", "--clock", A_DAY_ON }, sample_elements_with(HOSTILE_NAME),
            Stream::OUT, "  1 25544 " + HOSTILE_NAME_ON_TERMINAL + " 2018-01-21" },
        { "the pass table's CSV", { "--passes", "--csv", "--clock", A_DAY_ON },
            sample_elements_with(HOSTILE_NAME), Stream::OUT,
            "\n1,25544," + HOSTILE_NAME_ON_TERMINAL + ",2018-01-21T" },
        { "the positions table", { "--positions", "--clock", A_DAY_ON },
            sample_elements_with(HOSTILE_NAME), Stream::OUT,
            ",1," + HOSTILE_NAME_ON_TERMINAL + ",0," },
        { "the passes' cannot-be-propagated warning (an epoch in 2019)",
            { "--passes", "--clock", A_DAY_ON },
            sample_elements_with(HOSTILE_NAME, "98067A   18", "98067A   19"), Stream::ERR,
            "tarvik: satellite 1 (" + HOSTILE_NAME_ON_TERMINAL + ") cannot be propagated" },
        { "the loader's warning of a record whose checksum fails",
            { "--positions", "--clock", A_DAY_ON },
            sample_elements_with(HOSTILE_NAME, "98067A   18", "98067A   19"), Stream::ERR,
            "tarvik: TARV.DAT record 1 (" + HOSTILE_NAME_ON_TERMINAL + "): " },
        { "the positions' warning of a damaged set (mean motion 0)",
            { "--positions", "--clock", A_DAY_ON },
            sample_elements_with(HOSTILE_NAME, "15.54190080", "00.00000000"), Stream::ERR,
            "Satellite 1 (" + HOSTILE_NAME_ON_TERMINAL + "): mean motion " },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run({ "nest.dat" });
        run.dir().write("tarv.dat", c.elements);
        const ProgramResult r = run_tarvik(c.args, run.dir().path());
        // A satellite that cannot be used is only warned about; the run as a whole still succeeds.
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string& stream = c.stream == Stream::OUT ? r.out : r.err;
        EXPECT_NE(stream.find(c.expected), std::string::npos) << stream;
        // Both outputs are searched whichever one the case names, since a run may print the name
        // in its table and again in a warning. The "ü" itself is 0xC3 0xBC in UTF-8, so it cannot
        // be what puts an 0x81 there.
        for (const std::string* text : { &r.out, &r.err }) {
            EXPECT_EQ(text->find('\x1b'), std::string::npos) << "no escape reaches the terminal";
            EXPECT_EQ(text->find('\a'), std::string::npos) << "nor a bell";
            EXPECT_EQ(text->find('\x81'), std::string::npos) << "nor a code page 437 byte";
        }
    }
}

TEST(TerminalOutput, ThePassTableLinesUpANameOfCodePage437Letters)
{
    SampleRun run({ "nest.dat" });
    run.dir().write("tarv.dat", sample_elements_with("\x81\x81\x81\x81\x81\x81\x81\x81\x81"));
    const ProgramResult r
        = run_tarvik({ "--passes", "--clock", A_DAY_ON, "--hours", "2" }, run.dir().path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string header = r.out.substr(0, r.out.find('\n'));
    const std::size_t row_start = r.out.find("\n  1 ");
    // Must stop the test here: npos + 1 wraps round to 0, and the header would then be taken for
    // the row.
    ASSERT_NE(row_start, std::string::npos) << r.out;
    const std::string row
        = r.out.substr(row_start + 1, r.out.find('\n', row_start + 1) - row_start);
    // Nine letters of two bytes each: the AOS column starts nine characters after the name.
    EXPECT_EQ(row.find("üüüüüüüüü 2018-01-21"), header.find("Name"));
    // Positions in the row are bytes, and each of the nine letters takes one byte more than its
    // column. With the name at byte 10, its 18 bytes end before the blank at 28 and the date is at
    // byte 29; 29 - 9 gives column 20, which is 10 + 9 letters + 1 blank. The header is plain
    // ASCII there, so its bytes are its columns.
    EXPECT_EQ(row.find(" 2018-01-21") + 1 - 9, header.find("AOS UTC")) << header << "\n" << row;
}

// The count must be exactly one, which also catches a warning repeated for each instant of --count
// 3. The run with a screen comes after the loop because it is driven by a key script instead of
// arguments.
TEST(TerminalOutput, OldElementSetsAreSaidOnceOnStandardErrorInEveryMode)
{
    struct Case {
        const char* why;
        std::vector<std::string> args;
    };
    const std::array<Case, 4> cases { {
        { "the positions table", { "--positions", "--clock", EIGHT_YEARS_ON } },
        { "the positions table at several instants",
            { "--positions", "--clock", EIGHT_YEARS_ON, "--count", "3" } },
        { "the pass table", { "--passes", "--clock", EIGHT_YEARS_ON, "--hours", "2" } },
        { "the pass table's CSV",
            { "--passes", "--csv", "--clock", EIGHT_YEARS_ON, "--hours", "2" } },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run({ "tarv.dat", "nest.dat" });
        const ProgramResult r = run_tarvik(c.args, run.dir().path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(count_of(r.err, OLD_ELEMENTS_WARNING), 1U) << r.err;
        EXPECT_NE(r.err.find(" days older than the clock"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find(OLD_ELEMENTS_WARNING), std::string::npos) << "the table stays clean";
    }
    SampleRun window;
    const ProgramResult r = window.run("wait:3 End", EIGHT_YEARS_ON);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.err, OLD_ELEMENTS_WARNING), 1U) << "the screen run too: " << r.err;
}

TEST(TerminalOutput, OldElementSetsAreSaidOverTheTopBandForTwoSecondsAtStart)
{
    struct Case {
        const char* why;
        const char* clock;
        bool message_shown;
    };
    const std::array<Case, 2> cases { {
        { "eight years old", EIGHT_YEARS_ON, true },
        { "a day old: nothing to say", A_DAY_ON, false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        // The two snaps lie on either side of the two seconds: the first at 1 s, the second at 1 +
        // 1.5 = 2.5 s.
        const ProgramResult r
            = run.run("wait:1 snap:during.png wait:1.5 snap:after.png End", c.clock);
        ASSERT_EQ(r.status, 0) << r.err;
        const PngImage during = run.snap("during.png");
        const PngImage after = run.snap("after.png");
        const PngImage tracking = golden("tracking.png");
        // The message alone in light red, no key waited for; then the menu bar as it was.
        EXPECT_EQ(count_color(during, 0, 0, SCREEN_RIGHT, BAND_BOTTOM, MENU_LABEL_COLOR) == 0,
            c.message_shown);
        EXPECT_GT(count_color(during, 0, 0, SCREEN_RIGHT, BAND_BOTTOM, MESSAGE_COLOR), 100);
        // Takes a width and a height, so rows 0 to 20 are 21 rows.
        EXPECT_TRUE(same_pixels(after, 0, 0, tracking, 0, 0, after.width, BAND_BOTTOM + 1));
        // Works both ways: with old sets the band must differ from the plain tracking screen, and
        // with fresh ones it must already be identical at 1 s.
        EXPECT_EQ(same_pixels(during, 0, 0, tracking, 0, 0, during.width, BAND_BOTTOM + 1),
            !c.message_shown);
    }
}

TEST(TerminalOutput, StandardOutputIsUtf8AndTheFilesKeepThePcsBytes)
{
    // The selection list's second group shows the space station as "ISSé" (0x82 in code page
    // 437).
    std::string list = sample_file("tarv_lst.dat");
    // The start of the file's second line, past the two bytes of the first CRLF. The replacement
    // stops before the next CRLF, so the list keeps its number of lines.
    const std::size_t display_name = list.find("\r\n") + 2;
    list.replace(display_name, list.find("\r\n", display_name) - display_name, "ISS\x82");
    struct Case {
        const char* why;
        std::string keys; // a headless run; none for the screenless command
        std::vector<std::string> expected_out;
        std::string file;
        std::string file_start;
    };
    // The box is matched in pieces that join the end of one line to the start of the next, so its
    // corners and sides are checked without fixing its width or contents.
    const std::array<Case, 3> cases { {
        { "F8 draws its box in code page 437", "F8 Enter Enter Enter Enter Enter \"N\" Enter End",
            { "\n╒═══", "═╕\n│", "│\n╘═══", "═╛\n\nStation Name:" }, "nest.dat",
            "Wallops Island, VA\r\n" },
        { "F9 shows the display names it writes", "F9 \"y\" Space Space End",
            { " ISS (ZARYA)      ISSé        145.80" }, "tarv.dat", "ISS\x82\r\n1 25544U" },
        { "--update-elements does as F9", "", { " ISS (ZARYA)      ISSé        145.80" },
            "tarv.dat", "ISS\x82\r\n1 25544U" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run({ "tarv.dat", "nest.dat", "kep.log", "MWDB3.ALL", "MWDB5.CCI" });
        run.dir().write("tarv_lst.dat", list);
        // Cases without keys run the command with no screen; the others play their keys in a
        // headless run. Both work in the same directory, so the files are checked alike
        // afterwards.
        const ProgramResult r = c.keys.empty()
            ? run_tarvik({ "--update-elements" }, run.dir().path())
            : run.run(c.keys);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const std::string& part : c.expected_out)
            EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
        // 0xCD is the double horizontal line in code page 437. In UTF-8 it can only begin a
        // two-byte character, so two in a row never occur in valid output, whereas a single one
        // could.
        EXPECT_EQ(r.out.find("\xCD\xCD"), std::string::npos) << "no code page 437 box";
        EXPECT_EQ(r.out.find("ISS\x82"), std::string::npos) << "nor its letter";
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the file begins with these bytes, the raw 0x82 and the CRLF included.
        EXPECT_EQ(run.dir().read(c.file).rfind(c.file_start, 0), 0U) << run.dir().read(c.file);
    }
}

TEST(TerminalOutput, AKeyScriptsItemsReachTheTerminalEscapedInItsMessages)
{
    struct Case {
        const char* why;
        std::string keys;
        int status;
        std::string said; // a part of standard error
    };
    // The name contains no blank, so it stays one item of the script. An unknown item ends the
    // program with status 64, while a snap that fails is only reported and the script goes on to
    // End with status 0.
    const std::array<Case, 2> cases { {
        { "an item that is no key", "wait:0.5 " + HOSTILE_NAME + " End", 64,
            "item \"" + HOSTILE_NAME_ON_TERMINAL + "\": unknown key name" },
        { "a snap that cannot be written", "wait:0.5 snap:none/" + HOSTILE_NAME + ".png End", 0,
            "could not write none/" + HOSTILE_NAME_ON_TERMINAL + ".png" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        const ProgramResult result = run.run(c.keys);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << "no escape reaches the terminal";
    }
}

} // namespace
