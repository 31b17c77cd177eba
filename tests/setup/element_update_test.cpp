// The element update's work on the selection list and kep.log, without the screen; the
// dialogue itself is run by the whole-program tests.

#include "orbit/element_file.h"
#include "platform/files/files.h"
#include "platform/graphics/graphics.h"
#include "platform/headless_fixture.h"
#include "setup/element_update.h"
#include "support/element_records.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/unreplaceable_file.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Element lines of made-up sets: recognisable, not interpreted by the update.
std::string set_lines(const std::string& name, const std::string& tag)
{
    // Gives a name line and two element lines, each ending in CR LF. The tag makes it visible in a
    // result which set the lines were taken from.
    return name + "\r\n1 " + tag + " line one\r\n2 " + tag + " line two\r\n";
}

// The record the update writes for a set made by set_lines.
std::string written_record(
    const std::string& display_name, const std::string& tag, const std::string& frequency_text)
{
    // The name line is the display name from the list, not the name in kep.log. The frequency must
    // be passed in its final six-character form, such as "  1.00" for 1.
    return display_name + "\r\n1 " + tag + " line one\r\n2 " + tag + " line two\r\n"
        + frequency_text + "\r\n";
}

// SAT-10 stands before SAT-1 on purpose: a search for SAT-1 by prefix then stops at SAT-10, and
// the cases below rely on that order.
const std::string KEP_LOG = set_lines("SAT-10", "ten") + set_lines("SAT-1", "one")
    + set_lines("SAT-13", "thirteen") + set_lines("ISS (ZARYA)", "iss");

