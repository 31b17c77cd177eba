/*
 * Turns script text into a timeline in one forward pass. Blanks and comments are skipped, then a
 * quoted string or a bare word is read, and its keys or snap are appended with the time that the
 * waits so far add up to. A wait only moves that time and leaves no item. The first error ends the
 * parse and is returned instead of the script. Key names are looked up in a table first, then
 * tried as function keys with an optional prefix.
 */
#include "platform/input/key_script.h"

#include "platform/base/plain_text.h"
#include "platform/input/key_bytes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace platform {

namespace {

constexpr std::string_view WAIT_PREFIX = "wait:";
constexpr std::string_view SNAP_PREFIX = "snap:";
constexpr double MS_PER_S = 1000.0;
// Longer waits would only overflow the timeline; no run needs more than a few years.
constexpr double MAX_WAIT_S = 1.0e9;
constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// The whole script may last no longer than one wait: its times, in microseconds on the
// virtual clock, stay far inside 64 bits.
constexpr std::int64_t MAX_SCRIPT_MS = 1'000'000'000'000;
constexpr char FIRST_PRINTABLE = ' ';
constexpr char LAST_PRINTABLE = '~';

struct NamedKey {
    std::string_view name;
    bool extended; // a zero byte then the code
    int code;
};

// name      extended  code
constexpr std::array<NamedKey, 13> NAMED_KEYS = { {
    { "Up", true, SCAN_UP },
    { "Down", true, SCAN_DOWN },
    { "Left", true, SCAN_LEFT },
    { "Right", true, SCAN_RIGHT },
    { "PgUp", true, SCAN_PAGE_UP },
    { "PgDn", true, SCAN_PAGE_DOWN },
    { "Home", true, SCAN_HOME },
    { "End", true, SCAN_END },
    { "Esc", false, KEY_ESC },
    { "Enter", false, KEY_ENTER },
    { "Space", false, KEY_SPACE },
    { "Tab", false, KEY_TAB },
    { "Bksp", false, KEY_BACKSPACE },
} };

// The path is relative and no part of it is "..": a snap cannot land outside the working
// directory, whatever the script says.
bool stays_in_working_directory(std::string_view path)
{
    if (path.starts_with('/'))
        return false;
    // Looks at whole parts between slashes, so "a/../b" is refused but "a..b" passes. With no
    // slash left, min() turns npos into the text's size; start then passes the end and the loop
    // stops.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (path.substr(start, slash - start) == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

// "F1".."F10" after an optional prefix: the function key number, or nothing.
std::optional<int> function_key_number(std::string_view name)
{
    if (name.size() < 2 || name[0] != 'F')
        return std::nullopt;
    const auto digits = name.substr(1);
    const auto number = parse_number<int>(digits);
    // The length test above guarantees that digits[0] exists. A leading zero is refused, so "F01"
    // is not another spelling of F1.
    if (!number || digits[0] == '0' || *number < 1 || *number > FUNCTION_KEY_COUNT)
        return std::nullopt;
    return number;
}

// Only the text is folded to lower case, so the suffix must be passed in lower case.
bool has_suffix_ignoring_case(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    const auto tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = tail[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != suffix[i])
            return false;
    }
    return true;
}

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads one script once: run() does not reset the position, time or collected items. The text is
// held as a view and must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view text)
        : text_(text)
    {
    }

