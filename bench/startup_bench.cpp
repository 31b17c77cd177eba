// The start-up of a command-line run: `tarvik --version` started with fork and exec and waited
// for, beside an empty C++ program started the same way. The counters give the child's CPU time
// (user and system, from wait4) per start: a command-line run must not pay for the window's
// libraries.

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double MICROSECONDS_PER_MILLISECOND = 1000.0;

double cpu_ms(const rusage& usage)
{
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * MICROSECONDS_PER_MILLISECOND
            + static_cast<double>(t.tv_usec) / MICROSECONDS_PER_MILLISECOND;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Starts the program with its standard output thrown away, waits for it; its CPU time in ms.
double run_once(const char* program, const char* argument)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execl(program, program, argument, static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return cpu_ms(usage);
}

void measure_start(benchmark::State& state, const char* program, const char* argument)
{
    double total_cpu_ms = 0.0;
    for (auto _ : state)
        total_cpu_ms += run_once(program, argument);
    state.counters["cpu_ms_per_start"] = total_cpu_ms / static_cast<double>(state.iterations());
}

void BM_StartEmptyProgram(benchmark::State& state)
{
    measure_start(state, TARVIK_EMPTY_PROGRAM, nullptr);
}
BENCHMARK(BM_StartEmptyProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartVersion(benchmark::State& state)
{
    measure_start(state, TARVIK_BINARY, "--version");
}
BENCHMARK(BM_StartVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
