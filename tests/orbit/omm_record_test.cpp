// The reader of orbit mean-element messages: both forms give the same records, field by field,
// and a text that is not whole ends the reading with a fault that says where.

#include "orbit/omm_record.h"
#include "support/file_bytes.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string DATA = TARVIK_TEST_DATA_DIR;

// On a fault the records read before it stay in the list, so a test can check both the count and
// the message.
struct Read {
    std::vector<OmmText> records;
    OmmScan scan;
};

Read read_all(ElementTextFormat format, std::string_view text)
{
    Read r;
    // The callback gets one record at a time and returns true to go on; the result of the scan
    // comes only when the reading has ended.
    r.scan = read_omm(format, text, [&](const OmmText& record) {
        r.records.push_back(record);
        return true;
    });
    return r;
}

// A CSV of the header and one row for it.
std::string csv_of(std::string_view header, std::string_view row)
{
    return std::string(header) + "\r\n" + std::string(row) + "\r\n";
}

// These 17 columns are what the fault messages below count against, so a column added here changes
// the expected texts too.
constexpr std::string_view HEADER
    = "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
      "ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,"
      "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT";
// One value for each header column, in the same order and without quotes, so the tests can replace
// a field by searching for its text.
constexpr std::string_view ISS_ROW = "ISS (ZARYA),1998-067A,2018-01-20T21:33:14.841216,15.5419008,"
                                     ".0003646,51.6424,32.9776,28.7227,39.5332,0,U,25544,999,9561,"
                                     ".00003855,.00002078,0";

