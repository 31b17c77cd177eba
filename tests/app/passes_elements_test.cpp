// tarvik --passes --elements FILE: the passes of every set of a file of element sets, in the
// two-line form or as orbit mean-element messages, with the sets that cannot be read named and
// left out.

#include "support/csv_text.h"
#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The ISS set used below has its epoch at 2018-01-20T21:33:14, less than two and a half hours
// before this clock, so the search starts close to the elements.
constexpr const char* SAMPLE_CLOCK = "2018-01-21T00:00:00Z";
constexpr std::size_t MAX_FIELD = 6; // the CSV's max_elevation_deg

// The records of the sample tarv.dat: name, line 1, line 2 (the frequency line left out).
struct SampleSet {
    std::string name;
    std::string line_1;
    std::string line_2;
};

// Each record takes four lines, hence the step of 4. The condition asks only for the first three,
// so a last record without its frequency line still counts.
std::vector<SampleSet> sample_sets()
{
    const std::vector<std::string> lines = lines_of(file_bytes(SAMPLE_DATA_DIR + "tarv.dat"));
    std::vector<SampleSet> sets;
    for (std::size_t k = 0; k + 2 < lines.size(); k += 4)
        sets.push_back({ lines[k], lines[k + 1], lines[k + 2] });
    return sets;
}

// Unlike tarv.dat, this file is not read by a fixed step. Any line followed by one that starts
// with "1 " and one that starts with "2 " is taken as the name of a set, and other text is passed
// over a line at a time.
std::vector<SampleSet> kep_log_sets()
{
    const std::vector<std::string> lines = lines_of(file_bytes(SAMPLE_DATA_DIR + "kep.log"));
    std::vector<SampleSet> sets;
    for (std::size_t k = 0; k + 2 < lines.size(); ++k)
        if (lines[k + 1].rfind("1 ", 0) == 0 && lines[k + 2].rfind("2 ", 0) == 0) {
            sets.push_back({ lines[k], lines[k + 1], lines[k + 2] });
            // With the loop's own ++k this moves three lines on, so the lines of a set just taken
            // are not tried as the name of another.
            k += 2;
        }
    return sets;
}

// The two-line form's checksum: digits count their value, a minus sign counts 1, everything else
// 0, and the last digit of the sum is kept. "1 25544U" adds up to 1+2+5+5+4+4 = 21 and gives 1.
// Only the first 68 characters count, as the 69th is the checksum itself.
int checksum(const std::string& line)
{
    int sum = 0;
    for (std::size_t i = 0; i < 68 && i < line.size(); ++i) {
        if (line[i] >= '0' && line[i] <= '9')
            sum += line[i] - '0';
        else if (line[i] == '-')
            sum += 1;
    }
    return sum % 10;
}

std::string with_checksum(std::string line)
{
    // Cuts off the old checksum, or fills a short line with blanks, so that the new digit always
    // lands in column 69.
    line.resize(68, ' ');
    return line + std::to_string(checksum(line));
}

// A CSV row without the fields that differ between the two sources: the number (the set's
// place in its file) and the frequency (none in a file of sets).
std::string without_number_and_frequency(const std::string& row)
{
    std::vector<std::string> fields = split(row, ',');
    // The places skipped below, 0 for the number and 12 for the frequency, are right only for a
    // row of 16 fields.
    EXPECT_EQ(fields.size(), 16U) << row;
    std::string kept;
    for (std::size_t f = 0; f < fields.size(); ++f)
        if (f != 0 && f != 12)
            kept += fields[f] + ",";
    // Each of the 14 fields kept is followed by a comma, the last one too. An empty field
    // therefore still shows, and the string begins with the catalogue number and the name.
    return kept;
}

// Drops the header by its place, without looking at what it says. Output with only a header gives
// an empty list, which the callers check for where they need passes.
std::vector<std::string> data_rows(const std::string& csv)
{
    std::vector<std::string> rows = lines_of(csv);
    EXPECT_FALSE(rows.empty());
    if (!rows.empty())
        rows.erase(rows.begin());
    return rows;
}

enum class SetCopies { ONCE, TWICE };

