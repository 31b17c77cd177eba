// The element update's cost: the sixteen passes over kep.log that a full selection list makes,
// read as a stream from a file, for a file of real sets and one of bare line feeds.

#include "setup/element_update.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr std::size_t KEP_LOG_BYTES = 10 * 1024 * 1024;

// The shipped kep.log repeated to about KEP_LOG_BYTES, so every set is found in the first copy
// but a name missing from it is looked for through the whole file.
std::string repeated_sample()
{
    std::ifstream in(std::string(TARVIK_SOURCE_DIR) + "/data/kep.log", std::ios::binary);
    const std::string sample { std::istreambuf_iterator<char>(in),
        std::istreambuf_iterator<char>() };
    std::string bytes;
    while (!sample.empty() && bytes.size() < KEP_LOG_BYTES)
        bytes += sample;
    return bytes;
}

// Sixteen entries, the last four of them names no set has.
SelectionList full_list()
{
    std::string list_text;
    const char* names[] = { "ISS (ZARYA)", "HST", "NOAA 18", "NOAA 19", "METOP-B", "TERRA",
        "OSCAR 7 (AO", "SAUDISAT 1C", "FUNCUBE-1 (", "MOLNIYA 1-9", "GOES 16", "METEOSAT-11",
        "MISSING 1", "MISSING 2", "MISSING 3", "MISSING 4" };
    for (const char* name : names)
        list_text += std::string(name) + "\r\nX\r\n145.8\r\n";
    return parse_selection_list(list_text);
}

void update_from_file(benchmark::State& bench, const std::string& bytes)
{
    std::FILE* file = std::tmpfile();
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        bench.SkipWithError("no temporary file");
        return;
    }
    const SelectionList list = full_list();
    for (auto _ : bench) {
        KepLogReader kep_log(file);
        const ElementUpdate update = build_element_file(list, kep_log);
        benchmark::DoNotOptimize(update.element_file.data());
    }
    std::fclose(file);
    bench.SetBytesProcessed(
        static_cast<std::int64_t>(bench.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void BM_ElementUpdateTenMegabytesOfSets(benchmark::State& bench)
{
    update_from_file(bench, repeated_sample());
}
BENCHMARK(BM_ElementUpdateTenMegabytesOfSets)->Unit(benchmark::kMillisecond);

void BM_ElementUpdateTenMegabytesOfLineFeeds(benchmark::State& bench)
{
    update_from_file(bench, std::string(KEP_LOG_BYTES, '\n'));
}
BENCHMARK(BM_ElementUpdateTenMegabytesOfLineFeeds)->Unit(benchmark::kMillisecond);

} // namespace
