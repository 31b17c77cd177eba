/*
 * Checks the parser that turns script text into timed items, or into an error with a line, an item
 * and a reason. Two tables hold good and bad scripts, and a loop parses each row and compares the
 * result. Parsed items go through summary first, so that a row can state keys, snaps and times as
 * short texts. Separate tests cover the error text, a byte order mark and non-ASCII input.
 */
#include "platform/input/key_script.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::KeyScript;
using platform::KeyScriptError;
using platform::ScriptItemKind;

// One item as a short text: key bytes in decimal ("0,59"), "png:NAME" or "txt:NAME", then
// "@" and the time in milliseconds.
std::string summary(const platform::ScriptItem& item)
{
    std::string text;
    if (item.kind == ScriptItemKind::KEY) {
        // A key may have two bytes: F1 is 0 and then 59, which gives "0,59".
        for (const char byte : item.key_bytes) {
            if (!text.empty())
                text += ',';
            // char may be signed; without the cast a byte above 127 would come out as a negative
            // number.
            text += std::to_string(static_cast<unsigned char>(byte));
        }
    } else {
        text = (item.kind == ScriptItemKind::SNAP_PNG ? "png:" : "txt:") + item.snap_path;
    }
    return text + "@" + std::to_string(item.at_ms);
}

// A script with the texts expected from summary and the expected sum of its waits.
struct GoodCase {
    const char* why;
    const char* script;
    std::vector<std::string> items;
    std::int64_t end_ms;
};

TEST(KeyScriptTest, GoodScriptsGiveTheirKeysAndTimes)
{
    // The size must match the number of rows: a larger one still compiles and adds empty cases
    // whose script pointer is null.
    const std::array<GoodCase, 13> cases = { {
        { "empty script", "", {}, 0 },
        { "function keys and their shifted forms", "F1 S-F4 C-F4 F10",
            { "0,59@0", "0,87@0", "0,97@0", "0,68@0" }, 0 },
        { "cursor and page keys", "Up Down Left Right PgUp PgDn Home End",
            { "0,72@0", "0,80@0", "0,75@0", "0,77@0", "0,73@0", "0,81@0", "0,71@0", "0,79@0" }, 0 },
        { "one-byte keys", "Esc Enter Space Tab Bksp", { "27@0", "13@0", "32@0", "9@0", "8@0" },
            0 },
        { "a string is typed key by key", "\"P a\"", { "80@0", "32@0", "97@0" }, 0 },
        { "escaped quote and backslash in a string", R"("\"\\")", { "34@0", "92@0" }, 0 },
        { "waits add up and move the items after them", "F1 wait:60 F2 wait:0.5 Esc",
            { "0,59@0", "0,60@60000", "27@60500" }, 60500 },
        { "the end time is after the last wait", "F1 wait:2.25", { "0,59@0" }, 2250 },
        { "comments run to the line end, also right after an item", "F1# F2\n  # Esc\nEnter",
            { "0,59@0", "13@0" }, 0 },
        { "a hash inside a string is typed", "\"#1\"", { "35@0", "49@0" }, 0 },
        { "snaps by extension, either case", "snap:a.png wait:1 snap:dir/B.TXT",
            { "png:a.png@0", "txt:dir/B.TXT@1000" }, 1000 },
        { "dots that are part of a name climb nowhere", "snap:..a.png snap:dir/b..c/..d.txt",
            { "png:..a.png@0", "txt:dir/b..c/..d.txt@0" }, 0 },
        { "tabs and CR LF line ends separate items", "F1\tF2\r\nF3",
            { "0,59@0", "0,60@0", "0,61@0" }, 0 },
    } };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.why);
        const auto result = platform::parse_key_script(c.script);
        // The message is built on failure alone, when the variant does hold an error; fetching one
        // from a good result would throw.
        ASSERT_TRUE(std::holds_alternative<KeyScript>(result))
            << platform::describe(std::get<KeyScriptError>(result));
        const KeyScript& script = std::get<KeyScript>(result);
        std::vector<std::string> items;
        for (const auto& item : script.items)
            items.push_back(summary(item));
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(script.end_ms, c.end_ms);
    }
}

