#pragma once
// Tests of the headless machine: a fixed virtual clock and a key script given as text.

#include "platform/input/key_script.h"
#include "platform/input/virtual_clock.h"
#include "platform/keyboard/headless_keys.h"
#include "platform/machine/machine.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <variant>

// 2026-12-23T08:00:00Z.
inline constexpr std::int64_t TEST_CLOCK_START_S = 1798012800;
inline constexpr std::int64_t TEST_CLOCK_START_MS = TEST_CLOCK_START_S * 1000;

// Starts the headless machine at the test clock with the script; fails the test on a bad one.
inline void start_headless(const std::string& script_text)
{
    platform::MachineOptions options;
    options.headless = true;
    options.clock_start = TEST_CLOCK_START_S;
    platform::start_machine(options);
    auto script = platform::parse_key_script(script_text);
    ASSERT_TRUE(std::holds_alternative<platform::KeyScript>(script));
    platform::start_headless_keys(std::get<platform::KeyScript>(std::move(script)));
}

// Milliseconds on the virtual clock since the test clock's start (rounded down).
inline std::int64_t elapsed_ms()
{
    return platform::virtual_now_ms() - TEST_CLOCK_START_MS;
}

// Microseconds on the virtual clock since the test clock's start.
inline std::int64_t elapsed_us()
{
    return platform::virtual_now_us() - TEST_CLOCK_START_MS * platform::US_PER_MS;
}
