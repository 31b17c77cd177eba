/*
 * Passes key and wait requests to the headless or the window code, chosen at each call from the
 * machine state.
 */
#include "platform/key_feed.h"

#include "platform/headless_keys.h"
#include "platform/machine_state.h"
#include "platform/pacing.h"
#include "platform/sdl_window.h"

namespace platform {

bool key_waiting()
{
    return machine_state().headless ? headless_key_waiting() : window_key_waiting();
}

int next_key_byte()
{
    return machine_state().headless ? headless_next_key_byte() : window_next_key_byte();
}

void wait_ms(std::int64_t milliseconds)
{
    if (machine_state().headless)
        headless_wait_ms(milliseconds);
    else
        window_wait_ms(milliseconds);
}

std::int64_t pacing_now_ms()
{
    return now_ms();
}

bool wait_until_ms(std::int64_t instant_ms)
{
    if (machine_state().headless)
        return headless_wait_until_ms(instant_ms);
    // The window code gets the instant with the clock offset removed: at offset 5000, 12000
    // becomes 7000.
    return window_wait_until_ms(instant_ms - machine_state().clock_offset_ms);
}

} // namespace platform
