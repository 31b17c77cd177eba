// The pass table's cost: a week of passes for 16 satellites over the sample station, the whole
// command (loading the files, the search, the table) as tarvik --passes --hours 168 runs it,
// and the search alone for one satellite of each kind.

#include "commands/pass_search.h"
#include "commands/pass_table.h"
#include "platform/base/units.h"
#include "state/shared_state.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// 2018-01-21T00:00:00Z, a day or two after the sample's epochs.
constexpr std::int64_t SAMPLE_START_S = 1516492800;
constexpr double WEEK_HOURS = 168.0;
constexpr std::size_t LINES_PER_SET = 4;
constexpr int EXTRA_SETS = 4; // the sample's first four again, to make 16

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A working directory with the sample station and the sample's 12 element sets followed by its
// first four again under other names.
const std::filesystem::path& sixteen_satellite_dir()
{
    static const std::filesystem::path dir = [] {
        const std::filesystem::path data = std::filesystem::path(TARVIK_SOURCE_DIR) / "data";
        const std::filesystem::path made
            = std::filesystem::temp_directory_path() / "tarvik-pass-bench";
        std::filesystem::create_directories(made);
        const std::string sets = file_text(data / "tarv.dat");
        std::string extra;
        std::istringstream lines(sets);
        std::string line;
        for (std::size_t i = 0; i < EXTRA_SETS * LINES_PER_SET && std::getline(lines, line); ++i)
            extra += (i % LINES_PER_SET == 0 ? "COPY " + line : line) + "\n";
        std::ofstream(made / "tarv.dat", std::ios::binary) << sets << extra;
        std::filesystem::copy_file(data / "nest.dat", made / "nest.dat",
            std::filesystem::copy_options::overwrite_existing);
        return made;
    }();
    return dir;
}

void BM_PassTableWeekOf16Satellites(benchmark::State& bench)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(sixteen_satellite_dir());
    CommandLine command_line;
    command_line.machine.clock_start = SAMPLE_START_S;
    command_line.program.pass_table.passes = true;
    command_line.program.pass_table.hours = WEEK_HOURS;
    std::size_t bytes = 0;
    for (auto _ : bench) {
        std::ostringstream out;
        benchmark::DoNotOptimize(run_pass_table(command_line, out));
        bytes = out.str().size();
    }
    std::filesystem::current_path(previous);
    if (state().satellites.count != MAX_SATELLITES)
        bench.SkipWithError("the element file did not give 16 satellites");
    bench.counters["table_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PassTableWeekOf16Satellites)->Unit(benchmark::kMillisecond);

// A week's search alone for one satellite of the sample (loaded by the table benchmark above or
// here): the space station, Molniya 1-91 and GOES 16.
void search_week(benchmark::State& bench, int satellite)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(sixteen_satellite_dir());
    CommandLine command_line;
    command_line.machine.clock_start = SAMPLE_START_S;
    command_line.program.pass_table.passes = true;
    command_line.program.pass_table.hours = 1.0 / platform::SECONDS_PER_HOUR;
    std::ostringstream loading;
    run_pass_table(command_line, loading);
    std::filesystem::current_path(previous);
    std::size_t passes = 0;
    for (auto _ : bench) {
        passes = find_satellite_passes({ satellite },
            PassSpan { SAMPLE_START_S, SAMPLE_START_S + 7 * platform::SECONDS_PER_DAY, 0.0 })
                     .size();
        benchmark::DoNotOptimize(passes);
    }
    bench.counters["passes"] = static_cast<double>(passes);
}

void BM_PassSearchWeekLowOrbit(benchmark::State& bench)
{
    search_week(bench, 1);
}
BENCHMARK(BM_PassSearchWeekLowOrbit)->Unit(benchmark::kMillisecond);

void BM_PassSearchWeekMolniya(benchmark::State& bench)
{
    search_week(bench, 10);
}
BENCHMARK(BM_PassSearchWeekMolniya)->Unit(benchmark::kMillisecond);

void BM_PassSearchWeekGeostationary(benchmark::State& bench)
{
    search_week(bench, 11);
}
BENCHMARK(BM_PassSearchWeekGeostationary)->Unit(benchmark::kMillisecond);

} // namespace
