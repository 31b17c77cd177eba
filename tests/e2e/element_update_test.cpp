// The element update (F9) as a user goes through it: the program run headless, the keys typed
// by key scripts, the text screen saved at each stage, the element file written byte for byte
// and the tracking screen that comes back with the satellites it holds.

#include "e2e/sample_run.h"
#include "e2e/text_screen_snap.h"
#include "platform/files/files.h"
#include "support/file_bytes.h"
#include "support/screen_geometry.h"
#include "support/unreplaceable_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// The satellite list at 640x480, its box included, and a row above it.
const ListBox LIST = tracking_list_box(MAX_SATELLITES);
const int LIST_LEFT = LIST.left;
const int LIST_RIGHT = LIST.right;
const int LIST_TOP = LIST.top - tracking_list_row_height();
constexpr int LIST_BOTTOM = 330; // below sixteen rows and the hint box under them

// The progress and count texts are compared byte for byte, so the doubled spaces inside them
// matter as much as the words.
const std::string COUNT_12 = "Number of satellites found (max 16) in TARV_LST.DAT:  12.";
// The trailing spaces belong to the text: the program echoes the typed answer right behind them,
// which is why the tests append "y", "Y", "n" or "N" directly to this string.
const std::string OVERWRITE_QUESTION = "TARV.DAT already exists.  OK to overwrite (Y/N)?  ";
// This note and the next begin with a space because they are appended to an entry's progress line,
// on the same row as its frequency.
const std::string NOT_FOUND = " **  NOT FOUND -- CHECK SPELLING  **";
const std::string INCOMPLETE = " **  INCOMPLETE ELEMENT SET  **";

// The sample list's progress lines, "%12s  %8s  %12s" of each entry.
const std::vector<std::string> SAMPLE_PROGRESS {
    " ISS (ZARYA)       ISS        145.80",
    "         HST       HST        2255.5",
    "     NOAA 18   NOAA 18        137.91",
    "     NOAA 19   NOAA 19        137.10",
    "     METOP-B   METOP-B        1701.3",
    "       TERRA     TERRA        8212.5",
    " OSCAR 7 (AO      AO-7        145.97",
    " SAUDISAT 1C     SO-50        436.80",
    " FUNCUBE-1 (     AO-73        145.94",
    " MOLNIYA 1-9  MOLN1-91        1000.0",
    "     GOES 16   GOES 16        1694.1",
    " METEOSAT-11     MSG-4        1691.0",
};

// The element file's record for a display name, two element lines of kep.log and a
// frequency text.
std::string record_of(
    const std::string& name, const std::string& set_lines, const std::string& frequency)
{
    // The set lines must bring their own line ends, as lines_after returns them; a line end is
    // added here just for the name and the frequency.
    return name + "\r\n" + set_lines + frequency + "\r\n";
}

// The two element lines after a name line of a file, with their line ends.
std::string lines_after(const std::string& file, const std::string& name_line)
{
    // Searching with the line end attached keeps a short name from matching a longer one that
    // starts with it: "SAT-1" does not stop at "SAT-10". The name line has to be in the file,
    // since a failed find is not checked and would spoil the positions computed from it.
    const std::size_t name = file.find(name_line + "\r\n");
    const std::size_t start = name + name_line.size() + 2;
    // The inner find ends the first element line, the 2 steps over its CR LF, the outer find ends
    // the second line and the last 2 takes in its CR LF. The result therefore runs from just after
    // the name line through both complete lines.
    const std::size_t end = file.find("\r\n", file.find("\r\n", start) + 2) + 2;
    return file.substr(start, end - start);
}

// Bells leave no mark in the expected text screens, so they are counted in the program's standard
// output instead.
int count_bells(const std::string& out)
{
    return static_cast<int>(std::count(out.begin(), out.end(), '\a'));
}