TEST(OmmRecord, TheFormatIsToldByTheText)
{
    struct Case {
        const char* why;
        std::string beginning;
        ElementTextFormat format;
    };
    using F = ElementTextFormat;
    // JSON is told by the first character that is not blank, even for a lone object, which the
    // reader refuses later. A CSV is told by column names in the first line alone: a comma is not
    // enough, and names on a later line do not count. What fits neither, the empty text included,
    // is taken as two-line sets.
    const std::array cases {
        Case { "a two-line set", "ISS (ZARYA)\r\n1 25544U 98067A", F::TWO_LINE },
        Case { "the catalogue's CSV header", std::string(HEADER) + "\r\n", F::OMM_CSV },
        Case { "a header in another order", "NORAD_CAT_ID,OBJECT_NAME\n", F::OMM_CSV },
        Case { "quoted names, a byte order mark", "\xEF\xBB\xBF\"EPOCH\",\"OBJECT_NAME\"\n",
            F::OMM_CSV },
        Case { "a name line with a comma is no header", "OBJECT A, DEB\r\n1 00005U", F::TWO_LINE },
        Case { "OBJECT_NAME on a later line only", "X,Y\nOBJECT_NAME,Z\n", F::TWO_LINE },
        Case { "an array", "[{\"OBJECT_NAME\":\"ISS\"}]", F::OMM_JSON },
        Case { "blanks before the array", " \r\n\t[", F::OMM_JSON },
        Case { "an object", "{", F::OMM_JSON },
        Case { "nothing", "", F::TWO_LINE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(element_text_format(c.beginning), c.format);
    }
}

TEST(OmmRecord, CsvAndJsonOfTheSameRecordsGiveTheSameValues)
{
    const Read csv = read_all(ElementTextFormat::OMM_CSV, file_bytes(DATA + "/omm_hand_made.csv"));
    const Read json
        = read_all(ElementTextFormat::OMM_JSON, file_bytes(DATA + "/omm_hand_made.json"));
    EXPECT_EQ(csv.scan.fault, "");
    EXPECT_EQ(json.scan.fault, "");
    // Stops the test on a wrong count, since the lines below index up to record 7.
    ASSERT_EQ(csv.records.size(), 8U);
    ASSERT_EQ(json.records.size(), 8U);
    EXPECT_EQ(csv.scan.records, 8U);
    // Quoted fields keep their commas and their doubled quotes come out single.
    EXPECT_EQ(csv.records[2][OmmField::OBJECT_NAME], "OBJECT A, DEB");
    EXPECT_EQ(csv.records[3][OmmField::OBJECT_NAME], "NEW SAT \"J\"");
    EXPECT_EQ(json.records[3][OmmField::OBJECT_NAME], "NEW SAT \"J\"");
    for (std::size_t i = 0; i < csv.records.size(); ++i) {
        SCOPED_TRACE(*csv.records[i][OmmField::OBJECT_NAME]);
        const OmmConversion a = omm_elements(csv.records[i]);
        const OmmConversion b = omm_elements(json.records[i]);
        EXPECT_EQ(a.problem, b.problem);
        EXPECT_EQ(a.field, b.field);
        // The two must agree before either is opened; a record that fails in both forms has no
        // elements to compare and is passed over.
        ASSERT_EQ(a.elements.has_value(), b.elements.has_value());
        if (!a.elements)
            continue;
        EXPECT_EQ(a.elements->name, b.elements->name);
        EXPECT_EQ(a.elements->object_id, b.elements->object_id);
        EXPECT_EQ(a.elements->epoch_microsecond_of_day, b.elements->epoch_microsecond_of_day);
        EXPECT_EQ(a.elements->epoch_day_of_year, b.elements->epoch_day_of_year);
        EXPECT_EQ(a.elements->mean_motion, b.elements->mean_motion);
        EXPECT_EQ(a.elements->eccentricity, b.elements->eccentricity);
        EXPECT_EQ(a.elements->mean_anomaly, b.elements->mean_anomaly);
        EXPECT_EQ(a.elements->catalogue_number, b.elements->catalogue_number);
        EXPECT_EQ(a.elements->bstar, b.elements->bstar);
        EXPECT_EQ(a.elements->mean_motion_dot, b.elements->mean_motion_dot);
        EXPECT_EQ(a.elements->revolution, b.elements->revolution);
    }
    // The records at fault, in both forms: a missing drag term, a mean motion that is no number.
    EXPECT_EQ(omm_elements(csv.records[6]).problem, OmmProblem::MISSING_FIELD);
    EXPECT_EQ(omm_elements(csv.records[6]).field, OmmField::BSTAR);
    EXPECT_EQ(omm_elements(json.records[7]).problem, OmmProblem::NOT_A_NUMBER);
    EXPECT_EQ(omm_elements(json.records[7]).field, OmmField::MEAN_MOTION);
}

TEST(OmmRecord, ARecordsValuesAsNumbers)
{
    const Read r = read_all(ElementTextFormat::OMM_CSV, csv_of(HEADER, ISS_ROW));
    ASSERT_EQ(r.records.size(), 1U);
    const OmmConversion c = omm_elements(r.records[0]);
    ASSERT_TRUE(c.elements) << omm_field_name(c.field);
    const OmmElements& e = *c.elements;
    EXPECT_EQ(e.name, "ISS (ZARYA)");
    EXPECT_EQ(e.epoch_year, 2018);
    // Days count from 1, so 20 January is day 20.
    EXPECT_EQ(e.epoch_day_of_year, 20);
    // 21:33:14.841216 is 0.89808844 of the day.
    EXPECT_EQ(e.epoch_microsecond_of_day, 77'594'841'216);
    EXPECT_EQ(e.eccentricity, 0.0003646);
    EXPECT_EQ(e.bstar, 0.00003855);
    EXPECT_EQ(e.catalogue_number, 25544);
    EXPECT_EQ(e.classification, "U");
}

TEST(OmmRecord, AFieldMissingOrNotANumberIsNamed)
{
    struct Case {
        const char* why;
        std::string row;
        OmmProblem problem;
        OmmField field;
    };
    using P = OmmProblem;
    using F = OmmField;
    const std::string row(ISS_ROW);
    // Works on a copy, so the cases do not affect each other. The searched text must occur in the
    // row: otherwise find gives npos and replace throws.
    const auto with = [&](std::string_view from, std::string_view to) {
        std::string r = row;
        r.replace(r.find(from), from.size(), to);
        return r;
    };
    // The empty field keeps both its commas, since a row with fewer fields would be refused by the
    // reader before any conversion. Many number parsers accept nan and inf, so their refusal has
    // to be tested. A bad epoch is also reported as NOT_A_NUMBER, and where there is no problem
    // the field is expected to be OBJECT_NAME.
    const std::array cases {
        Case { "whole", row, P::NONE, F::OBJECT_NAME },
        Case { "an empty field is missing", with(",.00003855,", ",,"), P::MISSING_FIELD, F::BSTAR },
        Case { "letters after the number", with("15.5419008", "15.54x"), P::NOT_A_NUMBER,
            F::MEAN_MOTION },
        Case { "not finite", with("51.6424", "nan"), P::NOT_A_NUMBER, F::INCLINATION },
        Case { "infinite", with("32.9776", "inf"), P::NOT_A_NUMBER, F::RA_OF_ASC_NODE },
        Case { "a fraction where a count goes", with(",9561,", ",9561.5,"), P::NOT_A_NUMBER,
            F::REV_AT_EPOCH },
        Case { "a plus sign and blanks are allowed", with(",999,", ", +999 ,"), P::NONE,
            F::OBJECT_NAME },
        Case { "a date that does not exist", with("2018-01-20", "2018-02-30"), P::NOT_A_NUMBER,
            F::EPOCH },
        Case {
            "an epoch without its time", with("T21:33:14.841216", ""), P::NOT_A_NUMBER, F::EPOCH },
        Case { "an epoch with a Z", with(".841216", ".841216Z"), P::NONE, F::OBJECT_NAME },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Read r = read_all(ElementTextFormat::OMM_CSV, csv_of(HEADER, c.row));
        // A bad value is no fault of the reading: the record still arrives, and only omm_elements
        // judges what is in it.
        ASSERT_EQ(r.records.size(), 1U) << r.scan.fault;
        const OmmConversion conversion = omm_elements(r.records[0]);
        EXPECT_EQ(conversion.problem, c.problem);
        EXPECT_EQ(conversion.field, c.field);
        EXPECT_EQ(conversion.elements.has_value(), c.problem == P::NONE);
    }
    // A header without a column leaves the field missing from every record.
    const Read r = read_all(ElementTextFormat::OMM_CSV, "OBJECT_NAME,NORAD_CAT_ID\nX,5\n");
    ASSERT_EQ(r.records.size(), 1U);
    EXPECT_EQ(omm_elements(r.records[0]).field, OmmField::OBJECT_ID);
}

TEST(OmmRecord, EpochsCarryIntoTheNextDayOrYear)
{
    const auto epoch_of = [](std::string_view epoch) {
        std::string row(ISS_ROW);
        // The epoch text is 26 characters long, so the whole field is replaced whatever the length
        // of the new one.
        row.replace(row.find("2018-01-20T21:33:14.841216"), 26, epoch);
        const Read r = read_all(ElementTextFormat::OMM_CSV, csv_of(HEADER, row));
        // at() and value() throw when the row is not read or not converted, which ends the test
        // with a failure instead of reading an empty result.
        return omm_elements(r.records.at(0)).elements.value();
    };
    // A leap second: 23:59:60.5 is 86400.5 seconds, one whole day and 500,000 microseconds. As 31
    // December is the last day of 2016, the carry goes on into the year.
    const OmmElements leap = epoch_of("2016-12-31T23:59:60.5");
    EXPECT_EQ(leap.epoch_year, 2017);
    EXPECT_EQ(leap.epoch_day_of_year, 1);
    EXPECT_EQ(leap.epoch_microsecond_of_day, 500'000);
    // Rounded to microseconds, 59.9999996 seconds become 60, so the time of day reaches a full 24
    // hours and must carry instead of staying at 86,400,000,000.
    const OmmElements rounded = epoch_of("2024-12-31T23:59:59.9999996");
    EXPECT_EQ(rounded.epoch_year, 2025);
    EXPECT_EQ(rounded.epoch_day_of_year, 1);
    EXPECT_EQ(rounded.epoch_microsecond_of_day, 0);
    // Day 366 of a leap year exists and must not be carried into 2025.
    EXPECT_EQ(epoch_of("2024-12-31T00:00:00").epoch_day_of_year, 366);
}

TEST(OmmRecord, ATextThatIsNotWholeEndsWithAFault)
{
    struct Case {
        const char* why;
        ElementTextFormat format;
        std::string text;
        std::size_t records; // read before the fault
        const char* fault; // part of it
    };
    using F = ElementTextFormat;
    const std::string csv = csv_of(HEADER, ISS_ROW);
    // The record is closed but the array is not, so one record is handed over before the end of
    // the text shows the fault.
    const std::string json = "[{\"OBJECT_NAME\":\"ISS\",\"NORAD_CAT_ID\":25544}";
    // A record or token may have at most 4096 bytes, so a quote or row that never ends is given up
    // instead of being gathered on and on. The million brackets must fail at the second one; a
    // reader that called itself for each level could run out of stack.
    const std::array cases {
        Case { "a row cut short", F::OMM_CSV, csv + "ISS (ZARYA),1998-067A,2018-01", 1,
            "line 3: 3 fields where the header names 17" },
        Case { "a row with a field too many", F::OMM_CSV, csv + std::string(ISS_ROW) + ",1\n", 1,
            "18 fields" },
        Case { "a quote left open", F::OMM_CSV, csv + "\"ISS,\n", 1, "not closed" },
        Case { "text after a closing quote", F::OMM_CSV, csv + "\"ISS\"X,\n", 1,
            "after the closing quote" },
        Case { "a record without an end", F::OMM_CSV, csv + std::string(5000, 'x'), 1,
            "line 3: a record longer than 4096 bytes" },
        Case { "only blank lines", F::OMM_CSV, "\r\n\n", 0, "no header line" },
        Case { "a truncated array", F::OMM_JSON, json, 1, "unexpected end of input" },
        Case { "a truncated record", F::OMM_JSON, "[{\"OBJECT_NAME\":\"IS", 0,
            "missing closing quote" },
        Case { "arrays a million deep", F::OMM_JSON, std::string(1'000'000, '['), 0,
            "an array inside the array of records" },
        Case { "an object, not an array", F::OMM_JSON, "{\"OBJECT_NAME\":\"ISS\"}", 0,
            "an object where an array of records should begin" },
        Case { "a field holding an object", F::OMM_JSON, "[{\"BSTAR\":{\"a\":1}}]", 0,
            "the field \"BSTAR\" holds an object" },
        Case { "a value in place of a record", F::OMM_JSON, "[1]", 0, "a value where a record" },
        Case { "a string without an end", F::OMM_JSON,
            "[{\"OBJECT_NAME\":\"" + std::string(9000, 'x'), 0, "a token longer than 4096 bytes" },
        Case { "a number without an end", F::OMM_JSON, "[{\"BSTAR\":1" + std::string(9000, '0'), 0,
            "a token longer than 4096 bytes" },
        Case { "text after the array", F::OMM_JSON, "[] x", 0, "syntax error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Read r = read_all(c.format, c.text);
        EXPECT_EQ(r.records.size(), c.records);
        // Only a characteristic part of the message is looked for, so the rest of its wording may
        // change.
        EXPECT_NE(r.scan.fault.find(c.fault), std::string::npos) << r.scan.fault;
    }
}

TEST(OmmRecord, ReadInPiecesAsFromAFileAndStoppedByTheCaller)
{
    for (const char* name : { "/omm_hand_made.csv", "/omm_hand_made.json" }) {
        SCOPED_TRACE(name);
        const std::string text = file_bytes(DATA + name);
        const ElementTextFormat format = element_text_format(text);
        // A view into text, shortened by the lambda as it hands bytes out, so text has to live as
        // long as the reading.
        std::string_view rest = text;
        // Three bytes at a time, so that fields, quotes and line ends fall across the pieces.
        const ReadBytes in_pieces = [&](char* buffer, std::size_t size) {
            // Never more than the buffer holds, and 0 once the text is used up, which tells the
            // reader that it has ended.
            const std::size_t given = std::min({ size, rest.size(), std::size_t { 3 } });
            rest.copy(buffer, given);
            rest.remove_prefix(given);
            return given;
        };
        std::vector<std::string> names;
        const OmmScan scan = read_omm(format, in_pieces, [&](const OmmText& record) {
            names.push_back(record[OmmField::OBJECT_NAME].value_or("?"));
            return true;
        });
        EXPECT_EQ(scan.fault, "");
        // All eight arrive in file order, including the last two, whose values omm_elements
        // refuses.
        EXPECT_EQ(names,
            (std::vector<std::string> { "ISS (ZARYA)", "MOLNIYA 1-91", "OBJECT A, DEB",
                "NEW SAT \"J\"", "LAST ALPHA", "TOO BIG", "NO DRAG", "BAD MOTION" }));

        std::size_t seen = 0;
        // Returns true for the first record and false for the second, so the callback is not
        // called for the other six.
        const OmmScan stopped = read_omm(format, text, [&](const OmmText&) { return ++seen < 2; });
        // Stopping on request is not a fault, so an empty fault alone does not prove that the
        // whole text was read.
        EXPECT_EQ(stopped.fault, "");
        EXPECT_EQ(seen, 2U);
    }
}

} // namespace
