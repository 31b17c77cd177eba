/*
 * Checks the pass table from end to end. The fixture runs the command on the sample files from a
 * fixed clock start, captures its text and splits the CSV into rows of fields, which the tests
 * compare with an independently computed expectation: the tracking screen's own propagation, a
 * filtered copy of the whole day's table, or the same passes in the other layout. Loading, clock
 * and propagation go through one shared state, so a run that must start afresh calls reset_state()
 * first, and rows are kept as strings that outlive it. The last tests call the search directly, to
 * check its progress line and that the number of threads changes no result.
 */
#include "commands/pass_search.h"
#include "commands/pass_table.h"
#include "orbit/element_file.h"
#include "orbit/propagation.h"
#include "platform/input/clock.h"
#include "state/current_satellite.h"
#include "state/element_loading.h"
#include "state/shared_state.h"
#include "state/station_loading.h"
#include "state/time_base.h"
#include "support/csv_text.h"
#include "support/file_bytes.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 2018-01-21T00:00:00Z, a day or two after the sample's epochs.
constexpr std::int64_t SAMPLE_START_S = 1516492800;
constexpr std::int64_t DAY_S = 86400;
constexpr std::int64_t HOUR_S = 3600;
// Equals the number of enumerators in Field, NUMBER at 0 to VISIBILITY at 15. A column added to
// the CSV needs both changed, or rows() fails on its field count.
constexpr std::size_t CSV_FIELDS = 16;
constexpr int SAMPLE_SATELLITES = 12;
constexpr int GOES_16 = 11; // their numbers in the shipped element file
constexpr int MOLNIYA = 10;

// The fields of a CSV row of the pass table.
enum Field : std::size_t {
    // The enumerators stand in column order and the enum is unscoped, so each one indexes a Row
    // without a cast. Moving one shifts the meaning of those after it.
    NUMBER,
    CATALOGUE,
    NAME,
    AOS_UTC,
    AOS_AZIMUTH,
    MAX_UTC,
    MAX_ELEVATION,
    MAX_AZIMUTH,
    LOS_UTC,
    LOS_AZIMUTH,
    DURATION,
    ORBIT,
    FREQUENCY,
    FLAGS,
    SUNLIT_S,
    VISIBILITY,
};

using Row = std::vector<std::string>;

// A field that does not parse fails the test but yields 0, so the caller carries on and its later
// comparisons may fail too. EXPECT is used because gtest's ASSERT macros cannot return from a
// function that returns a value.
std::int64_t instant(const std::string& field)
{
    const auto seconds = platform::parse_iso8601_utc(field);
    EXPECT_TRUE(seconds.has_value()) << "not an ISO 8601 instant: " << field;
    return seconds.value_or(0);
}

std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

class PassTable : public testing::Test {
protected:
    // Runs after the members below are constructed, so the state is reset when the working
    // directory is already the sample directory.
    void SetUp() override
    {
        reset_state();
        forget_propagation_reports();
    }

    // The fixed clock start makes the table's span begin at a known second, whatever the real
    // time. Tests then change single options on the returned value.
    static CommandLine csv_from(std::int64_t start_s)
    {
        CommandLine options;
        options.program.pass_table.passes = true;
        options.program.pass_table.csv = true;
        options.machine.clock_start = start_s;
        return options;
    }

    // The text the table writes for the options.
    static std::string output(const CommandLine& options)
    {
        std::ostringstream out;
        EXPECT_EQ(run_pass_table(options, out), 0);
        return out.str();
    }

    // The CSV rows without the header, each split into its fields.
    static std::vector<Row> rows(const CommandLine& options)
    {
        // A final line end leaves an empty last piece: "H\nA\nB\n" splits into four, of which
        // pieces 1 and 2 are rows. A header alone gives two pieces, so no rows, and that is
        // accepted here; tests that need rows check for them.
        const std::vector<std::string> lines = split(output(options), '\n');
        EXPECT_GE(lines.size(), 2U);
        EXPECT_EQ(lines.front(), PASSES_CSV_HEADER);
        EXPECT_EQ(lines.back(), "") << "every row ends in a line end";
        std::vector<Row> fields;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            // The split knows nothing of quoting, so a comma inside a satellite's name would show
            // up as a wrong field count.
            fields.push_back(split(lines[i], ','));
            EXPECT_EQ(fields.back().size(), CSV_FIELDS) << lines[i];
        }
        return fields;
    }

    // The order of these two matters: cwd is initialized from dir.path(), so dir must be declared
    // first. Destruction runs in reverse, so cwd goes before the directory it points to.
    SampleFilesDir dir;
    ScopedWorkingDirectory cwd { dir.path() };
};