// Compares just the rectangle of the list, so that differences elsewhere on the two screens do not
// count. Both edges belong to the rectangle, hence the + 1 in its width and height.
bool same_list(const PngImage& a, const PngImage& b)
{
    return same_pixels(a, LIST_LEFT, LIST_TOP, b, LIST_LEFT, LIST_TOP, LIST_RIGHT - LIST_LEFT + 1,
        LIST_BOTTOM - LIST_TOP + 1);
}

// The tracking screen of a fresh start with this element file.
PngImage fresh_start_with_elements(const std::string& elements)
{
    // A run of its own, apart from the one under test, gives a reference picture made by the
    // program itself. A change in how the list is drawn then alters both pictures alike, and the
    // comparison still tests just which satellites are loaded.
    SampleRun run;
    run.dir().write("tarv.dat", elements);
    // EXPECT rather than ASSERT, because a GoogleTest ASSERT returns without a value and cannot be
    // used in a function that returns a picture.
    EXPECT_EQ(run.run("wait:0.5 snap:fresh.png End").status, 0);
    return run.snap("fresh.png");
}

// The selection list and kep.log of a run.
void write_input(SampleRun& run, const std::string& list, const std::string& kep_log)
{
    // tarv.dat is not touched here: the update meets the one the sample run starts with, so the
    // overwrite question comes up in each test that uses this.
    run.dir().write("tarv_lst.dat", list);
    run.dir().write("kep.log", kep_log);
}

