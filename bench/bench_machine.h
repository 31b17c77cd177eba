#pragma once
// The headless machine for benchmarks whose code polls the keyboard: a key script long enough
// that no benchmark run polls past its end.

#include "platform/input/key_script.h"
#include "platform/keyboard/headless_keys.h"
#include "platform/machine/machine.h"

#include <cstdint>
#include <variant>

inline constexpr std::int64_t BENCH_MACHINE_CLOCK_S = 1'700'000'000; // 2023-11-14 22:13:20 GMT

inline void start_headless_with_long_script()
{
    platform::MachineOptions options;
    options.headless = true;
    options.clock_start = BENCH_MACHINE_CLOCK_S;
    platform::start_machine(options);
    auto script = platform::parse_key_script("wait:1000000 End");
    platform::start_headless_keys(std::get<platform::KeyScript>(std::move(script)));
}