// `count` sets made from kep.log's, each with its own mean anomaly and catalogue number. TWICE
// writes each set a second time under the next catalogue number: the two give the same passes,
// told apart by their numbers alone.
std::string many_sets(int count, SetCopies copies)
{
    // A template is used again once i passes the number of sets in kep.log, and the mean anomaly
    // then sets the copies apart.
    const std::vector<SampleSet> base = kep_log_sets();
    EXPECT_GE(base.size(), 20U);
    std::string file;
    // The number goes up by one with each set written: 2000 single sets take 60000 to 61999, 100
    // twins 60000 to 60199. It has to stay at five digits to fit its columns.
    int catalogue_number = 60000;
    for (int i = 0; i < count; ++i) {
        const SampleSet& s = base[static_cast<std::size_t>(i) % base.size()];
        char anomaly[16];
        // Eight characters with four decimals, the exact width of the field replaced below. For i
        // = 50 the product is 365.5, the remainder 5.5 and the text "  5.5000". The remainder
        // keeps the angle below 360.
        std::snprintf(anomaly, sizeof anomaly, "%8.4f", std::fmod(i * 7.31, 360.0));
        for (int copy = 0; copy < (copies == SetCopies::TWICE ? 2 : 1); ++copy) {
            char catalogue[16];
            std::snprintf(catalogue, sizeof catalogue, "%05d", catalogue_number++);
            std::string line_1 = s.line_1;
            std::string line_2 = s.line_2;
            // Offset 2 and length 5 are the catalogue number's columns, and both lines must carry
            // the same one. The replacement has the same length, so the columns after it do not
            // move.
            line_1.replace(2, 5, catalogue);
            line_2.replace(2, 5, catalogue);
            line_2.replace(43, 8, anomaly);
            // The checksums come last because the edits above make the old ones wrong, and a set
            // with a wrong checksum is left out. Both copies of a twin get the same name, which is
            // built from i.
            file += "SET " + std::to_string(i) + "\n" + with_checksum(line_1) + "\n"
                + with_checksum(line_2) + "\n";
        }
    }
    return file;
}

