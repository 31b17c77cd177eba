// The daemons' protocol as the program speaks it: the addresses of the options, the command
// lines, and the answers read back, \dump_state's above all, good and bad.

#include "station/hamlib_protocol.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// The answer of Debian's rotctld 4.5 to \dump_state for its dummy rotator.
constexpr const char* DUMMY_DUMP_STATE = "1\n1\nmin_az=-180.000000\nmax_az=450.000000\n"
                                         "min_el=0.000000\nmax_el=90.000000\nsouth_zero=0\n"
                                         "rot_type=AzEl\ndone\n";

TEST(HamlibProtocol, AddressesTakeTheirPortOrTheDefault)
{
    struct Case {
        const char* why;
        const char* text;
        bool valid;
        const char* host;
        std::uint16_t port;
    };
    // The colons decide the reading: one colon splits off a port, while several without brackets
    // are all part of an IPv6 host. 65535 is the largest port that fits 16 bits, so 65536 is the
    // first one refused.
    const std::array<Case, 9> cases { {
        { "a host alone takes the default port", "shack.local", true, "shack.local", 4533 },
        { "a port after the colon", "127.0.0.1:4599", true, "127.0.0.1", 4599 },
        { "a bracketed IPv6 address with its port", "[::1]:7000", true, "::1", 7000 },
        { "a bare IPv6 address has no port", "::1", true, "::1", 4533 },
        { "no host", ":4533", false, "", 0 },
        { "nothing at all", "", false, "", 0 },
        { "port 0", "host:0", false, "", 0 },
        { "a port beyond 16 bits", "host:65536", false, "", 0 },
        { "a port that is no number", "host:45x", false, "", 0 },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto address = parse_device_address(c.text, 4533);
        // Stops the test on a mismatch, so the address is only dereferenced below when there is
        // one.
        ASSERT_EQ(address.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(address->host, c.host);
            EXPECT_EQ(address->port, c.port);
        }
    }
    // Writing an address puts back the brackets that parsing removes; without them the port would
    // read as one more group of the IPv6 address.
    EXPECT_EQ(device_address_text({ "::1", 4533 }), "[::1]:4533");
}

TEST(HamlibProtocol, CommandsAreOneLineWithTwoDecimalsOrWholeHertz)
{
    // Values are rounded to two decimals, not cut off: 123.456 becomes 123.46, and -179.994
    // becomes -179.99.
    EXPECT_EQ(position_command(123.456, 7.0), "P 123.46 7.00\n");
    EXPECT_EQ(position_command(-179.994, 178.5), "P -179.99 178.50\n");
    EXPECT_EQ(frequency_command(145803120), "F 145803120\n");
}

TEST(HamlibProtocol, AnAnswerEndsWithItsReportOrDone)
{
    EXPECT_TRUE(answer_is_complete("RPRT 0\n"));
    // This answer has no RPRT line at all; its closing "done" is what completes it.
    EXPECT_TRUE(answer_is_complete(DUMMY_DUMP_STATE));
    EXPECT_FALSE(answer_is_complete("RPRT -1")); // the line still arriving
    EXPECT_FALSE(answer_is_complete("1\n1\nmin_az=0\n"));
    EXPECT_FALSE(answer_is_complete(""));
    EXPECT_EQ(report_code("RPRT 0\n"), 0);
    EXPECT_EQ(report_code("RPRT -11\n"), -11);
    // The report is found after an echoed command line too, so it need not be the first line of
    // the answer.
    EXPECT_EQ(report_code("set_pos: 1 2\nRPRT -1\n"), -1);
    EXPECT_FALSE(report_code("RPRT x\n").has_value());
    // A bare number is a value, not a report, and gives no code.
    EXPECT_FALSE(report_code("145800000\n").has_value());
}

TEST(HamlibProtocol, DumpStateGivesTheTravelOfTheRotatorInUse)
{
    // The limits are found by their names; the two leading lines and the south_zero and rot_type
    // entries do not disturb them.
    const auto range = parse_dump_state(DUMMY_DUMP_STATE);
    ASSERT_TRUE(range.has_value());
    // Exact comparison works here because whole numbers of this size have an exact double.
    EXPECT_EQ(range->min_azimuth_deg, -180.0);
    EXPECT_EQ(range->max_azimuth_deg, 450.0);
    EXPECT_EQ(range->min_elevation_deg, 0.0);
    EXPECT_EQ(range->max_elevation_deg, 90.0);
    // Line ends of CR LF and limits without decimals are read as well. An elevation limit of 180
    // belongs to a rotator that can tip over past the zenith to the opposite horizon.
    const auto flipping = parse_dump_state(
        "1\r\n1\r\nmin_az=0\r\nmax_az=360\r\nmin_el=0\r\nmax_el=180\r\ndone\r\n");
    ASSERT_TRUE(flipping.has_value());
    EXPECT_EQ(flipping->max_elevation_deg, 180.0);
}

TEST(HamlibProtocol, ABadDumpStateGivesNoTravel)
{
    struct Case {
        const char* why;
        const char* answer;
    };
    // One bad limit costs the whole answer: no row may give a range made of its remaining good
    // values.
    const std::array<Case, 12> cases { {
        { "nothing", "" },
        { "an error report", "RPRT -1\n" },
        { "a limit missing", "min_az=0\nmax_az=360\nmin_el=0\ndone\n" },
        { "a limit no number", "min_az=0\nmax_az=lots\nmin_el=0\nmax_el=90\ndone\n" },
        { "a limit given twice", "min_az=0\nmax_az=360\nmax_az=450\nmin_el=0\nmax_el=90\n" },
        { "a limit with more after it", "min_az=0 deg\nmax_az=360\nmin_el=0\nmax_el=90\n" },
        { "not a number", "min_az=nan\nmax_az=360\nmin_el=0\nmax_el=90\n" },
        { "infinite", "min_az=-inf\nmax_az=360\nmin_el=0\nmax_el=90\n" },
        { "azimuths out of order", "min_az=360\nmax_az=0\nmin_el=0\nmax_el=90\n" },
        { "elevations out of order", "min_az=0\nmax_az=360\nmin_el=90\nmax_el=90\n" },
        { "azimuth beyond reason", "min_az=0\nmax_az=100000\nmin_el=0\nmax_el=90\n" },
        { "elevation beyond the opposite horizon", "min_az=0\nmax_az=360\nmin_el=0\nmax_el=270\n" },
    } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(parse_dump_state(c.answer).has_value());
    }
}

} // namespace
