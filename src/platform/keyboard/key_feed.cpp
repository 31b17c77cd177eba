/*
 * Routes key polls, key reads and waits to either the headless script player or the window, by the
 * one flag that set_key_source changes. Until that is called, the window is used.
 */
#include "platform/keyboard/key_feed.h"

#include "platform/input/clock.h"
#include "platform/keyboard/headless_keys.h"
#include "platform/keyboard/pacing.h"
#include "platform/window/sdl_window.h"

namespace platform {

namespace {

KeySource key_source = KeySource::WINDOW;

bool scripted()
{
    return key_source == KeySource::SCRIPT;
}

} // namespace

void set_key_source(KeySource source)
{
    key_source = source;
}

bool key_waiting()
{
    return scripted() ? headless_key_waiting() : window_key_waiting();
}

int next_key_byte()
{
    return scripted() ? headless_next_key_byte() : window_next_key_byte();
}

void wait_ms(std::int64_t milliseconds)
{
    if (scripted())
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
    if (scripted())
        return headless_wait_until_ms(instant_ms);
    // The window's wait is given a real instant, so the machine's instant is converted first.
    return window_wait_until_ms(real_instant_of(instant_ms));
}

} // namespace platform
