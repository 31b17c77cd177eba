#pragma once
// What a fuzz target checks of its input's result: a broken promise aborts, which libFuzzer
// reports with the input.

#include <cstdlib>

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
