/*
 * Checks both rules of safe_file_name() on the same kinds of names: READABLE replaces slashes and
 * control characters, while PORTABLE keeps only ASCII letters, digits, dashes and underscores.
 */
#include "state/safe_file_name.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SafeFileName, EachRuleKeepsItsBytesAndReplacesTheRest)
{
    struct Case {
        const char* why;
        std::string name;
        FileNameRule rule;
        std::string safe;
    };
    constexpr FileNameRule READABLE = FileNameRule::READABLE;
    constexpr FileNameRule PORTABLE = FileNameRule::PORTABLE;
    // Two cases sit on the edges of the kept ranges. For PORTABLE, @ and [ enclose A to Z, the
    // backquote and { enclose a to z, and / and : enclose 0 to 9. For READABLE, 0x1f comes just
    // before the blank and 0x7f just after the tilde. Replacement goes by byte, so a two-byte
    // UTF-8 letter becomes two underscores.
    const std::array cases {
        Case { "a listing's plain name", "ISS", READABLE, "ISS" },
        Case { "a listing keeps blanks", "NOAA 18", READABLE, "NOAA 18" },
        Case { "a sky plot replaces blanks", "NOAA 18", PORTABLE, "NOAA_18" },
        Case { "no folder or way up in a listing's name", "../x/y", READABLE, ".._x_y" },
        Case { "no folder or way up in a sky plot's name", "../x/y", PORTABLE, "___x_y" },
        Case { "a listing's name around the control characters", std::string("\x1f ~\x7f\x80", 5),
            READABLE, std::string("_ ~_\x80", 5) },
        Case { "a listing keeps punctuation", "SO-50 (U.S.)", READABLE, "SO-50 (U.S.)" },
        Case { "a sky plot keeps only dashes and underscores", "SO-50 (U.S.)", PORTABLE,
            "SO-50__U_S__" },
        Case { "a sky plot's name around the letters and digits", "@AZ[`az{/09:", PORTABLE,
            "_AZ__az__09_" },
        Case { "a listing keeps bytes above 127", "T\xe9l\xe9", READABLE, "T\xe9l\xe9" },
        Case { "a sky plot replaces each byte of a letter beyond ASCII", "\xc3\xa9t\xc3\xa9",
            PORTABLE, "__t__" },
        Case { "an empty name stays empty in a listing", "", READABLE, "" },
        Case { "an empty name stays empty in a sky plot", "", PORTABLE, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(safe_file_name(c.name, c.rule), c.safe);
    }
}

} // namespace