// The blank-separated cells of each row of the table, heading included.
std::vector<std::vector<std::string>> table_cells(const std::string& table)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines_of(table)) {
        std::istringstream in(line);
        std::vector<std::string> cells;
        // Reading with >> skips any run of blanks, so two tables compare equal even if their
        // columns are padded differently. A name of two words becomes two cells, which does no
        // harm as both sides are split alike.
        for (std::string cell; in >> cell;)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Each test gets a fresh directory that holds the sample files, writes its own element file into
// it and runs the program there. The tests mostly compare two runs with each other, not with
// stored output, so sets from --elements are measured against tarv.dat, and many threads against
// one.
class PassesFromElementsFile : public testing::Test {
protected:
    SampleFilesDir dir;

    // Always asks for CSV and the fixed clock, with the caller's options after them. Tests that
    // need the table form or other hours build their own argument list.
    ProgramResult passes(std::vector<std::string> more) const
    {
        std::vector<std::string> args { "--passes", "--clock", SAMPLE_CLOCK, "--csv" };
        args.insert(args.end(), more.begin(), more.end());
        return run_tarvik(args, dir.path());
    }
};

TEST_F(PassesFromElementsFile, TheSetsGiveThePassesTheyGiveFromTheElementFile)
{
    // The sample sets in the three forms a file may have: with name lines, without, and as
    // orbit mean-element messages (the one line a set that kep.log's messages have).
    const std::vector<SampleSet> sets = sample_sets();
    ASSERT_GE(sets.size(), 10U);
    std::string named;
    std::string nameless;
    for (const SampleSet& s : sets) {
        // One file has CR LF line ends and the other plain LF, so both kinds are read in this
        // test. A CR left on a line would show up in the name or break the set.
        named += s.name + "\r\n" + s.line_1 + "\r\n" + s.line_2 + "\r\n";
        nameless += s.line_1 + "\n" + s.line_2 + "\n";
    }
    dir.write("named.tle", named);
    dir.write("nameless.txt", nameless);
    const struct {
        // The place in tarv.dat counted from 1, as --satellite takes it. It is one more than the
        // index into sets: record 10 goes with sets[9], record 11 with sets[10].
        std::size_t record;
        std::string selector; // --satellite with --elements
        const char* file;
        const char* why;
    } cases[] = {
        { 1, "ISS", "named.tle", "the start of a name" },
        { 1, "iss", "named.tle", "regardless of case" },
        { 3, "NOAA 18", "named.tle", "a whole name" },
        { 2, "20580", "named.tle", "a catalogue number" },
        { 10, sets[9].line_1.substr(2, 5), "nameless.txt", "a catalogue number, no name lines" },
        { 11, sets[10].line_1.substr(2, 5), "named.tle", "a deep-space set" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The same satellite from both sources: by its number from tarv.dat, by the case's
        // selector from the written file.
        const ProgramResult from_tarv = passes({ "--satellite", std::to_string(c.record) });
        const ProgramResult from_file = passes({ "--elements", c.file, "--satellite", c.selector });
        ASSERT_EQ(from_tarv.status, 0) << from_tarv.err;
        ASSERT_EQ(from_file.status, 0) << from_file.err;
        EXPECT_EQ(from_file.err, "");
        const std::vector<std::string> expected = data_rows(from_tarv.out);
        const std::vector<std::string> got = data_rows(from_file.out);
        // Two empty lists would agree, so there must be passes to compare.
        ASSERT_GT(expected.size(), 0U);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t r = 0; r < got.size(); ++r) {
            const std::vector<std::string> fields = split(got[r], ',');
            EXPECT_EQ(fields[12], "") << "no frequency: " << got[r];
            // With name lines all but the two fields left out must agree. Without them the name is
            // cut from both sides: 6 is the five digits of the catalogue number and a comma.
            // "25544,ISS,2018..." loses 6 + 3 characters and "25544,,2018..." loses 6, and both
            // leave ",2018...". So the name has to be empty in the second case.
            if (std::string(c.file) == "named.tle")
                EXPECT_EQ(without_number_and_frequency(got[r]),
                    without_number_and_frequency(expected[r]));
            else
                EXPECT_EQ(without_number_and_frequency(got[r]).substr(6),
                    without_number_and_frequency(expected[r])
                        .substr(6 + split(expected[r], ',')[2].size()))
                    << "the same but the name";
        }
    }
}

TEST_F(PassesFromElementsFile, MessagesGiveThePassesOfTheirTwoLineSet)
{
    // The ISS of the sample as an orbit mean-element message, in CSV and in JSON.
    dir.write("iss.csv",
        "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
        "ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,"
        "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\r\n"
        "ISS,1998-067A,2018-01-20T21:33:14.841216,15.54190080,.0003646,51.6424,32.9776,28.7227,"
        "39.5332,0,U,25544,999,9561,.3855E-4,.00002078,0\r\n");
    // The same values as in the CSV, but written as JSON numbers: .3855E-4 there is 3.855e-5 here,
    // and 15.54190080 is 15.5419008. The passes must not depend on the spelling.
    dir.write("iss.json",
        "[{\"OBJECT_NAME\":\"ISS\",\"OBJECT_ID\":\"1998-067A\","
        "\"EPOCH\":\"2018-01-20T21:33:14.841216\",\"MEAN_MOTION\":15.5419008,"
        "\"ECCENTRICITY\":0.0003646,\"INCLINATION\":51.6424,\"RA_OF_ASC_NODE\":32.9776,"
        "\"ARG_OF_PERICENTER\":28.7227,\"MEAN_ANOMALY\":39.5332,\"EPHEMERIS_TYPE\":0,"
        "\"CLASSIFICATION_TYPE\":\"U\",\"NORAD_CAT_ID\":25544,\"ELEMENT_SET_NO\":999,"
        "\"REV_AT_EPOCH\":9561,\"BSTAR\":3.855e-5,\"MEAN_MOTION_DOT\":2.078e-5,"
        "\"MEAN_MOTION_DDOT\":0}]");
    const ProgramResult from_tarv = passes({ "--satellite", "1" });
    ASSERT_EQ(from_tarv.status, 0) << from_tarv.err;
    const std::vector<std::string> expected = data_rows(from_tarv.out);
    // Makes sure that the ISS has several passes in the time searched, so that the comparisons
    // below have rows to work on.
    ASSERT_GT(expected.size(), 3U);
    for (const char* file : { "iss.csv", "iss.json" }) {
        SCOPED_TRACE(file);
        for (const char* model : { "kepler", "sgp4" }) {
            SCOPED_TRACE(model);
            // The reference is run again for each model, so a message is compared only with the
            // two-line set under the same model.
            const ProgramResult a = passes({ "--satellite", "1", "--model", model });
            // No --satellite here, as each file holds a single set.
            const ProgramResult b = passes({ "--elements", file, "--model", model });
            ASSERT_EQ(b.status, 0) << b.err;
            EXPECT_EQ(b.err, "");
            const std::vector<std::string> want = data_rows(a.out);
            const std::vector<std::string> got = data_rows(b.out);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t r = 0; r < got.size(); ++r)
                EXPECT_EQ(
                    without_number_and_frequency(got[r]), without_number_and_frequency(want[r]));
        }
    }
}

