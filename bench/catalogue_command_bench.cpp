// The whole `tarvik --passes --elements FILE` command on a synthetic 10,000-set catalogue: the
// program started, the file read, a day of passes searched over the sample station and the CSV
// written (to nothing), with either model, on one thread, two and every core. The catalogue is
// made by a seeded generator from the sample's real sets (their orbits turned to random nodes,
// perigees and phases, inclinations and mean motions moved a little), low orbits mostly and
// about one set in ten deep-space, and written as two-line element sets. Each run also counts
// the program's peak resident memory (peak_MB, the kernel's maximum resident set), and
// BM_CatalogueMemory takes a catalogue of the size of the whole public one, 30,349 sets, for an
// hour and a day, as CSV and as the table: its goal is a few tens of MB (under 50).

#include "orbit/element_file.h"
#include "orbit/two_line_lines.h"
#include "platform/base/units.h"
#include "varied_orbit.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* SAMPLE_CLOCK = "2018-01-21T00:00:00Z";
constexpr std::size_t CATALOGUE_SETS = 10'000;
constexpr std::size_t WHOLE_CATALOGUE_SETS = 30'349;
constexpr double KB_PER_MB = 1000.0;
constexpr std::uint64_t CATALOGUE_SEED = 2027;
constexpr double DEEP_SPACE_SHARE = 0.1;
// A period of 225 minutes or more: 6.4 revolutions a day or fewer.
constexpr double DEEP_SPACE_MEAN_MOTION = 6.4;
using platform::SECONDS_PER_DAY;
constexpr double MICROSECONDS_PER_SECOND = 1e6;

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The set's values as a message holds them, for the two-line writer.
OmmElements message_of(const ElementSet& s, std::int64_t catalogue_number)
{
    OmmElements m;
    m.name = s.name;
    m.object_id = "2018-001A";
    m.epoch_year = epoch_calendar_year(s);
    m.epoch_day_of_year = static_cast<std::int64_t>(std::floor(s.epoch_day));
    m.epoch_microsecond_of_day = std::llround(
        (s.epoch_day - std::floor(s.epoch_day)) * SECONDS_PER_DAY * MICROSECONDS_PER_SECOND);
    m.mean_motion = s.mean_motion;
    m.eccentricity = s.eccentricity;
    m.inclination = s.inclination;
    m.raan = s.raan;
    m.arg_perigee = s.arg_perigee;
    m.mean_anomaly = s.mean_anomaly;
    m.classification = "U";
    m.catalogue_number = catalogue_number;
    m.element_set_number = 999;
    m.revolution = s.revolution;
    m.bstar = s.bstar;
    return m;
}

// A catalogue of `sets` sets as a two-line file in the folder; its path.
std::filesystem::path write_catalogue(const std::filesystem::path& folder, std::size_t sets)
{
    const std::filesystem::path data = std::filesystem::path(TARVIK_SOURCE_DIR) / "data";
    const std::vector<ElementSet> sample = parse_element_file(file_text(data / "tarv.dat"));
    std::vector<ElementSet> low;
    std::vector<ElementSet> deep;
    for (const ElementSet& s : sample)
        (s.mean_motion <= DEEP_SPACE_MEAN_MOTION ? deep : low).push_back(s);
    std::mt19937_64 random(CATALOGUE_SEED);
    std::bernoulli_distribution is_deep(DEEP_SPACE_SHARE);
    std::string text;
    for (std::size_t k = 0; k < sets; ++k) {
        const std::vector<ElementSet>& kind = is_deep(random) ? deep : low;
        std::uniform_int_distribution<std::size_t> pick(0, kind.size() - 1);
        ElementSet s = varied_orbit(kind[pick(random)], random);
        const TwoLineBuild built = two_line_lines(message_of(s, static_cast<std::int64_t>(k + 1)));
        if (!built.lines)
            continue;
        text += s.name + "\r\n" + built.lines->line_1 + "\r\n" + built.lines->line_2 + "\r\n";
    }
    std::filesystem::copy_file(
        data / "nest.dat", folder / "nest.dat", std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path path = folder / "catalogue.tle";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs the program with the arguments, its output to the file and its messages thrown away;
// its peak resident memory in kB, or nothing when it fails.
std::optional<long> run_program(
    const std::vector<std::string>& args, const std::filesystem::path& output)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TARVIK_BINARY));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(TARVIK_BINARY, argv.data());
        std::_Exit(127);
    }
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return usage.ru_maxrss;
}