TEST(ElementUpdate, RecordsInTheListsOrder)
{
    using S = SetSearch;
    // The list is given as raw file text, three lines to a group: the name to look for, the
    // display name and the frequency.
    struct Case {
        const char* why;
        std::string list;
        std::string element_file;
        std::vector<SetSearch> results;
    };
    // In the first case the list asks for SAT-13 and then SAT-10, the reverse of their order in
    // KEP_LOG, and the records follow the list. The frequency 13 comes out as " 13.00", padded to
    // six characters. Several later cases look for plain ISS, which finds ISS (ZARYA) by its
    // beginning.
    const std::array cases {
        Case { "the list's order, not kep.log's", "SAT-13\r\nS13\r\n13\r\nSAT-10\r\nS10\r\n10\r\n",
            written_record("S13", "thirteen", " 13.00") + written_record("S10", "ten", " 10.00"),
            { S::FOUND, S::FOUND } },
        Case { "the same set copied twice", "SAT-13\r\nA\r\n1\r\nSAT-13\r\nB\r\n2\r\n",
            written_record("A", "thirteen", "  1.00") + written_record("B", "thirteen", "  2.00"),
            { S::FOUND, S::FOUND } },
        Case { "SAT-1 matches SAT-10 by prefix", "SAT-1\r\nONE\r\n145.8\r\n",
            written_record("ONE", "ten", "145.80"), { S::FOUND } },
        Case { "an empty name matches kep.log's first line", "\r\nFIRST\r\n1\r\n",
            written_record("FIRST", "ten", "  1.00"), { S::FOUND } },
        Case { "case counts: not found, nothing written", "sat-13\r\nX\r\n1\r\n", "",
            { S::NOT_FOUND } },
        Case { "a missing one leaves out only its record",
            "NOPE\r\nX\r\n1\r\nISS (ZARYA)\r\nISS\r\n145.800\r\n",
            written_record("ISS", "iss", "145.80"), { S::NOT_FOUND, S::FOUND } },
        Case { "a display name of exactly 8 characters is written whole",
            "ISS\r\nEIGHT-CH\r\n1\r\n", written_record("EIGHT-CH", "iss", "  1.00"), { S::FOUND } },
        Case { "a longer display name is cut to 8", "ISS\r\nNINE-CHAR\r\n1\r\n",
            written_record("NINE-CHA", "iss", "  1.00"), { S::FOUND } },
        Case { "an empty list writes an empty file", "", "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ElementUpdate update = build_element_file(parse_selection_list(c.list), KEP_LOG);
        EXPECT_EQ(update.element_file, c.element_file);
        // There is one result for each list entry, in the list's order, also for entries that
        // wrote no record. An empty list therefore gives no results at all.
        EXPECT_EQ(update.results, c.results);
    }
}

TEST(ElementUpdate, ElementLinesAreCopiedWithTheirOwnLineEnds)
{
    struct Case {
        const char* why;
        std::string kep_log;
        std::string element_file;
        SetSearch result;
    };
    // The name and frequency lines are written new with CR LF, while the element lines bring their
    // own ends, so the first case mixes both kinds in one record. In the last case the line has 2
    // + 140 = 142 characters; the cut at 131 leaves "1 " and 129 x's, and the line end after the
    // cut part is still copied.
    const std::array cases {
        Case { "LF lines stay LF lines", "A\n1 x\n2 x\n", "A\r\n1 x\n2 x\n  1.00\r\n",
            SetSearch::FOUND },
        Case { "a CR inside a line is copied", "A\r\n1 \rx\r\n2 x\r\n",
            "A\r\n1 \rx\r\n2 x\r\n  1.00\r\n", SetSearch::FOUND },
        // Copied without a line end, the frequency would join the element line and every later
        // record would be read out of step.
        Case { "a last element line without a line end gets CR LF", "A\r\n1 x\r\n2 x",
            "A\r\n1 x\r\n2 x\r\n  1.00\r\n", SetSearch::FOUND },
        Case { "a name line with one line after it: nothing written", "B\r\nA\r\n1 x\r\n", "",
            SetSearch::INCOMPLETE },
        Case { "a name line at the very end: nothing written", "B\r\n1 x\r\n2 x\r\nA\r\n", "",
            SetSearch::INCOMPLETE },
        Case { "an element line longer than 131 characters is cut there",
            "A\r\n1 " + std::string(140, 'x') + "\r\n2 x\r\n",
            "A\r\n1 " + std::string(129, 'x') + "\r\n2 x\r\n  1.00\r\n", SetSearch::FOUND },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The same one-entry list serves every case: look for A, show it as A, frequency 1. That
        // is why each written record ends in "  1.00".
        const ElementUpdate update
            = build_element_file(parse_selection_list("A\r\nA\r\n1\r\n"), c.kep_log);
        EXPECT_EQ(update.element_file, c.element_file);
        // Stops the case here if the count is wrong, since the next line reads the first result.
        ASSERT_EQ(update.results.size(), 1U);
        EXPECT_EQ(update.results[0], c.result);
    }
}

TEST(ElementUpdate, TheWrittenFileLoadsAsTheListSaysWithRealSets)
{
    // These are element lines that the loader can parse, unlike the made-up ones above, so the
    // written text can be read back as numbers.
    const std::string kep_log = std::string("ISS (ZARYA)\r\n") + std::string(ISS_LINE_1) + "\r\n"
        + std::string(ISS_LINE_2) + "\r\n";
    // Both entries reach the same set, one by its full name and one by the prefix ISS, and differ
    // only in display name and frequency.
    const ElementUpdate update = build_element_file(
        parse_selection_list("ISS (ZARYA)\r\nISS\r\n145.800\r\nISS\r\nSTATION\r\n437.8\r\n"),
        kep_log);
    // Reading the file back proves that the records stay in step. One line too many or too few in
    // the first record would spoil the name and numbers of the second.
    const std::vector<ElementSet> sets = parse_element_file(update.element_file);
    ASSERT_EQ(sets.size(), 2U);
    EXPECT_EQ(sets[0].name, "ISS");
    EXPECT_EQ(sets[0].frequency, 145.8);
    EXPECT_EQ(sets[1].name, "STATION");
    EXPECT_EQ(sets[1].frequency, 437.8);
    // The inclination and the revolution number both come from the second element line, so that
    // line must have arrived whole in the second record.
    EXPECT_EQ(sets[1].inclination, 51.6424);
    EXPECT_EQ(sets[1].revolution, 9561);
}

TEST(ElementUpdate, TheSampleListAndKepLogMakeTheSampleElementFile)
{
    const std::string data = std::string(TARVIK_SOURCE_DIR) + "/data/";
    // The three data files are tied together here: a change to the list or to kep.log needs the
    // matching change in tarv.dat.
    const ElementUpdate update = build_element_file(
        parse_selection_list(file_bytes(data + "tarv_lst.dat")), file_bytes(data + "kep.log"));
    EXPECT_EQ(update.results, std::vector<SetSearch>(12, SetSearch::FOUND));
    // The comparison is byte for byte, so line ends and padding count as well as the values.
    EXPECT_EQ(update.element_file, file_bytes(data + "tarv.dat"));
}

TEST(ElementUpdate, ProgressLinesAndNotes)
{
    // The frequency is passed as ready text and is not formatted again by progress_line.
    SelectionEntry entry { "ISS (ZARYA)", "ISS", "145.80" };
    // The three texts are right-aligned in columns of 12, 10 and 14 characters. ISS (ZARYA) has 11
    // characters and so gets one blank before it, and 145.80 gets eight.
    EXPECT_EQ(progress_line(entry), "\n ISS (ZARYA)       ISS        145.80");
    entry = { "", "EIGHT-CH", "1269.5" };
    // An empty name still takes its 12 columns: with the two blanks before EIGHT-CH that makes 14,
    // and the later columns stay in line.
    EXPECT_EQ(progress_line(entry), "\n              EIGHT-CH        1269.5");
    EXPECT_EQ(missing_set_note(SetSearch::NOT_FOUND), " **  NOT FOUND -- CHECK SPELLING  **");
    EXPECT_EQ(missing_set_note(SetSearch::INCOMPLETE), " **  INCOMPLETE ELEMENT SET  **");
    // A set that was found has no note, so a caller can print the note without asking for the
    // result first.
    EXPECT_EQ(missing_set_note(SetSearch::FOUND), "");
}

TEST(ElementUpdate, AFailedWriteLeavesTheOldFileWhole)
{
    TempDir dir;
    // write_element_file takes no path and works in the current folder, so the test has to stand
    // in its temporary folder before the first write.
    const ScopedWorkingDirectory cwd(dir.path());
    dir.write("TARV.DAT", "old satellites");
    EXPECT_TRUE(write_element_file("new"));
    EXPECT_EQ(dir.read("TARV.DAT"), "new") << "the existing file, whatever the case of its name";
    // The write must go to the file that is already there under its upper-case name, and not make
    // a second one beside it.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "tarv.dat"));

    // A file that cannot be replaced stops the write, and stays as it was.
    const UnreplaceableFile locked(dir.path() / "TARV.DAT");
    // Where the file cannot be made unreplaceable the rest proves nothing and is skipped; the
    // checks above have run by then.
    if (!locked.works())
        GTEST_SKIP() << UnreplaceableFile::SKIP_REASON;
    EXPECT_FALSE(write_element_file("newer"));
    // The content is that of the last successful write, neither empty nor partly overwritten.
    EXPECT_EQ(dir.read("TARV.DAT"), "new");
}

TEST(ElementUpdate, ANewElementFileGetsTheNameTheUpdateWrites)
{
    TempDir dir;
    const ScopedWorkingDirectory cwd(dir.path());
    EXPECT_TRUE(write_element_file("x"));
    // With no file of that name in any case, the lower-case name is used.
    EXPECT_EQ(dir.read("tarv.dat"), "x");
}

TEST(ElementUpdate, WithoutAnElementFileNothingIsAskedAndTheFileIsMade)
{
    TempDir dir;
    const ScopedWorkingDirectory cwd(dir.path());
    dir.write("tarv_lst.dat", "ISS\r\nSTATION\r\n145.8\r\n");
    dir.write("kep.log", set_lines("ISS (ZARYA)", "iss"));
    // The script holds a single key, which answers the closing prompt. With no element file
    // present there is no overwrite question to use it up.
    start_headless("Space");
    closegraph();
    // Capturing starts after the graphics start and stop, so that only the update's own text is
    // compared.
    testing::internal::CaptureStdout();
    run_element_update();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "\nNumber of satellites found (max 16) in TARV_LST.DAT:  1.\n"
        "\n         ISS   STATION        145.80\n\nPress any key to continue...");
    // The record bears the display name STATION, although the set was found as ISS (ZARYA).
    EXPECT_EQ(dir.read("tarv.dat"), written_record("STATION", "iss", "145.80"));
}

} // namespace