// The look angles the tracking screen computes for the satellite, made the selected one, at the
// second.
LookAngles screen_angles(int satellite, std::int64_t time_s)
{
    // Changes the shared selection, elements and clock, so a table must be complete before this is
    // called. The steps build on each other: the satellite is chosen, its elements loaded and the
    // clock set before propagation fills look_angles. The result is returned by value, so a later
    // call cannot alter angles a test still holds.
    SatelliteTable& table = state().satellites;
    table.selected = static_cast<std::int16_t>(satellite);
    table.current = static_cast<std::int16_t>(satellite);
    load_current_elements(satellite);
    set_clock(time_s);
    EXPECT_EQ(propagate_current(), PROPAGATION_DONE);
    return state().look_angles;
}

TEST_F(PassTable, EveryAngleIsTheTrackingScreensAtItsSecond)
{
    const std::vector<Row> table = rows(csv_from(SAMPLE_START_S));
    ASSERT_GT(table.size(), 40U) << "a day of twelve satellites";
    std::set<int> satellites;
    for (const Row& row : table) {
        SCOPED_TRACE(row[NAME] + " " + row[AOS_UTC]);
        const int satellite = std::stoi(row[NUMBER]);
        satellites.insert(satellite);
        const std::int64_t aos = instant(row[AOS_UTC]);
        const std::int64_t max = instant(row[MAX_UTC]);
        const std::int64_t los = instant(row[LOS_UTC]);
        // Equality is allowed at both ends: a pass already sinking when the span starts has its
        // maximum at its first second, and one still climbing when the span ends has it at its
        // last.
        EXPECT_LE(aos, max);
        EXPECT_LE(max, los);
        EXPECT_EQ(row[DURATION], std::to_string(los - aos));
        const LookAngles at_aos = screen_angles(satellite, aos);
        EXPECT_EQ(bits(number(row[AOS_AZIMUTH])), bits(at_aos.azimuth));
        EXPECT_EQ(bits(number(row[ORBIT])), bits(at_aos.orbit_number));
        const LookAngles at_max = screen_angles(satellite, max);
        EXPECT_EQ(bits(number(row[MAX_ELEVATION])), bits(at_max.elevation));
        EXPECT_EQ(bits(number(row[MAX_AZIMUTH])), bits(at_max.azimuth));
        EXPECT_EQ(bits(number(row[LOS_AZIMUTH])), bits(screen_angles(satellite, los).azimuth));
        // The recorded start is a second at which the satellite is already strictly above the
        // horizon, not the crossing itself.
        EXPECT_GT(at_aos.elevation, 0.0);
        EXPECT_GE(at_max.elevation, at_aos.elevation);
        // The row's number is the index into the elements as it stands, with no one subtracted.
        const ElementSet& elements
            = state().satellites.elements[static_cast<std::size_t>(satellite)];
        EXPECT_EQ(row[NAME], elements.name);
        EXPECT_EQ(bits(number(row[FREQUENCY])), bits(elements.frequency));
    }
    EXPECT_EQ(satellites.size(), static_cast<std::size_t>(SAMPLE_SATELLITES))
        << "every sample satellite passes over Wallops Island in a day";
}

