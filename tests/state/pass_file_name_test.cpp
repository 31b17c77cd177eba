/*
 * Checks how a satellite's name becomes the name of its .win file: slashes and control characters
 * turn into underscores, and the rest is kept byte for byte.
 */
#include "state/pass_file_name.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(PassFileName, TheSatellitesNameMadeSafeWithItsSuffix)
{
    struct Case {
        const char* why;
        std::string name;
        std::string file;
    };
    // Each replaced byte gives one underscore, so the length is kept: the two control characters
    // after C become two underscores. Different names can therefore end up as the same file name,
    // as "AO/7" and "AO_7" do.
    const std::array cases {
        Case { "a plain name is kept", "ISS", "ISS.win" },
        Case { "spaces are kept, trailing ones too", "NOAA 18  ", "NOAA 18  .win" },
        Case { "a slash would name a folder", "AO/7", "AO_7.win" },
        Case { "a name climbing out of the working directory", "../x/../y", ".._x_.._y.win" },
        Case { "a leading slash would name the root", "/etc", "_etc.win" },
        Case { "control characters", std::string("A\tB\rC\x01") + "\x1f", "A_B_C__.win" },
        Case { "the delete character", "X\x7fY", "X_Y.win" },
        Case { "punctuation and a dot are kept", "SO-50 (U.S.)", "SO-50 (U.S.).win" },
        Case { "bytes of a downloaded set above 127 are kept", "T\xe9l\xe9", "T\xe9l\xe9.win" },
        Case { "a backslash is an ordinary character here", "A\\B", "A\\B.win" },
        Case { "an empty name", "", ".win" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(pass_file_name(c.name), c.file);
        // The stem is the same name without its suffix, so the two functions must not drift apart.
        EXPECT_EQ(pass_file_stem(c.name) + ".win", c.file);
    }
}

} // namespace
