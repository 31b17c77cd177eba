#include "platform/key_feed.h"

#include "platform/headless_keys.h"
#include "platform/machine_state.h"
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

} // namespace platform