TEST_F(PassTable, RowsComeInTimeOrderAndPassesUnderWayAtTheEndsAreFlagged)
{
    const std::vector<Row> table = rows(csv_from(SAMPLE_START_S));
    ASSERT_FALSE(table.empty());
    for (std::size_t i = 1; i < table.size(); ++i) {
        const std::int64_t before = instant(table[i - 1][AOS_UTC]);
        const std::int64_t after = instant(table[i][AOS_UTC]);
        // Passes with the same start are ordered by satellite number. This does occur: two
        // satellites in view when the span opens both start at 1516492800.
        EXPECT_TRUE(before < after
            || (before == after && std::stoi(table[i - 1][NUMBER]) < std::stoi(table[i][NUMBER])))
            << i;
    }
    for (const Row& row : table) {
        SCOPED_TRACE(row[NAME] + " " + row[AOS_UTC]);
        // The expected flags follow from the times alone: a pass that starts on the span's first
        // second counts as under way, and so does one that ends on its last, 1516579200. With
        // both, the flags are joined by a plus sign; with neither, the field is empty.
        const bool from_start = instant(row[AOS_UTC]) == SAMPLE_START_S;
        const bool to_end = instant(row[LOS_UTC]) == SAMPLE_START_S + DAY_S;
        const std::string expected = from_start && to_end ? "from-start+to-end"
            : from_start                                  ? "from-start"
            : to_end                                      ? "to-end"
                                                          : "";
        EXPECT_EQ(row[FLAGS], expected);
    }
    // The geostationary GOES 16 stays in view all day: one pass over the whole span.
    const auto goes
        = std::find_if(table.begin(), table.end(), [](const Row& r) { return r[NUMBER] == "11"; });
    // Stops the test before the iterator is dereferenced below if the satellite has no row.
    ASSERT_NE(goes, table.end());
    EXPECT_EQ(std::count_if(table.begin(), table.end(),
                  [](const Row& r) { return r[NUMBER] == std::to_string(GOES_16); }),
        1);
    EXPECT_EQ((*goes)[DURATION], std::to_string(DAY_S));
    EXPECT_EQ((*goes)[FLAGS], "from-start+to-end");
}

