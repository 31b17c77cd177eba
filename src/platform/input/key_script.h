#pragma once
// Key scripts: the timeline of keys and screenshots that drives a headless run.
//
// A script is whitespace-separated items; '#' outside a quoted string starts a comment that
// runs to the line end. Items:
//   F1..F10 S-F1..S-F10 C-F1..C-F10 Up Down Left Right PgUp PgDn Home End   (0, scan code)
//   Esc Enter Space Tab Bksp                                               (one byte)
//   "text"          each character a key of its own (\" and \\ for a quote and a backslash)
//   wait:SECONDS    the items after it come that many seconds later (a decimal number)
//   snap:NAME.png   save the visual page as a PNG
//   snap:NAME.txt   save the 80x25 text screen as text lines
// Snap names are relative to the working directory; an absolute one, or one with a ".." part,
// is refused as a bad item.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class ScriptItemKind { KEY, SNAP_PNG, SNAP_TEXT };

struct ScriptItem {
    ScriptItemKind kind = ScriptItemKind::KEY;
    std::string key_bytes; // KEY: the bytes one key press gives (one, or 0 and a scan code)
    std::string snap_path; // SNAP_*: the file to write, as written in the script
    std::int64_t at_ms = 0; // when the item becomes due, from the start of the run
    int line = 0; // where it was written, for messages
};

struct KeyScript {
    std::vector<ScriptItem> items;
    // The time after the last wait: past it, with every item used, a polling program has had
    // the whole script.
    std::int64_t end_ms = 0;
};

struct KeyScriptError {
    int line = 0;
    std::string item;
    std::string reason;
};

std::variant<KeyScript, KeyScriptError> parse_key_script(std::string_view text);

// "line 3: item \"F11\": unknown key name".
std::string describe(const KeyScriptError& error);

// The bytes of a named key ("F1", "S-F4", "Up", "Esc", ...), or empty for an unknown name.
std::string key_bytes_for_name(std::string_view name);

} // namespace platform