// Follows one update through its stops: the question, the echoed answer waiting for a key, the
// finished search waiting for another key, and the tracking screen. It checks the same text twice,
// as screen rows and as raw output, because the bells and the order of line feeds show up just in
// the latter.
TEST(ElementUpdateKey, EveryStageOnTheTextScreenAndTheShippedFilesGiveTheShippedElementFile)
{
    SampleRun run;
    run.dir().write("tarv_lst.dat", sample_file("tarv_lst.dat"));
    run.dir().write("kep.log", sample_file("kep.log"));
    // Only the first record, so that the update has something to replace.
    const std::string sample = sample_file("tarv.dat");
    // The cut falls right before the second record's name line, which leaves the complete ISS
    // record and nothing of the next.
    run.dir().write("tarv.dat", sample.substr(0, sample.find("HST\r\n")));
    // The first Space starts the search and the second leaves the result screen, so done.txt has
    // to be taken between them. The wait gives the tracking screen time to be drawn before its
    // picture is saved.
    const ProgramResult result
        = run.run("F9 snap:question.txt \"y\" snap:one_more.txt Space snap:done.txt Space "
                  "wait:0.5 snap:after.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> asked { "", COUNT_12, "", OVERWRITE_QUESTION };
    EXPECT_EQ(run.dir().read("question.txt"), text_screen_of(asked));
    EXPECT_EQ(run.dir().read("one_more.txt"),
        text_screen_of({ "", COUNT_12, "", OVERWRITE_QUESTION + "y" }))
        << "y waits for one more key before the search";
    std::vector<std::string> done { "", COUNT_12, "", OVERWRITE_QUESTION + "y" };
    done.insert(done.end(), SAMPLE_PROGRESS.begin(), SAMPLE_PROGRESS.end());
    done.insert(done.end(), { "", "Press any key to continue..." });
    EXPECT_EQ(run.dir().read("done.txt"), text_screen_of(done));

    // The shipped list and kep.log must reproduce the shipped element file exactly, line ends and
    // number formats included.
    EXPECT_EQ(run.dir().read("tarv.dat"), sample);
    // The line feed goes before each progress line, not after it, as the program prints them; the
    // last line is thus followed directly by the blank line and the prompt.
    std::string progress;
    for (const std::string& line : SAMPLE_PROGRESS)
        progress += "\n" + line;
    EXPECT_EQ(result.out,
        "\n" + COUNT_12 + "\n\a\n" + OVERWRITE_QUESTION + "y" + progress
            + "\n\nPress any key to continue..." + FAREWELL);
    // The tracking screen lists all twelve, as a start with that file does.
    EXPECT_TRUE(same_list(run.snap("after.png"), fresh_start_with_elements(sample)));
    // The counter-check: the old one-record file must give a different picture, otherwise the
    // match above could also come from a list that was never reloaded.
    EXPECT_FALSE(same_list(run.snap("after.png"),
        fresh_start_with_elements(sample.substr(0, sample.find("HST\r\n")))));
}

// Six entries give four records, in the order of the list and not of kep.log. "SAT-1" is a prefix
// and takes the set of SAT-10, a blank name takes that set too, and SAT-13 may be copied twice
// under two display names. "sat-13" fails because case counts, and SAT-2 because its set is
// incomplete.
TEST(ElementUpdateKey, ListOrderCopiesPrefixesCaseAndIncompleteSets)
{
    SampleRun run;
    write_input(run, fixture_bytes("tarv_lst_edges.dat"), fixture_bytes("kep_prefixes.log"));
    const ProgramResult result
        = run.run("F9 \"Y\" Space snap:done.txt Space wait:0.5 snap:after.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string kep_log = fixture_bytes("kep_prefixes.log");
    const std::string sat_10 = lines_after(kep_log, "SAT-10");
    const std::string sat_13 = lines_after(kep_log, "SAT-13");
    // The frequency is written as a field of six characters, so 1.00 becomes "  1.00" with two
    // leading blanks, while 137.91 fills the field.
    const std::string expected = record_of("THIRTEEN", sat_13, "137.91")
        + record_of("ONE", sat_10, "145.80") + record_of("AGAIN", sat_13, "  1.00")
        + record_of("FIRST", sat_10, "  2.00");
    EXPECT_EQ(run.dir().read("tarv.dat"), expected);

    const std::vector<std::string> progress {
        "      SAT-13  THIRTEEN        137.91",
        "       SAT-1       ONE        145.80",
        "      SAT-13     AGAIN          1.00",
        "                 FIRST          2.00",
        "      sat-13     LOWER          3.00" + NOT_FOUND,
        "       SAT-2       TWO          4.00" + INCOMPLETE,
    };
    // The count is of entries in the list, taken before the search, so it says 6 although two of
    // them are not copied.
    std::vector<std::string> done { "", "Number of satellites found (max 16) in TARV_LST.DAT:  6.",
        "", OVERWRITE_QUESTION + "Y" };
    done.insert(done.end(), progress.begin(), progress.end());
    done.insert(done.end(), { "", "Press any key to continue..." });
    EXPECT_EQ(run.dir().read("done.txt"), text_screen_of(done));
    // The question's beep, and two for each entry not copied, just before its note.
    EXPECT_EQ(count_bells(result.out), 5);
    // Checks the place of the bells, which the total of 1 + 2 * 2 = 5 cannot show: they come after
    // the frequency and before the note.
    EXPECT_NE(result.out.find("3.00\a\a" + NOT_FOUND), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("4.00\a\a" + INCOMPLETE), std::string::npos) << result.out;

    EXPECT_TRUE(same_list(run.snap("after.png"), fresh_start_with_elements(expected)));
}

TEST(ElementUpdateKey, AnsweringNoLeavesTheOldFile)
{
    for (const char* answer : { "n", "N" }) {
        SCOPED_TRACE(answer);
        SampleRun run;
        write_input(run, fixture_bytes("tarv_lst_edges.dat"), fixture_bytes("kep_prefixes.log"));
        // No Space follows the answer: unlike "y", a no goes straight back to the tracking screen
        // without waiting for a key, and the expected output has no prompt after it.
        const ProgramResult result
            = run.run(std::string("F9 \"") + answer + "\" wait:0.5 snap:after.png End");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(run.dir().read("tarv.dat"), sample_file("tarv.dat"));
        EXPECT_EQ(result.out,
            "\nNumber of satellites found (max 16) in TARV_LST.DAT:  6.\n\a\n" + OVERWRITE_QUESTION
                + answer + FAREWELL);
        EXPECT_TRUE(same_list(run.snap("after.png"), golden("tracking.png")));
    }
}

// Entries past the sixteenth are dropped without a message: the count reads 16, not 20, and ISS-17
// to ISS-20 get no record. The groups share one satellite name, so this also shows that repeated
// names are kept as separate satellites.
TEST(ElementUpdateKey, TwentyGroupsGiveSixteenSatellites)
{
    std::string list;
    // The list says 145.8 while the expected records say 145.80: the frequency is reformatted, not
    // copied as text.
    for (int i = 1; i <= 20; ++i)
        list += "ISS (ZARYA)\r\nISS-" + std::to_string(i) + "\r\n145.8\r\n";
    SampleRun run;
    write_input(run, list, sample_file("kep.log"));
    const ProgramResult result = run.run("F9 \"y\" Space Space wait:0.5 snap:after.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\nNumber of satellites found (max 16) in TARV_LST.DAT:  16.\n"),
        std::string::npos);
    const std::string iss = lines_after(sample_file("kep.log"), "ISS (ZARYA)");
    std::string expected;
    for (int i = 1; i <= 16; ++i)
        expected += record_of("ISS-" + std::to_string(i), iss, "145.80");
    EXPECT_EQ(run.dir().read("tarv.dat"), expected);
    EXPECT_TRUE(same_list(run.snap("after.png"), fresh_start_with_elements(expected)));
}

// An empty list differs from a list whose satellites are all missing from kep.log: here the old
// file is replaced by an empty one, there it stays.
TEST(ElementUpdateKey, AnEmptyListWritesAnEmptyFileAndTheReloadFindsNoSatellite)
{
    SampleRun run;
    write_input(run, "", sample_file("kep.log"));
    // Down and Up after the picture move the selection while there is nothing to select; the exit
    // status shows that the program survives it.
    const ProgramResult result
        = run.run("F9 \"y\" Space Space wait:1.5 snap:after.png Down Up wait:1.5 End");
    ASSERT_EQ(result.status, 0) << result.err;
    // Existence is checked by itself so that the empty content below can be taken as an empty file
    // and not as a missing one.
    EXPECT_TRUE(std::filesystem::exists(run.dir().path() / "tarv.dat"));
    EXPECT_EQ(run.dir().read("tarv.dat"), "");
    EXPECT_EQ(result.out,
        "\nNumber of satellites found (max 16) in TARV_LST.DAT:  0.\n\a\n" + OVERWRITE_QUESTION
            + "y\n\nPress any key to continue..." + FAREWELL);
    const PngImage after = run.snap("after.png");
    EXPECT_FALSE(same_list(after, golden("tracking.png")));
    EXPECT_TRUE(same_list(after, fresh_start_with_elements("")));
}

TEST(ElementUpdateKey, WhenNoListedSatelliteIsFoundTheOldFileStays)
{
    struct Case {
        const char* why;
        std::string list;
        std::string kep_log;
    };
    const std::string two_listed = "ISS (ZARYA)\r\nISS\r\n145.8\r\nNOAA 19\r\nNOAA 19\r\n137.1\r\n";
    // kep.log is lowered and the list left as it is, so every name differs in case alone. The cast
    // to unsigned char is needed because std::tolower is undefined for negative char values.
    std::string lower_case = sample_file("kep.log");
    std::transform(lower_case.begin(), lower_case.end(), lower_case.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // The damaged content is built with an explicit length of 6 because it holds a zero byte;
    // without the length the string would end after three bytes.
    const std::array cases {
        Case { "the names in another case", two_listed, lower_case },
        Case { "an empty kep.log", two_listed, "" },
        Case { "an error page saved in its place", two_listed,
            "<html>\r\n<head><title>404 Not Found</title></head>\r\n</html>\r\n" },
        Case { "a damaged kep.log", two_listed, std::string("\x1f\x8b\x08\0\xff\xfe", 6) },
        Case { "only an incomplete set", "ISS (ZARYA)\r\nISS\r\n145.8\r\n",
            "ISS (ZARYA)\r\n1 25544U\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        write_input(run, c.list, c.kep_log);
        const ProgramResult result = run.run("F9 \"y\" Space Space wait:0.5 snap:after.png End");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(run.dir().read("tarv.dat"), sample_file("tarv.dat"));
        const std::string tail = "\a\n\nNone of these satellites is in KEP.LOG:  TARV.DAT is left "
                                 "as it was.\n\nPress any key to continue..."
            + std::string(FAREWELL);
        // Just the end of the output is compared, since the progress lines before it differ from
        // case to case.
        EXPECT_TRUE(result.out.ends_with(tail)) << result.out;
        // After the progress lines: the last entry's note comes just before it.
        EXPECT_TRUE(
            result.out.ends_with(NOT_FOUND + tail) || result.out.ends_with(INCOMPLETE + tail))
            << result.out;
        EXPECT_TRUE(same_list(run.snap("after.png"), golden("tracking.png")));
    }
}

TEST(ElementUpdateKey, FewerSatellitesBringTheSelectionBackIntoTheList)
{
    // Satellite 12 selected, then a list of three.
    SampleRun run;
    write_input(run,
        "ISS (ZARYA)\r\nISS\r\n145.8\r\nHST\r\nHST\r\n2255.5\r\nNOAA 18\r\nNOAA 18\r\n137.9\r\n",
        sample_file("kep.log"));
    // Up from the selection at the start lands on the last row, 12. The new list has three
    // entries, so that row no longer exists and the selection must come to rest on row 3, the last
    // one left.
    const ProgramResult result
        = run.run("Up wait:0.5 snap:before.png F9 \"y\" Space Space wait:0.5 snap:after.png End");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(selected_list_row(run.snap("before.png"), 12), 12);
    EXPECT_EQ(selected_list_row(run.snap("after.png"), 3), 3);
}

// Each case fails at a later step, which the expected output shows: a missing list before the
// question, a missing kep.log after the answer, and a blocked write after the whole search has
// been printed.
TEST(ElementUpdateKey, MissingFilesAndAFailedWriteLeaveTheOldFile)
{
    struct Case {
        const char* why;
        bool list;
        bool kep_log;
        bool blocked_write;
        // The scripts differ because without a list there is no question to answer, so a single
        // key dismisses the message.
        const char* keys;
        std::string out;
    };
    const std::string asked = "\nNumber of satellites found (max 16) in TARV_LST.DAT:  12.\n\a\n"
        + OVERWRITE_QUESTION + "y";
    std::string progress;
    for (const std::string& line : SAMPLE_PROGRESS)
        progress += "\n" + line;
    const std::array cases {
        Case { "no selection list", false, true, false, "F9 Space",
            "\a\nCan't open file TARV_LST.DAT.\n\nPress Any Key to Continue" },
        Case { "no kep.log", true, false, false, "F9 \"y\" Space Space",
            asked + "\a\nCan't open KEP.LOG\n\nPress Any Key to Continue\n" },
        Case { "the new element file cannot be written", true, true, true, "F9 \"y\" Space Space",
            asked + progress + "\a\nCan't open TARV.DAT\n\nPress Any Key to Continue\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SampleRun run;
        if (c.list)
            run.dir().write("tarv_lst.dat", sample_file("tarv_lst.dat"));
        if (c.kep_log)
            run.dir().write("kep.log", sample_file("kep.log"));
        // The old file differs from what the update would write.
        const std::string old_file = sample_file("tarv.dat").substr(0, 200);
        run.dir().write("tarv.dat", old_file);
        // Declared after the run, so it is destroyed before it at the end of each pass, and empty
        // in the cases that block nothing.
        std::optional<UnreplaceableFile> locked;
        if (c.blocked_write) {
            locked.emplace(run.dir().path() / "tarv.dat");
            // Where the block has no effect, just this case is passed over; a GTEST_SKIP would
            // mark the whole test as skipped although the other cases have run.
            if (!locked->works())
                continue; // needs root: UnreplaceableFile::SKIP_REASON
        }
        const ProgramResult result = run.run(std::string(c.keys) + " wait:0.5 End");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out + FAREWELL);
        EXPECT_EQ(run.dir().read("tarv.dat"), old_file);
    }
}

} // namespace