namespace {

TEST(ElementUpdate, MessagesAreMatchedByTheirNamesAndWrittenAsTwoLines)
{
    // Here kep.log holds orbit messages as CSV instead of element lines, and goes through the same
    // build_element_file call.
    const std::string csv = fixture_bytes("omm_hand_made.csv");
    const ElementUpdate update = build_element_file(
        parse_selection_list("MOLNIYA\r\nM\r\n1\r\nTOO BIG\r\nB\r\n2\r\nNO DRAG\r\nD\r\n3\r\n"
                             "iss\r\nI\r\n4\r\n"),
        csv);
    EXPECT_EQ(update.fault, "");
    // The last entry asks for iss in lower case and is not found: case counts for messages too.
    EXPECT_EQ(update.results,
        (std::vector<SetSearch> {
            SetSearch::FOUND, SetSearch::UNUSABLE, SetSearch::UNUSABLE, SetSearch::NOT_FOUND }));
    // The notes run parallel to the results, with an empty text for a set that was found. The two
    // UNUSABLE entries share one result, and only the note tells their reasons apart.
    EXPECT_EQ(update.notes,
        (std::vector<std::string> { "", " **  CATALOGUE NUMBER TOO LARGE  **",
            " **  INCOMPLETE RECORD: NO BSTAR  **", " **  NOT FOUND -- CHECK SPELLING  **" }));
    EXPECT_EQ(update.element_file,
        "M\r\n1 25485U 98054A   18020.59692113  .00001350  00000-0  30675-3 0  9990\r\n"
        "2 25485  61.9914  82.2968 7500781 275.3765 275.9103  2.00669830141494\r\n  1.00\r\n");

    const ElementUpdate cut = build_element_file(
        parse_selection_list("MOLNIYA\r\nM\r\n1\r\n"), csv.substr(0, csv.rfind(",U,")));
    EXPECT_EQ(cut.element_file, "") << "a kep.log that is not whole gives nothing";
    EXPECT_EQ(cut.fault, "line 9: 12 fields where the header names 18");
    EXPECT_EQ(kep_log_not_whole_message(cut),
        "\nKEP.LOG is not whole (line 9: 12 fields where the header names 18):  TARV.DAT is "
        "left as it was.\n\nPress Any Key to Continue\n");
}

TEST(ElementUpdate, F9ReportsUnusableMessagesAndAKepLogThatIsNotWhole)
{
    TempDir dir;
    const ScopedWorkingDirectory cwd(dir.path());
    dir.write("tarv_lst.dat", "ISS\r\nSTATION\r\n145.8\r\nTOO BIG\r\nBIG\r\n1\r\n");
    const std::string json = fixture_bytes("omm_hand_made.json");
    dir.write("kep.log", json);
    start_headless("Space");
    closegraph();
    testing::internal::CaptureStdout();
    run_element_update();
    // A missing or unusable set adds two bells and its note on its own progress line, after the
    // frequency. The count of 2 is that of the list's groups, not of the sets that could be used.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "\nNumber of satellites found (max 16) in TARV_LST.DAT:  2.\n"
        "\n         ISS   STATION        145.80"
        "\n     TOO BIG       BIG          1.00\a\a **  CATALOGUE NUMBER TOO LARGE  **"
        "\n\nPress any key to continue...");
    // Kept to compare with after the second run, which must leave the file untouched.
    const std::string written = dir.read("tarv.dat");
    EXPECT_EQ(written,
        "STATION\r\n" + std::string(ISS_LINE_1) + "\r\n" + std::string(ISS_LINE_2)
            + "\r\n145.80\r\n");

    // Cut short: the old file stays. The overwrite question is answered, then one more key.
    dir.write("kep.log", json.substr(0, json.size() / 2));
    // tarv.dat exists since the first run, so this time the overwrite question comes and the
    // script has to begin with its answer.
    start_headless("\"y\" Space Space");
    closegraph();
    testing::internal::CaptureStdout();
    run_element_update();
    const std::string said = testing::internal::GetCapturedStdout();
    // A fault in JSON is placed by byte, where the CSV fault above was placed by line. The number
    // depends on the fixture's length and is left out of the check.
    EXPECT_NE(said.find("\a\nKEP.LOG is not whole (byte "), std::string::npos) << said;
    EXPECT_TRUE(said.ends_with(":  TARV.DAT is left as it was.\n\nPress Any Key to Continue\n"))
        << said;
    // Agreeing to the overwrite is not enough to lose the old file: its bytes are the same as
    // before the run.
    EXPECT_EQ(dir.read("tarv.dat"), written);
}

} // namespace
