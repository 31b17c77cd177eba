// The emulated printer on the screen dump's page, time per page: interpreting the stream and
// putting its dots on the paper, writing the page as a PNG, and both into a page file.

#include "platform/files/file_descriptor.h"
#include "platform/printer/escp_interpreter.h"
#include "platform/printer/paper_page.h"
#include "platform/printer/printed_pages.h"
#include "support/screen_dump_stream.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A 640x480 dump of a screen where the given share of the pixels print (fixed seed).
std::string dump_stream(double ink_share)
{
    std::mt19937 generator(20261226);
    std::bernoulli_distribution ink(ink_share);
    std::vector<int> screen(640 * 480);
    for (int& colour : screen)
        colour = ink(generator) ? 15 : 0;
    return screen_dump::stream(screen_dump::VGA_640X480,
        [&](int x, int y) { return screen[static_cast<std::size_t>(y * 640 + x)]; });
}

// Arg: the share of printing pixels in percent (the tracking screen has about 9, 100 is the most
// a page can hold).
void BM_PrintDumpPage(benchmark::State& bench)
{
    const std::string stream = dump_stream(static_cast<double>(bench.range(0)) / 100);
    platform::PaperPage paper;
    for (auto _ : bench) {
        platform::clear_paper(paper);
        platform::print_page(stream, {}, &paper);
        benchmark::DoNotOptimize(paper.pixels.data());
    }
}
BENCHMARK(BM_PrintDumpPage)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_WriteDumpPagePng(benchmark::State& bench)
{
    platform::PaperPage paper;
    platform::print_page(dump_stream(static_cast<double>(bench.range(0)) / 100), {}, &paper);
    for (auto _ : bench) {
        std::FILE* out = std::tmpfile();
        if (!out || !platform::write_paper_png(out, paper)) {
            bench.SkipWithError("cannot write a temporary PNG");
            return;
        }
        std::fclose(out);
    }
}
BENCHMARK(BM_WriteDumpPagePng)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// What the emulated printer does after a dump's job: the page interpreted, drawn and written.
void BM_RenderDumpPageFile(benchmark::State& bench)
{
    const std::string stream = dump_stream(static_cast<double>(bench.range(0)) / 100);
    char folder_name[] = "/tmp/tarvik-printer-bench-XXXXXX";
    if (!::mkdtemp(folder_name)) {
        bench.SkipWithError("cannot make a temporary folder");
        return;
    }
    const platform::FileDescriptor folder(::open(folder_name, O_RDONLY | O_DIRECTORY));
    for (auto _ : bench) {
        platform::PageIndex index;
        const auto pages
            = platform::render_open_pages(stream, index, { folder.get(), folder_name });
        if (pages.size() != 1 || pages[0].error) {
            bench.SkipWithError("the page file was not written");
            break;
        }
    }
    const std::string page = std::string(folder_name) + "/" + platform::page_file_name(1);
    std::remove(page.c_str());
    ::rmdir(folder_name);
}
BENCHMARK(BM_RenderDumpPageFile)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