// script is a std::string because one case has a NUL inside, where a C string would end. item is
// the exact text the error should quote.
struct BadCase {
    const char* why;
    std::string script;
    int line;
    const char* item;
};

TEST(KeyScriptTest, BadScriptsNameTheLineAndItem)
{
    std::string with_nul = "Esc\nwait:1 \"a";
    // The byte is added by itself, as appending a literal would stop at the NUL.
    with_nul += '\0';
    with_nul += "b\" Enter";
    // 1001 waits of 1,000,000 s make 1,001,000,000 s: the first thousand reach the limit of 1e9
    // exactly and the last one passes it.
    std::string ten_thousand_long_waits;
    for (int i = 0; i < 1001; ++i)
        ten_thousand_long_waits += "wait:1000000 ";
    const std::array<BadCase, 17> cases = { {
        { "a NUL byte is reported as such, on its line", with_nul, 2, "" },
        { "the waits may not add up past 1e9 seconds", ten_thousand_long_waits, 1, "wait:1000000" },
        { "no F11 on the keyboard", "F1\nF11", 2, "F11" },
        { "no F0", "F0", 1, "F0" },
        { "key names are case-sensitive", "esc", 1, "esc" },
        { "no Alt keys", "\n\nA-F1", 3, "A-F1" },
        { "a wait needs a number", "wait:", 1, "wait:" },
        { "a wait cannot be negative", "wait:-1", 1, "wait:-1" },
        { "a wait is a plain decimal", "F1 wait:1e3", 1, "wait:1e3" },
        { "garbage after the number", "wait:5s", 1, "wait:5s" },
        { "a snap needs .png or .txt", "snap:shot.bmp", 1, "snap:shot.bmp" },
        { "a snap needs a name", "snap:.png", 1, "snap:.png" },
        { "a snap lands in the working directory, not at an absolute name", "F1\nsnap:/tmp/a.png",
            2, "snap:/tmp/a.png" },
        { "a snap cannot climb out", "snap:../a.txt", 1, "snap:../a.txt" },
        { "nor climb out from below a folder", "snap:dir/../../a.png", 1, "snap:dir/../../a.png" },
        { "an unclosed string", "Esc\n\"abc\nEnter", 2, "\"abc" },
        { "a string must stand apart from the next item", "\"ab\"Enter", 1, "\"ab\"E" },
    } };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.why);
        const auto result = platform::parse_key_script(c.script);
        ASSERT_TRUE(std::holds_alternative<KeyScriptError>(result));
        const KeyScriptError& error = std::get<KeyScriptError>(result);
        EXPECT_EQ(error.line, c.line);
        // The quoted text is not always a whole item: an unclosed string is quoted up to the line
        // end, and a string that touches the next item takes in one character of it.
        EXPECT_EQ(error.item, c.item);
        // The wording of the reason is left free; it just has to be there.
        EXPECT_FALSE(error.reason.empty());
    }
}

TEST(KeyScriptTest, ErrorTextNamesLineItemAndReason)
{
    const KeyScriptError error { 3, "F11", "unknown key name" };
    EXPECT_EQ(platform::describe(error), "line 3: item \"F11\": unknown key name");
}

TEST(KeyScriptTest, ALeadingByteOrderMarkIsSkipped)
{
    // The mark is three bytes in UTF-8. Left in, they would become part of the first item, and
    // wait:5 would not be recognised.
    const auto result = platform::parse_key_script("\xEF\xBB\xBFwait:5 Esc");
    ASSERT_TRUE(std::holds_alternative<platform::KeyScript>(result));
    const platform::KeyScript& script = std::get<platform::KeyScript>(result);
    ASSERT_EQ(script.items.size(), 1U);
    EXPECT_EQ(script.items[0].at_ms, 5000);
    EXPECT_EQ(script.items[0].key_bytes, "\x1b");
}

TEST(KeyScriptTest, NonAsciiInAStringIsRefused)
{
    // C3 A9 is a single accented letter in UTF-8, made of two bytes outside ASCII.
    const auto result = platform::parse_key_script("\"caf\xC3\xA9\"");
    ASSERT_TRUE(std::holds_alternative<KeyScriptError>(result));
    EXPECT_EQ(std::get<KeyScriptError>(result).line, 1);
}

} // namespace