TEST_F(PassesFromElementsFile, ANamePrefixTakesEverySetItBegins)
{
    const std::vector<SampleSet> sets = sample_sets();
    std::string named;
    for (const SampleSet& s : sets)
        named += s.name + "\n" + s.line_1 + "\n" + s.line_2 + "\n";
    dir.write("sets.tle", named);
    // The lower-case prefix fits two names of the sample. Unlike a whole name or a catalogue
    // number, it has to select them both.
    const ProgramResult r = passes({ "--elements", "sets.tle", "--satellite", "noaa" });
    ASSERT_EQ(r.status, 0) << r.err;
    // A set, because every satellite has a row for each of its passes.
    std::set<std::string> names;
    for (const std::string& row : data_rows(r.out))
        names.insert(split(row, ',')[2]);
    EXPECT_EQ(names, (std::set<std::string> { "NOAA 18", "NOAA 19" }));
    const ProgramResult none = passes({ "--elements", "sets.tle", "--satellite", "NOSUCH" });
    // A selector that fits nothing is bad input, with the same status 64 as for tarv.dat, not a
    // run with an empty table.
    EXPECT_EQ(none.status, 64);
    // Only the part up to the quoted selector is compared, so the rest of the message is not fixed
    // here.
    EXPECT_NE(none.err.find("--satellite: no satellite \"NOSUCH\""), std::string::npos) << none.err;
}

TEST_F(PassesFromElementsFile, TheOutputIsTheSameWhateverTheNumberOfThreads)
{
    // Enough sets to give each of the 15 threads a good deal of work, so that results which finish
    // out of order would show in the output.
    dir.write("many.tle", many_sets(2000, SetCopies::ONCE));
    const ProgramResult one = passes({ "--elements", "many.tle", "--jobs", "1" });
    const ProgramResult many = passes({ "--elements", "many.tle", "--jobs", "15" });
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.err, "");
    // A large count guards against a run that quietly drops sets, which the comparison of the two
    // outputs alone would not notice.
    EXPECT_GT(data_rows(one.out).size(), 5000U);
    EXPECT_EQ(one.out, many.out);
    EXPECT_EQ(one.err, many.err);
}

