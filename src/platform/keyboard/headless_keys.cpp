#include "platform/keyboard/headless_keys.h"

#include "platform/base/program_exit.h"
#include "platform/base/terminal_text.h"
#include "platform/console/text_screen.h"
#include "platform/graphics/screenshot.h"
#include "platform/input/virtual_clock.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

// What one key poll costs on the virtual clock: about what it costs on today's machines, so
// that a loop that polls between its steps keeps time as it does in the window.
constexpr std::int64_t POLL_STEP_US = 1;

struct Player {
    KeyScript script;
    std::size_t next_item = 0; // items before it are used
    std::size_t next_byte = 0; // within the key at next_item
    std::int64_t start_us = 0;
    // While next_item is quiet_item, a poll before quiet_until_us finds nothing due: set by the
    // poll that last looked, so that the polls after it cost a comparison.
    std::size_t quiet_item = SIZE_MAX;
    std::int64_t quiet_until_us = 0;
};

// At namespace scope rather than in a function, so that a key poll, which the globe's
// coastline pass makes before every record, pays no guard of a first use.
Player the_player;

Player& player()
{
    return the_player;
}

std::int64_t due_us(const ScriptItem& item)
{
    return player().start_us + item.at_ms * US_PER_MS;
}

std::int64_t end_us()
{
    return player().start_us + player().script.end_ms * US_PER_MS;
}

bool at_end()
{
    return player().next_item >= player().script.items.size();
}

const ScriptItem& next()
{
    return player().script.items[player().next_item];
}

void take_snap(const ScriptItem& snap)
{
    std::fflush(stdout);
    const bool saved = snap.kind == ScriptItemKind::SNAP_PNG ? save_png(snap.snap_path)
                                                             : save_text_screen(snap.snap_path);
    if (!saved)
        std::fprintf(stderr, "tarvik: key script line %d: could not write %s\n", snap.line,
            terminal_name(snap.snap_path).c_str());
}

// Takes the snaps at the head of the script that are due by limit_us, moving the clock to
// each one's time.
void take_snaps_due_by(std::int64_t limit_us)
{
    while (!at_end() && next().kind != ScriptItemKind::KEY && due_us(next()) <= limit_us) {
        set_virtual_now_us(std::max(virtual_now_us(), due_us(next())));
        take_snap(next());
        ++player().next_item;
    }
}

[[noreturn]] void end_script_ran_out()
{
    take_snaps_due_by(INT64_MAX);
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", SCRIPT_RAN_OUT_MESSAGE);
    exit_program(SCRIPT_RAN_OUT_STATUS);
}

} // namespace

void start_headless_keys(KeyScript script)
{
    player() = Player { std::move(script), 0, 0, virtual_now_us() };
}

bool headless_key_waiting()
{
    advance_virtual_us(POLL_STEP_US);
    Player& p = player();
    if (p.next_item == p.quiet_item && virtual_now_us() < p.quiet_until_us)
        return false;
    if (!at_end() && next().kind == ScriptItemKind::KEY && due_us(next()) <= virtual_now_us())
        return true;
    take_snaps_due_by(virtual_now_us());
    if (!at_end() && due_us(next()) <= virtual_now_us())
        return true;
    if (at_end() && virtual_now_us() > end_us())
        end_script_ran_out();
    p.quiet_item = p.next_item;
    p.quiet_until_us = at_end() ? end_us() + 1 : due_us(next());
    return false;
}

int headless_next_key_byte()
{
    std::fflush(stdout);
    take_snaps_due_by(INT64_MAX);
    if (at_end())
        end_script_ran_out();
    const ScriptItem& key = next();
    set_virtual_now_us(std::max(virtual_now_us(), due_us(key)));
    const auto byte = static_cast<unsigned char>(key.key_bytes[player().next_byte++]);
    if (player().next_byte == key.key_bytes.size()) {
        player().next_byte = 0;
        ++player().next_item;
    }
    return byte;
}

void headless_wait_ms(std::int64_t milliseconds)
{
    const std::int64_t target
        = virtual_now_us() + std::max<std::int64_t>(milliseconds, 0) * US_PER_MS;
    take_snaps_due_by(target);
    set_virtual_now_us(target);
}

bool headless_wait_until_ms(std::int64_t instant_ms)
{
    const std::int64_t target = std::max(virtual_now_us(), instant_ms * US_PER_MS);
    take_snaps_due_by(target);
    if (!at_end() && next().kind == ScriptItemKind::KEY && due_us(next()) <= target) {
        set_virtual_now_us(std::max(virtual_now_us(), due_us(next())));
        return true;
    }
    set_virtual_now_us(target);
    // Like a poll: a loop that only paces itself must end once the script is used up.
    if (at_end() && virtual_now_us() > end_us())
        end_script_ran_out();
    return false;
}

} // namespace platform