    std::variant<KeyScript, KeyScriptError> run()
    {
        while (skip_blanks_and_comments()) {
            const std::size_t start = pos_;
            const int line = line_;
            std::optional<KeyScriptError> error = text_[pos_] == '"' ? quoted(line) : word(line);
            if (error)
                return *error;
            // A word stops only at a space, a '#' or the end, so this catches only text glued to a
            // closing quote: "ab"F1 is reported as "ab"F, up to the first offending character. A
            // comment may follow an item directly.
            if (pos_ < text_.size() && !is_space(text_[pos_]) && text_[pos_] != '#')
                return KeyScriptError { line, std::string(text_.substr(start, pos_ - start + 1)),
                    "expected a space after the quoted string" };
        }
        // Includes waits after the last item, which would otherwise leave no trace in the script.
        script_.end_ms = time_ms_;
        return script_;
    }

private:
    // Moves to the next item; false at the end of the text.
    bool skip_blanks_and_comments()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (is_space(c)) {
                ++pos_;
            } else if (c == '#') {
                // Stops before the newline, so that the branch above counts the line.
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else {
                return true;
            }
        }
        return false;
    }

    std::optional<KeyScriptError> quoted(int line)
    {
        const std::size_t start = pos_;
        ++pos_;
        std::string typed;
        while (true) {
            if (pos_ >= text_.size() || text_[pos_] == '\n')
                return KeyScriptError { line, std::string(text_.substr(start, pos_ - start)),
                    "the quoted string has no closing quote on its line" };
            char c = text_[pos_++];
            if (c == '"')
                break;
            // Only a quote or a backslash can be escaped. Before any other character the backslash
            // stands for itself, so \n types two keys, a backslash and an n.
            if (c == '\\' && pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\\'))
                c = text_[pos_++];
            // Bytes above 127 are refused whether char is signed (they are negative, below the
            // space) or unsigned (above the tilde).
            if (c < FIRST_PRINTABLE || c > LAST_PRINTABLE)
                return KeyScriptError { line, std::string(text_.substr(start, pos_ - start)),
                    "a quoted string holds printable ASCII characters only" };
            typed += c;
        }
        // The characters get separate items but the same due time, as no wait can come between
        // them.
        for (const char c : typed)
            add_key(std::string(1, c), line);
        return std::nullopt;
    }

    std::optional<KeyScriptError> word(int line)
    {
        const std::size_t start = pos_;
        // A '#' ends the word even inside a snap name: snap:a#b.png is read as snap:a and refused
        // for its ending.
        while (pos_ < text_.size() && !is_space(text_[pos_]) && text_[pos_] != '#')
            ++pos_;
        const std::string_view item = text_.substr(start, pos_ - start);
        const auto fail = [&](std::string reason) {
            return KeyScriptError { line, std::string(item), std::move(reason) };
        };
        if (item.starts_with(WAIT_PREFIX)) {
            const auto seconds = item.substr(WAIT_PREFIX.size());
            double value = 0.0;
            const auto [end, error] = std::from_chars(
                seconds.data(), seconds.data() + seconds.size(), value, std::chars_format::fixed);
            // The end test refuses trailing characters: "1e3" stops at the e in fixed format.
            // from_chars also accepts "inf" and "nan", hence the finite test.
            if (seconds.empty() || error != std::errc() || end != seconds.data() + seconds.size()
                || !std::isfinite(value) || value < 0.0 || value > MAX_WAIT_S)
                return fail("wait: needs a decimal number of seconds, 0 or more");
            const std::int64_t wait_ms = std::llround(value * MS_PER_S);
            // Compares with the time left rather than adding first, so the sum never exceeds the
            // limit. After wait:600000000, 400000000000 ms remain and a second such wait is
            // refused.
            if (wait_ms > MAX_SCRIPT_MS - time_ms_)
                return fail("the waits add up to more than 1000000000 seconds");
            time_ms_ += wait_ms;
            return std::nullopt;
        }
        if (item.starts_with(SNAP_PREFIX)) {
            const auto path = item.substr(SNAP_PREFIX.size());
            ScriptItem snap;
            snap.snap_path = std::string(path);
            snap.at_ms = time_ms_;
            snap.line = line;
            // The length test refuses a bare ".png", which has an ending but no name.
            if (has_suffix_ignoring_case(path, ".png") && path.size() > 4)
                snap.kind = ScriptItemKind::SNAP_PNG;
            else if (has_suffix_ignoring_case(path, ".txt") && path.size() > 4)
                snap.kind = ScriptItemKind::SNAP_TEXT;
            else
                return fail("snap: needs a file name ending in .png or .txt");
            if (!stays_in_working_directory(path))
                return fail("snap: names a file in the working directory or a folder below it");
            script_.items.push_back(std::move(snap));
            return std::nullopt;
        }
        const std::string bytes = key_bytes_for_name(item);
        // Empty can only mean unknown: a function or cursor key gives two bytes, the first of them
        // zero, and the other keys give one.
        if (bytes.empty())
            return fail("unknown key name (F1..F10, S-F1, C-F1, Up, Down, Left, Right, PgUp, "
                        "PgDn, Home, End, Esc, Enter, Space, Tab, Bksp, \"text\", wait:, snap:)");
        add_key(bytes, line);
        return std::nullopt;
    }

    void add_key(std::string bytes, int line)
    {
        ScriptItem key;
        key.key_bytes = std::move(bytes);
        key.at_ms = time_ms_;
        key.line = line;
        script_.items.push_back(std::move(key));
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    // Advanced only between items. Neither quoted() nor word() moves past a newline, so an item
    // lies on one line.
    int line_ = 1;
    // Milliseconds from the start of the run, from 0 to MAX_SCRIPT_MS. It never decreases, so
    // items are stored in the order they fall due.
    std::int64_t time_ms_ = 0;
    KeyScript script_;
};

} // namespace

// Names match exactly, including case. The S- and C- prefixes go with function keys only, so
// "S-Up" gives an empty string.
std::string key_bytes_for_name(std::string_view name)
{
    for (const NamedKey& key : NAMED_KEYS) {
        if (key.name == name)
            return key.extended ? extended_key_bytes(key.code)
                                : std::string(1, static_cast<char>(key.code));
    }
    int first_scan = SCAN_F1;
    if (name.starts_with("S-")) {
        first_scan = SCAN_SHIFT_F1;
        name.remove_prefix(2);
    } else if (name.starts_with("C-")) {
        first_scan = SCAN_CTRL_F1;
        name.remove_prefix(2);
    }
    // Function keys count from 1, hence the minus one: S-F4 is 84 + 4 - 1 = 87.
    if (const auto number = function_key_number(name))
        return extended_key_bytes(first_scan + *number - 1);
    return {};
}

std::variant<KeyScript, KeyScriptError> parse_key_script(std::string_view text)
{
    // A byte-order mark that an editor put first is no item.
    if (text.starts_with(UTF8_BYTE_ORDER_MARK))
        text.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
    // Covers the whole text, comments and quoted strings included, before any item is read. The
    // line is one more than the newlines before the byte.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const auto line
            = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
        return KeyScriptError { static_cast<int>(line), "", "a NUL byte: a key script is text" };
    }
    return Parser(text).run();
}

std::string describe(const KeyScriptError& error)
{
    // An error about the text as a whole, such as a NUL byte, has no item to quote.
    if (error.item.empty())
        return "line " + std::to_string(error.line) + ": " + error.reason;
    return "line " + std::to_string(error.line) + ": item \"" + error.item + "\": " + error.reason;
}

} // namespace platform