// With --top the search keeps only the best so many passes of each thread: the rows are the
// first of the whole order, ties of AOS and elevation between twin sets included, as CSV and as
// the table, on one thread and on many.
TEST_F(PassesFromElementsFile, TopGivesTheFirstRowsOfTheWholeOrderOnAnyNumberOfThreads)
{
    // 100 sets written twice make 200, so every pass has a twin with the same times and angles,
    // and a cut at --top can fall between the two.
    dir.write("twins.tle", many_sets(100, SetCopies::TWICE));
    struct Case {
        const char* why;
        std::vector<std::string> options;
        std::size_t top;
    };
    // The counts are chosen per case, from a single row up to far more than there are. The filters
    // --visible-only and --min-elevation are in because the count must apply to the passes left
    // after them.
    const std::array<Case, 7> cases { {
        { "by AOS", {}, 25 },
        { "by highest elevation", { "--sort", "max-elevation" }, 40 },
        { "by satellite", { "--sort", "satellite" }, 30 },
        { "the one highest", { "--sort", "max-elevation" }, 1 },
        { "visible passes by elevation", { "--sort", "max-elevation", "--visible-only" }, 9 },
        { "high passes by AOS", { "--min-elevation", "40" }, 15 },
        { "more than there are", { "--sort", "satellite", "--visible-only" }, 100000 },
    } };
    // With top empty no --top is passed and the whole list comes back, which is the measure for
    // the shortened runs. All the rest of the command line is the same.
    const auto run = [&](const Case& c, bool csv, std::optional<std::size_t> top, int jobs) {
        std::vector<std::string> args { "--passes", "--clock", SAMPLE_CLOCK, "--hours", "12",
            "--elements", "twins.tle", "--jobs", std::to_string(jobs) };
        args.insert(args.end(), c.options.begin(), c.options.end());
        if (csv)
            args.push_back("--csv");
        if (top) {
            args.push_back("--top");
            args.push_back(std::to_string(*top));
        }
        const ProgramResult r = run_tarvik(args, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return r.out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<std::string> all = lines_of(run(c, true, std::nullopt, 15));
        // The limit is the smaller of top and 9, plus one for the header. For a top of 1 at least
        // two passes are needed, and for larger ones at least ten. Without the 9 the case of
        // 100000 could never be met.
        ASSERT_GT(all.size(), std::min<std::size_t>(c.top, 9) + 1) << "more passes than the top";
        // all holds the header as well, hence the - 1. With a top of 100000 this comes to every
        // row there is.
        const std::size_t rows = std::min(c.top, all.size() - 1);
        // The + 1 keeps the header, which the shortened output prints too. So a top of 25 takes
        // the first 26 lines.
        const std::vector<std::string> first(
            all.begin(), all.begin() + 1 + static_cast<long>(rows));
        // The table is compared by cells and not by text, so the padding of the columns may differ
        // between the long table and the short one.
        const auto whole_table = table_cells(run(c, false, std::nullopt, 15));
        const std::vector<std::vector<std::string>> first_table(
            whole_table.begin(), whole_table.begin() + 1 + static_cast<long>(rows));
        // One thread and many are both held against the same whole list, so they must agree with
        // each other as well.
        for (const int jobs : { 1, 15 }) {
            SCOPED_TRACE(jobs);
            EXPECT_EQ(lines_of(run(c, true, c.top, jobs)), first);
            EXPECT_EQ(table_cells(run(c, false, c.top, jobs)), first_table);
        }
    }
    // The twins tie in all but their numbers, and the number decides.
    const std::vector<std::string> highest = lines_of(run(cases[1], true, 2, 15));
    ASSERT_EQ(highest.size(), 3U);
    const std::vector<std::string> a = split(highest[1], ',');
    const std::vector<std::string> b = split(highest[2], ',');
    EXPECT_EQ(a[MAX_FIELD], b[MAX_FIELD]);
    // The first field is the set's place in its file. Twins are written one after the other, so
    // the second has the next number and must come second.
    EXPECT_EQ(std::stoi(a[0]) + 1, std::stoi(b[0]));
}

TEST_F(PassesFromElementsFile, SetsThatCannotBeReadAreNamedAndLeftOut)
{
    const std::vector<SampleSet> sets = sample_sets();
    std::string bad_checksum = sets[1].line_2;
    // A digit that is sure to differ from the right one: '0' becomes '1' and anything else becomes
    // '0'. The rest of the line stays sound, so only the checksum can be at fault.
    bad_checksum.back() = bad_checksum.back() == '0' ? '1' : '0';
    // Good sets stand first and last with three kinds of bad input between, so reading has to pick
    // up again after each. The literal with \x1b is split in two because a hex escape takes in
    // every hex digit that follows, and the A of "AME" is one.
    const std::string mixed = sets[0].name + "\n" + sets[0].line_1 + "\n" + sets[0].line_2 + "\n"
        + sets[1].name + "\n" + sets[1].line_1 + "\n" + bad_checksum + "\n" // lines 4-6
        + "some junk\n" // line 7
        + "N\x1b"
          "AME\n"
        + sets[3].line_1 + "\n" // lines 8-9: no line 2
        + sets[2].name + "\n" + sets[2].line_1 + "\n" + sets[2].line_2 + "\n";
    dir.write("mixed.tle", mixed);
    const ProgramResult r = passes({ "--elements", "mixed.tle" });
    // Sets left out do not fail the run: the messages alone tell of them.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
        "tarvik: --elements line 4 (HST): an element line's checksum fails; the set is left out\n"
        "tarvik: --elements line 7 (some junk): not an element set; the set is left out\n"
        "tarvik: --elements line 8 (N?AME): element line 1 without line 2; the set is left out\n");
    std::set<std::string> names;
    for (const std::string& row : data_rows(r.out))
        names.insert(split(row, ',')[2]);
    EXPECT_EQ(names, (std::set<std::string> { "ISS", "NOAA 18" }));

    // Orbit mean-element messages in CSV: a record without a mean motion is left out.
    const std::string header = "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,"
                               "RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,"
                               "CLASSIFICATION_TYPE,NORAD_CAT_ID,ELEMENT_SET_NO,REV_AT_EPOCH,"
                               "BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n";
    // The two records have the same fields, but in BROKEN nothing stands between the commas where
    // the mean motion belongs.
    dir.write("sets.csv",
        header
            + "ISS (ZARYA),1998-067A,2018-01-20T21:33:14.841216,15.54190080,.0003646,51.6424,"
              "32.9776,28.7227,39.5332,0,U,25544,999,9561,.3855E-4,.00002078,0\n"
            + "BROKEN,1998-067A,2018-01-20T21:33:14.841216,,.0003646,51.6424,32.9776,28.7227,"
              "39.5332,0,U,25545,999,9561,.3855E-4,.00002078,0\n");
    const ProgramResult omm = passes({ "--elements", "sets.csv" });
    EXPECT_EQ(omm.status, 0);
    // Messages are counted by record and not by line, and the header is not counted: BROKEN is on
    // the third line and is record 2.
    EXPECT_EQ(
        omm.err, "tarvik: --elements record 2 (BROKEN): no MEAN_MOTION; the set is left out\n");
    const std::vector<std::string> rows = data_rows(omm.out);
    ASSERT_GT(rows.size(), 3U);
    for (const std::string& row : rows)
        EXPECT_EQ(split(row, ',')[2], "ISS (ZARYA)");
}