// A folder of its own for a run of the bench.
std::filesystem::path bench_folder()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("tarvik-catalogue-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// The passes of the catalogue in the folder over the hours from the sample's clock.
std::vector<std::string> passes_args(
    const std::filesystem::path& folder, const std::filesystem::path& catalogue, long hours)
{
    return { "--dir", folder.string(), "--passes", "--elements", catalogue.string(), "--clock",
        SAMPLE_CLOCK, "--hours", std::to_string(hours) };
}

// Runs the command each iteration; the passes of the last and the highest peak memory as
// counters.
void run_command(benchmark::State& bench, const std::vector<std::string>& args,
    const std::filesystem::path& output, bool csv)
{
    long peak_kb = 0;
    for (auto _ : bench) {
        const std::optional<long> run_kb = run_program(args, output);
        if (!run_kb) {
            bench.SkipWithError("tarvik --passes --elements failed");
            return;
        }
        peak_kb = std::max(peak_kb, *run_kb);
    }
    const std::string text = file_text(output);
    // The CSV and the table have one heading line.
    const auto lines = std::count(text.begin(), text.end(), '\n');
    bench.counters["passes"] = static_cast<double>(lines - 1);
    bench.counters["peak_MB"] = static_cast<double>(peak_kb) / KB_PER_MB;
    bench.counters["csv"] = csv ? 1.0 : 0.0;
}

// Arguments: the model (0 kepler, 1 sgp4), the threads (0: every core).
void BM_CatalogueCommand(benchmark::State& bench)
{
    const std::filesystem::path folder = bench_folder();
    const std::filesystem::path catalogue = write_catalogue(folder, CATALOGUE_SETS);
    const unsigned jobs = bench.range(1) == 0 ? std::max(1U, std::thread::hardware_concurrency())
                                              : static_cast<unsigned>(bench.range(1));
    std::vector<std::string> args = passes_args(folder, catalogue, 24);
    args.insert(args.end(),
        { "--csv", "--model", bench.range(0) == 0 ? "kepler" : "sgp4", "--jobs",
            std::to_string(jobs) });
    run_command(bench, args, folder / "passes.csv", true);
    bench.counters["jobs"] = static_cast<double>(jobs);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CatalogueCommand)
    ->ArgNames({ "sgp4", "jobs" })
    ->Args({ 0, 1 })
    ->Args({ 0, 2 })
    ->Args({ 0, 0 })
    ->Args({ 1, 1 })
    ->Args({ 1, 2 })
    ->Args({ 1, 0 })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A catalogue of the whole public one's size on every core with the default model. Arguments:
// the hours searched, the output (1 CSV, 0 the table).
void BM_CatalogueMemory(benchmark::State& bench)
{
    const std::filesystem::path folder = bench_folder();
    const std::filesystem::path catalogue = write_catalogue(folder, WHOLE_CATALOGUE_SETS);
    const bool csv = bench.range(1) == 1;
    std::vector<std::string> args = passes_args(folder, catalogue, bench.range(0));
    if (csv)
        args.push_back("--csv");
    run_command(bench, args, folder / "passes.txt", csv);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CatalogueMemory)
    ->ArgNames({ "hours", "csv" })
    ->Args({ 1, 1 })
    ->Args({ 24, 1 })
    ->Args({ 24, 0 })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