TEST_F(PassTable, OptionsNarrowTheTable)
{
    const std::vector<Row> all = rows(csv_from(SAMPLE_START_S));
    // One narrowing of the table: set changes the options, and kept picks from the whole table the
    // rows that should survive it.
    struct Case {
        const char* why;
        std::function<void(PassTableOptions&)> set;
        // Which rows of the whole table the narrowed one must hold, by maximum (each pass keeps
        // its maximum when only its start or end moves).
        std::function<bool(const Row&)> kept;
    };
    // The two 30 degree cases differ on purpose: a minimum elevation accepts a maximum of exactly
    // 30, while a pass must climb strictly above a horizon to exist. Rows are matched one to one,
    // so the horizon cases also rely on no pass of the sample sinking below the raised horizon and
    // rising again, which would give two rows. The six-hour case includes a pass starting exactly
    // at the end, 1516514400.
    const std::array<Case, 6> cases { {
        { "a maximum of 30 degrees or more",
            [](PassTableOptions& o) { o.min_elevation_deg = 30.0; },
            [](const Row& r) { return number(r[MAX_ELEVATION]) >= 30.0; } },
        { "a satellite by number", [](PassTableOptions& o) { o.satellite = "3"; },
            [](const Row& r) { return r[NUMBER] == "3"; } },
        { "a satellite by name, whatever its case, blanks around it",
            [](PassTableOptions& o) { o.satellite = " moln1-91 "; },
            [](const Row& r) { return r[NUMBER] == std::to_string(MOLNIYA); } },
        { "a horizon at 30 degrees", [](PassTableOptions& o) { o.horizon_deg = 30.0; },
            [](const Row& r) { return number(r[MAX_ELEVATION]) > 30.0; } },
        { "six hours", [](PassTableOptions& o) { o.hours = 6.0; },
            [](const Row& r) { return instant(r[AOS_UTC]) <= SAMPLE_START_S + 6 * HOUR_S; } },
        { "a horizon at 10 degrees for half an hour, GOES 16",
            [](PassTableOptions& o) {
                // GOES 16 is in view throughout, so this span of 1800 seconds cuts its pass at
                // both ends and its day's maximum may fall outside.
                o.horizon_deg = 10.0;
                o.hours = 0.5;
                o.satellite = "GOES 16";
            },
            [](const Row& r) { return r[NUMBER] == "11"; } },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        reset_state();
        CommandLine options = csv_from(SAMPLE_START_S);
        c.set(options.program.pass_table);
        const std::vector<Row> narrowed = rows(options);
        std::vector<Row> expected;
        std::copy_if(all.begin(), all.end(), std::back_inserter(expected), c.kept);
        ASSERT_EQ(narrowed.size(), expected.size());
        // Without this, a filter and a table that are both empty would agree and the case would
        // prove nothing.
        ASSERT_FALSE(narrowed.empty());
        // Without an hours option the span is 24 hours. Half an hour gives 0.5 * 3600 = 1800
        // seconds, so an end of 1516494600.
        const std::int64_t end = SAMPLE_START_S
            + static_cast<std::int64_t>(options.program.pass_table.hours.value_or(24.0) * HOUR_S);
        for (std::size_t i = 0; i < narrowed.size(); ++i) {
            const Row& row = narrowed[i];
            SCOPED_TRACE(row[NAME] + " " + row[AOS_UTC]);
            EXPECT_EQ(row[NUMBER], expected[i][NUMBER]);
            // A raised horizon or a shorter span can only trim a pass: it may start later and end
            // earlier than in the whole table, never the reverse.
            EXPECT_GE(instant(row[AOS_UTC]), instant(expected[i][AOS_UTC]));
            EXPECT_LE(instant(row[LOS_UTC]), std::min(end, instant(expected[i][LOS_UTC])));
            EXPECT_EQ(row[FLAGS].find("to-end") != std::string::npos, instant(row[LOS_UTC]) == end);
            // If the whole table's maximum lies beyond the shorter span, the cut pass peaks at
            // another second, so the two maxima are compared only when the span still contains it.
            if (instant(expected[i][MAX_UTC]) <= end) {
                EXPECT_EQ(row[MAX_UTC], expected[i][MAX_UTC]);
                EXPECT_EQ(row[MAX_ELEVATION], expected[i][MAX_ELEVATION]);
            }
        }
    }
}

TEST_F(PassTable, MinElevationKeepsWholePassesThatReachIt)
{
    // The passes rise and set at the horizon as without it: the rows are the whole table's.
    const std::vector<Row> all = rows(csv_from(SAMPLE_START_S));
    // Zero degrees should keep the whole table. Whole rows are compared, so times, azimuths, flags
    // and light must stay the same, not just the choice of passes.
    for (const double degrees : { 0.0, 20.0, 45.0 }) {
        SCOPED_TRACE(degrees);
        reset_state();
        CommandLine options = csv_from(SAMPLE_START_S);
        options.program.pass_table.min_elevation_deg = degrees;
        std::vector<Row> expected;
        std::copy_if(all.begin(), all.end(), std::back_inserter(expected),
            [&](const Row& r) { return number(r[MAX_ELEVATION]) >= degrees; });
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(rows(options), expected);
    }
    // With a horizon too, each pass kept is the one that horizon gives.
    reset_state();
    // The same options are used twice, first with the horizon alone and then with the minimum
    // added, so the second table must be a subset of the first with its rows unchanged.
    CommandLine raised = csv_from(SAMPLE_START_S);
    raised.program.pass_table.horizon_deg = 10.0;
    const std::vector<Row> at_ten = rows(raised);
    reset_state();
    raised.program.pass_table.min_elevation_deg = 40.0;
    std::vector<Row> expected;
    std::copy_if(at_ten.begin(), at_ten.end(), std::back_inserter(expected),
        [](const Row& r) { return number(r[MAX_ELEVATION]) >= 40.0; });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(rows(raised), expected);
}

TEST_F(PassTable, ThePeopleTableShowsAosInGmtAndTheStationsLocalTime)
{
    struct Case {
        const char* why;
        const char* station;
        std::int64_t local_offset_s;
    };
    // The case without a station must come first: the file written for Sydney stays in the
    // directory, and reset_state() does not undo it. In TZ strings of the POSIX form the sign
    // counts hours west of Greenwich, so -10 is ten hours ahead.
    const std::array<Case, 2> cases { {
        { "Wallops Island, five hours behind", nullptr, -5 * HOUR_S },
        { "Sydney, ten hours ahead", "Sydney\r\n-33.8688\r\n151.2093\r\n58\r\nTZ=xxx-10",
            10 * HOUR_S },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        reset_state();
        if (c.station != nullptr)
            dir.write("nest.dat", c.station);
        // The CSV of the same span serves as the reference: row i of it must describe the same
        // pass as line i + 1 of the readable table.
        const std::vector<Row> csv = rows(csv_from(SAMPLE_START_S));
        reset_state();
        CommandLine options = csv_from(SAMPLE_START_S);
        options.program.pass_table.csv = false;
        const std::vector<std::string> lines = split(output(options), '\n');
        ASSERT_EQ(lines.size(), csv.size() + 2) << "one header, a row a pass, a final line end";
        const std::string& header = lines.front();
        // rfind with position 0 tests for a prefix. The extra blanks before Cat come from the
        // column widening to five characters for the catalogue numbers.
        EXPECT_EQ(header.rfind("Sat   Cat Name", 0), 0U) << header;
        const std::size_t utc_at = header.find("AOS UTC");
        const std::size_t local_at = header.find("AOS local");
        const std::size_t flags_at = header.find("Flags");
        const std::size_t visibility_at = header.find("Vis ");
        ASSERT_NE(visibility_at, std::string::npos);
        ASSERT_NE(utc_at, std::string::npos);
        ASSERT_NE(local_at, std::string::npos);
        for (std::size_t i = 0; i < csv.size(); ++i) {
            const std::string& line = lines[i + 1];
            SCOPED_TRACE(line);
            const std::int64_t aos = instant(csv[i][AOS_UTC]);
            // A time such as "2018-01-21 00:00:00" is 19 characters with a blank at index 10,
            // which becomes the T that the parser expects. The local time is read as if it were
            // UTC, so its difference from the AOS is the station's offset: five hours behind,
            // midnight shows as 19:00:00 the day before and gives -18000.
            std::string utc = line.substr(utc_at, 19);
            std::string local = line.substr(local_at, 19);
            utc[10] = 'T';
            local[10] = 'T';
            EXPECT_EQ(instant(utc), aos) << "the columns line up under the header";
            EXPECT_EQ(instant(local), aos + c.local_offset_s);
            // The table's flags are the CSV's, short.
            std::string flags = csv[i][FLAGS];
            flags = std::regex_replace(flags, std::regex("from-start"), "<");
            // The optional plus removes the joining sign as well: "from-start+to-end" becomes
            // "<+to-end" and then "<>", while "to-end" alone becomes ">".
            flags = std::regex_replace(flags, std::regex("\\+?to-end"), ">");
            // Flags are the last column and a row without them may end before it. The length check
            // matters because substr throws when its position lies past the end of the string.
            EXPECT_EQ(line.size() > flags_at ? line.substr(flags_at) : "", flags);
            // The visibility's first three letters.
            EXPECT_EQ(line.substr(visibility_at, 3), csv[i][VISIBILITY].substr(0, 3));
        }
    }
}

TEST_F(PassTable, ASatelliteTheModelRefusesIsReportedAndLeftOut)
{
    struct Case {
        const char* why;
        const char* find; // a field of the space station's set, and what it becomes
        const char* replace;
        const char* message;
    };
    // Each replacement is exactly as long as the text it replaces, 11 characters, so the other
    // fields of the line keep their columns.
    const std::array<Case, 2> cases { {
        { "an epoch in 2019: 2018 lies before its year", "98067A   18", "98067A   19",
            "tarvik: satellite 1 (ISS) cannot be propagated at 2018-01-21T00:00:00Z, before its "
            "epoch's year 2019; its passes are left out\n" },
        { "a mean motion of 0: no orbit", "15.54190080", "00.00000000",
            "tarvik: satellite 1 (ISS) cannot be propagated at 2018-01-21T00:00:00Z (its element "
            "set is damaged); its passes are left out\n" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        reset_state();
        std::string sets = file_bytes(SAMPLE_DATA_DIR + "tarv.dat");
        // Each case edits a fresh copy of the shipped file, so the edits do not add up. If the
        // sample no longer held the text, find would give npos and replace would throw instead of
        // leaving the set unedited.
        sets.replace(sets.find(c.find), std::string_view(c.find).size(), c.replace);
        dir.write("tarv.dat", sets);
        testing::internal::CaptureStderr();
        const std::vector<Row> table = rows(csv_from(SAMPLE_START_S));
        // After the loader's warning of the edited line's checksum.
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(messages.ends_with(c.message)) << messages;
        // Only the refused satellite is missing: satellite 2 must still have its passes, so one
        // bad set does not end the search.
        EXPECT_TRUE(std::none_of(
            table.begin(), table.end(), [](const Row& r) { return r[NUMBER] == "1"; }));
        EXPECT_TRUE(
            std::any_of(table.begin(), table.end(), [](const Row& r) { return r[NUMBER] == "2"; }));
    }
}

TEST_F(PassTable, NoPassesGiveTheHeaderAlone)
{
    // Ten minutes above 80 degrees: nothing of the sample climbs so high so soon.
    CommandLine options = csv_from(SAMPLE_START_S);
    // One sixth of an hour is 600 seconds. Finding nothing is still a success, since output()
    // expects a return value of 0.
    options.program.pass_table.horizon_deg = 80.0;
    options.program.pass_table.hours = 1.0 / 6.0;
    EXPECT_EQ(output(options), std::string(PASSES_CSV_HEADER) + "\n");
    options.program.pass_table.csv = false;
    const std::vector<std::string> lines = split(output(options), '\n');
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines.front().rfind("Sat Cat Name", 0), 0U) << "columns as wide as their headings";
}

TEST(PassTableName, ALongNameIsCutWithAMarker)
{
    struct Case {
        const char* why;
        const char* name;
        const char* shown;
    };
    // The column holds 12 characters. A longer name keeps its first 11 and ends in a tilde, so
    // STARLINK-1234 becomes STARLINK-12~, while a name of exactly 12 is left whole.
    const std::array<Case, 4> cases { {
        { "short", "ISS", "ISS" },
        { "exactly as long as the column", "STARLINK-123", "STARLINK-123" },
        { "one longer", "STARLINK-1234", "STARLINK-12~" },
        { "much longer", "COSMOS 2251 DEB (FRAGMENT)", "COSMOS 2251~" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(table_name(c.name), c.shown);
    }
}

// The progress line goes to its stream (standard error, when that is a terminal) once the
// search has run for its delay, and is cleared at the end; it changes nothing of the passes.
TEST_F(PassTable, TheProgressLineIsWrittenPastItsDelayAndClearedAtTheEnd)
{
    // The search is called directly here, without run_pass_table, so the test loads the elements
    // and the station itself.
    load_element_file();
    load_station();
    // Satellites are numbered from 1, so the count itself is a valid number and belongs to the
    // list.
    std::vector<int> all;
    for (int n = 1; n <= state().satellites.count; ++n)
        all.push_back(n);
    const PassSpan span { SAMPLE_START_S, SAMPLE_START_S + DAY_S, 0.0 };
    // The reference run uses the default options; the runs with progress must find the same passes
    // in the same order.
    const std::vector<SatellitePass> quiet = find_satellite_passes(all, span);
    struct Case {
        const char* why;
        std::chrono::milliseconds delay;
        bool shown;
    };
    // A delay of zero has passed as soon as the search starts, and an hour is far longer than this
    // search takes, so neither case depends on the machine's speed.
    const std::array<Case, 2> cases { {
        { "past its delay at once", std::chrono::milliseconds(0), true },
        { "a search shorter than the delay", std::chrono::hours(1), false },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        char* buffer = nullptr;
        std::size_t size = 0;
        std::FILE* stream = open_memstream(&buffer, &size);
        ASSERT_NE(stream, nullptr);
        PassSearchOptions options;
        options.jobs = 4;
        options.show_progress = true;
        options.progress_delay = c.delay;
        options.progress_stream = stream;
        const std::vector<SatellitePass> passes = find_satellite_passes(all, span, options);
        // A memory stream sets buffer and size only when flushed or closed, so it is closed before
        // they are read. The buffer then belongs to the caller: the text is copied out before it
        // is freed.
        std::fclose(stream);
        const std::string written(buffer, size);
        std::free(buffer);
        ASSERT_EQ(passes.size(), quiet.size());
        for (std::size_t i = 0; i < passes.size(); ++i) {
            EXPECT_EQ(passes[i].satellite, quiet[i].satellite);
            EXPECT_EQ(passes[i].pass.aos.time_s, quiet[i].pass.aos.time_s);
        }
        // A search that ends within its delay writes nothing at all, not even the sequence that
        // clears the line.
        if (!c.shown) {
            EXPECT_EQ(written, "");
            continue;
        }
        EXPECT_EQ(written.rfind("\rtarvik: ", 0), 0U) << written;
        EXPECT_NE(written.find(" of 12 sets searched"), std::string::npos) << written;
        // The carriage return goes back to the first column, and the terminal sequence ESC [ K
        // erases from there to the end of the line.
        EXPECT_TRUE(written.ends_with("\r\x1b[K")) << "cleared at the end";
        EXPECT_EQ(written.find('\n'), std::string::npos) << "one line, rewritten in place";
    }
}

// Many sets searched on one thread and on fifteen: the same passes, light included, in the
// sets' order.
TEST(ElementSetSearch, ManySetsGiveTheSameResultsOnAnyNumberOfThreads)
{
    const std::vector<ElementSet> sample
        = parse_element_file(file_bytes(SAMPLE_DATA_DIR + "tarv.dat"));
    ASSERT_FALSE(sample.empty());
    std::vector<ElementSet> sets;
    // Repeats the sample's sets but turns each copy's orbit by its own amount, so the copies
    // differ. For k = 13 the node moves by 94.9 degrees and the mean anomaly by 170.3, and fmod
    // brings sums of 360 or more back below 360.
    for (int k = 0; k < 300; ++k) {
        ElementSet s = sample[static_cast<std::size_t>(k) % sample.size()];
        s.raan = std::fmod(s.raan + 7.3 * k, 360.0);
        s.mean_anomaly = std::fmod(s.mean_anomaly + 13.1 * k, 360.0);
        sets.push_back(s);
    }
    const StationTerms station = station_terms(GroundStation {});
    const PassSpan span { SAMPLE_START_S, SAMPLE_START_S + DAY_S / 2, 0.0 };
    PassSearchOptions one;
    PassSearchOptions many;
    many.jobs = 15;
    for (const OrbitModel model : { OrbitModel::KEPLER, OrbitModel::SGP4 }) {
        const auto a = search_element_sets(sets, model, station, span, one);
        const auto b = search_element_sets(sets, model, station, span, many);
        // There is one result for each set, at the set's own index, even for a set without passes.
        // The loop below relies on this to compare a[k] with b[k].
        ASSERT_EQ(a.size(), sets.size());
        ASSERT_EQ(b.size(), sets.size());
        std::size_t passes = 0;
        for (std::size_t k = 0; k < sets.size(); ++k) {
            ASSERT_EQ(a[k].search.passes.size(), b[k].search.passes.size()) << k;
            // lights runs parallel to passes: entry p of one describes entry p of the other.
            ASSERT_EQ(a[k].lights.size(), a[k].search.passes.size());
            for (std::size_t p = 0; p < a[k].search.passes.size(); ++p) {
                EXPECT_EQ(a[k].search.passes[p].aos.time_s, b[k].search.passes[p].aos.time_s);
                EXPECT_EQ(a[k].search.passes[p].los.time_s, b[k].search.passes[p].los.time_s);
                // Compared bit for bit: each set's calculation must not depend on which thread
                // runs it or on what that thread searched before.
                EXPECT_EQ(bits(a[k].search.passes[p].max.angles.elevation),
                    bits(b[k].search.passes[p].max.angles.elevation));
                EXPECT_EQ(a[k].lights[p].sunlit_s, b[k].lights[p].sunlit_s);
                EXPECT_EQ(a[k].lights[p].visibility, b[k].lights[p].visibility);
            }
            passes += a[k].search.passes.size();
        }
        // Makes sure the loops above compared something: more than one pass a set on average, for
        // each model.
        EXPECT_GT(passes, 300U);
    }
}

} // namespace