TEST_F(PassesFromElementsFile, EmptyHugeAndMissingFilesEndWithAMessage)
{
    dir.write("empty.tle", "");
    const ProgramResult empty = passes({ "--elements", "empty.tle" });
    // A file without any set is not an error for the exit status. There is a message, and the CSV
    // still has its header, which data_rows relies on.
    EXPECT_EQ(empty.status, 0);
    EXPECT_NE(empty.err.find("tarvik: --elements: no element set in \""), std::string::npos)
        << empty.err;
    EXPECT_EQ(data_rows(empty.out).size(), 0U);

    // 200 MB of nothing (a sparse hole of zero bytes) between two good sets.
    const std::vector<SampleSet> sets = sample_sets();
    const std::filesystem::path huge = dir.path() / "huge.tle";
    {
        // The inner block closes the stream, so that the first set is on disk before the file is
        // resized.
        std::ofstream out(huge, std::ios::binary);
        out << sets[0].name << "\n" << sets[0].line_1 << "\n" << sets[0].line_2 << "\n";
    }
    // Making a file longer this way fills the new part with zero bytes, and where the file system
    // allows it the hole takes up no disk space.
    std::filesystem::resize_file(huge, 200'000'000);
    {
        // Append mode is needed: opened without it the stream would empty the file and the hole
        // would be lost.
        std::ofstream out(huge, std::ios::binary | std::ios::app);
        // The first "\n" ends the run of zeros. Without it the name would be the tail of that one
        // huge line and not a line of its own.
        out << "\n" << sets[2].name << "\n" << sets[2].line_1 << "\n" << sets[2].line_2 << "\n";
    }
    const ProgramResult r = passes({ "--elements", "huge.tle" });
    EXPECT_EQ(r.status, 0);
    // The failure text is cut to 500 characters in case the message quotes much of the huge line.
    EXPECT_NE(r.err.find("not an element set; the set is left out\n"), std::string::npos)
        << r.err.substr(0, 500);
    std::set<std::string> names;
    for (const std::string& row : data_rows(r.out))
        names.insert(split(row, ',')[2]);
    // Both sets must come through, the one before the hole and the one after it, so the search may
    // not stop at the bad line.
    EXPECT_EQ(names, (std::set<std::string> { "ISS", "NOAA 18" }));

    const ProgramResult missing = passes({ "--elements", "no-such-file.tle" });
    // A file that cannot be opened ends the run with status 2, as a missing tarv.dat does, while
    // an empty one gives 0.
    EXPECT_EQ(missing.status, 2);
    // The name given is relative, and the message has to show the full path in the directory of
    // the run.
    EXPECT_EQ(missing.err,
        "tarvik: --elements: cannot open \"" + (dir.path() / "no-such-file.tle").string() + "\"\n");
    EXPECT_EQ(missing.out, "");
}

} // namespace
