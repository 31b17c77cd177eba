// Feeds arbitrary bytes to the key script parser: it must return a script whose timeline never
// runs backwards and whose keys are one or two bytes, or an error naming a line of the text.

#include "platform/input/key_script.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = platform::parse_key_script(text);
    if (const auto* error = std::get_if<platform::KeyScriptError>(&result)) {
        const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
        // Only a NUL byte, which is no item, is reported without one.
        const bool names_an_item
            = !error->item.empty() || text.find('\0') != std::string_view::npos;
        if (error->line < 1 || error->line > lines || !names_an_item || error->reason.empty())
            std::abort();
        return 0;
    }
    const auto& script = std::get<platform::KeyScript>(result);
    std::int64_t previous_ms = 0;
    for (const platform::ScriptItem& item : script.items) {
        if (item.at_ms < previous_ms || item.at_ms > script.end_ms)
            std::abort();
        if (item.kind == platform::ScriptItemKind::KEY
            && (item.key_bytes.empty() || item.key_bytes.size() > 2))
            std::abort();
        previous_ms = item.at_ms;
    }
    return 0;
}
