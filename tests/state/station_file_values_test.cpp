/*
 * Checks how the bytes of a station file become a name, three numbers and a time zone setting,
 * under two readers that split the text differently. START_UP takes the numbers one after another
 * wherever blanks or line ends separate them, while DIALOGUE takes one from the start of each
 * line. Both cut long names and warn about numbers out of range in the same way.
 */
#include "state/station_loading.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

TEST(StationFileValues, EachReaderTakesTheNumbersItsOwnWay)
{
    struct Case {
        const char* why;
        std::string bytes;
        StationFileReader reader;
        std::optional<float> latitude;
        std::optional<float> longitude;
        std::optional<float> elevation;
        std::optional<std::string> tz_setting;
    };
    constexpr StationFileReader START_UP = StationFileReader::START_UP;
    constexpr StationFileReader DIALOGUE = StationFileReader::DIALOGUE;
    const std::string written = "Home\r\n 51.2500\r\n -1.5000\r\n     270\r\nTZ=xxx5";
    const std::string two_to_a_line = "Home\r\n51.25 -1.5\r\n12.75\r\nTZ=GMT0";
    const std::string fraction = "Home\r\n51.25\r\n-1.5\r\n270.9\r\nTZ=xxx5";
    // The second text shows the difference. START_UP reads 51.25, -1.5 and 12.75 in turn. DIALOGUE
    // skips -1.5, takes 12.75 from the next line as the longitude and finds no number in
    // "TZ=GMT0", so the elevation is 0; that line still serves as the time zone setting. A value
    // that is absent stays empty, while one out of range is replaced by its default.
    const std::array cases {
        Case { "a file as the dialogue writes it, at start-up", written, START_UP, 51.25F, -1.5F,
            270.0F, "TZ=xxx5" },
        Case { "a file as the dialogue writes it, in the dialogue", written, DIALOGUE, 51.25F,
            -1.5F, 270.0F, "TZ=xxx5" },
        Case { "start-up takes items, not lines", two_to_a_line, START_UP, 51.25F, -1.5F, 12.75F,
            "TZ=GMT0" },
        Case { "the dialogue takes the number at the start of each line", two_to_a_line, DIALOGUE,
            51.25F, 12.75F, 0.0F, "TZ=GMT0" },
        Case { "start-up keeps an elevation's fraction", fraction, START_UP, 51.25F, -1.5F, 270.9F,
            "TZ=xxx5" },
        Case { "the dialogue takes whole metres", fraction, DIALOGUE, 51.25F, -1.5F, 270.0F,
            "TZ=xxx5" },
        Case { "a latitude out of range gets its default at start-up", "Home\n95 -1.5", START_UP,
            DEFAULT_STATION_LATITUDE, -1.5F, std::nullopt, std::nullopt },
        Case { "and in the dialogue", "Home\n95\n-1.5", DIALOGUE, DEFAULT_STATION_LATITUDE, -1.5F,
            std::nullopt, std::nullopt },
        Case { "an elevation out of range gets its default, not whole metres", "Home\n1\n2\n9000.5",
            DIALOGUE, 1.0F, 2.0F, DEFAULT_STATION_ELEVATION_M, std::nullopt },
        Case { "a name alone, at start-up", "Home", START_UP, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt },
        Case { "a name alone, in the dialogue", "Home\r\n", DIALOGUE, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const StationFileValues values = station_file_values(c.bytes, c.reader);
        EXPECT_EQ(values.name, "Home");
        // An empty optional equals only another empty one, so a missing number cannot pass for 0.
        EXPECT_EQ(values.latitude, c.latitude);
        EXPECT_EQ(values.longitude, c.longitude);
        EXPECT_EQ(values.elevation, c.elevation);
        EXPECT_EQ(values.tz_setting, c.tz_setting);
    }
}

TEST(StationFileValues, TheNameLineIsCutForBothReaders)
{
    // The name is five characters too long. The surplus must be dropped with its line; if it were
    // left over, it would be read as the latitude and shift the numbers after it.
    const std::string bytes = std::string(STATION_NAME_LIMIT_CHARS + 5, 'N') + "\n1\n2\n3";
    for (const StationFileReader reader :
        { StationFileReader::START_UP, StationFileReader::DIALOGUE }) {
        const StationFileValues values = station_file_values(bytes, reader);
        EXPECT_EQ(values.name, std::string(STATION_NAME_LIMIT_CHARS, 'N'));
        EXPECT_EQ(values.latitude, 1.0F);
        EXPECT_EQ(values.longitude, 2.0F);
        EXPECT_EQ(values.elevation, 3.0F);
    }
}

TEST(StationFileValues, WarningsComeInTheFilesOrder)
{
    for (const StationFileReader reader :
        { StationFileReader::START_UP, StationFileReader::DIALOGUE }) {
        testing::internal::CaptureStderr();
        station_file_values("Home\n-91\n181\n-501", reader);
        const std::string warnings = testing::internal::GetCapturedStderr();
        const auto latitude = warnings.find("latitude \"-91\"");
        const auto longitude = warnings.find("longitude \"181\"");
        const auto elevation = warnings.find("elevation \"-501\"");
        // find() gives npos, the largest value, for a missing text, so the order checks alone
        // could pass with a warning absent. A missing latitude is caught here and a missing
        // elevation by the last check; a missing longitude then fails the comparison with the
        // elevation.
        EXPECT_NE(latitude, std::string::npos) << warnings;
        EXPECT_LT(latitude, longitude) << warnings;
        EXPECT_LT(longitude, elevation) << warnings;
        EXPECT_NE(elevation, std::string::npos) << warnings;
    }
}

} // namespace
