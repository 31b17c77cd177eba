// Drawing speed of the emulated display: time per pixel written ("per_px", in seconds with an SI
// prefix, e.g. 1.5n).

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/palette.h"
#include "platform/machine/machine.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

void start_screen(int mode)
{
    platform::start_headless_machine_once();
    int driver = VGA;
    initgraph(&driver, &mode, "");
}

// Seconds per pixel.
void count_pixels(benchmark::State& state, double pixels_per_iteration)
{
    const double pixels = pixels_per_iteration * static_cast<double>(state.iterations());
    state.counters["per_px"]
        = benchmark::Counter(pixels, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<std::int64_t>(pixels));
}

struct Segment {
    int x1, y1, x2, y2;
};

// Lines with end points spread over [min, max) in both axes (fixed seed).
std::vector<Segment> random_segments(int min, int max_x, int max_y)
{
    std::mt19937 generator(20261223);
    std::uniform_int_distribution<int> x(min, max_x - 1);
    std::uniform_int_distribution<int> y(min, max_y - 1);
    std::vector<Segment> segments(256);
    for (Segment& s : segments)
        s = { x(generator), y(generator), x(generator), y(generator) };
    return segments;
}

double visible_pixels(const std::vector<Segment>& segments)
{
    // Counted by drawing once in a colour of its own.
    cleardevice();
    setcolor(MAGENTA);
    for (const Segment& s : segments)
        line(s.x1, s.y1, s.x2, s.y2);
    const Framebuffer& fb = framebuffer();
    double count = 0;
    for (const std::uint8_t p : fb.pages[0])
        count += p == 5 ? 1.0 : 0.0;
    return count;
}

// Draws the segments once per iteration, in a new colour each time.
void draw_segments(benchmark::State& state, const std::vector<Segment>& segments, double pixels)
{
    int color = 0;
    for (auto _ : state) {
        setcolor(++color);
        for (const Segment& s : segments)
            line(s.x1, s.y1, s.x2, s.y2);
    }
    count_pixels(state, pixels);
}

void BM_line(benchmark::State& state)
{
    start_screen(VGAHI);
    const std::vector<Segment> segments = random_segments(0, 640, 480);
    double pixels = 0;
    for (const Segment& s : segments)
        pixels += std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)) + 1;
    draw_segments(state, segments, pixels);
}
BENCHMARK(BM_line);

// Lines from far outside the screen: the cost of clipping, per pixel that lands on the screen.
void BM_line_clipped(benchmark::State& state)
{
    start_screen(VGAHI);
    const std::vector<Segment> segments = random_segments(-3000, 3640, 3480);
    const double pixels = visible_pixels(segments);
    draw_segments(state, segments, pixels);
}
BENCHMARK(BM_line_clipped);

// The map frame band: everything inside a 600 x 400 border, alternating colours.
void BM_floodfill_large(benchmark::State& state)
{
    start_screen(VGAHI);
    setcolor(LIGHTBLUE);
    rectangle(20, 40, 621, 441);
    int color = 0;
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, 1 + (++color & 1));
        floodfill(300, 200, LIGHTBLUE);
    }
    count_pixels(state, 600.0 * 400.0);
}
BENCHMARK(BM_floodfill_large);

// A satellite marker: the inside of a circle of radius 8 at 640x350.
void BM_floodfill_marker(benchmark::State& state)
{
    start_screen(VGAMED);
    setcolor(YELLOW);
    circle(100, 100, 8);
    setfillstyle(SOLID_FILL, LIGHTCYAN);
    floodfill(100, 100, YELLOW);
    const Framebuffer& fb = framebuffer();
    double inside = 0;
    for (const std::uint8_t p : fb.pages[0])
        inside += p == 11 ? 1.0 : 0.0;
    int color = 0;
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, 2 + (++color & 1));
        floodfill(102, 98, YELLOW);
    }
    count_pixels(state, inside);
}
BENCHMARK(BM_floodfill_marker);

// A full-screen page flip at 640x350 as the globe view does it, with the conversion of the new
// visual page to 32-bit pixels that presenting it takes.
void BM_page_flip(benchmark::State& state)
{
    start_screen(VGAMED);
    std::array<std::uint32_t, 16> argb {};
    for (std::size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | std::uint32_t { EGA_PALETTE[i].r } << 16
            | std::uint32_t { EGA_PALETTE[i].g } << 8 | EGA_PALETTE[i].b;
    const Framebuffer& fb = framebuffer();
    std::vector<std::uint32_t> presented(fb.pages[0].size());
    int page = 0;
    for (auto _ : state) {
        page ^= 1;
        setvisualpage(page);
        setactivepage(page ^ 1);
        const std::vector<std::uint8_t>& shown = fb.pages[static_cast<std::size_t>(fb.visual_page)];
        for (std::size_t i = 0; i < shown.size(); ++i)
            presented[i] = argb[shown[i]];
        benchmark::DoNotOptimize(presented.data());
    }
    count_pixels(state, 640.0 * 350.0);
}
BENCHMARK(BM_page_flip);

// An 81-character menu legend at small size 5.
void BM_outtext_legend(benchmark::State& state)
{
    start_screen(VGAHI);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    const char* legend
        = "    HELP     ZOOM     GLOBE     PREDICT    SCAN       PRINT       MENU2      EXIT";
    for (auto _ : state)
        outtextxy(1, 5, legend);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 81);
}
BENCHMARK(BM_outtext_legend);

} // namespace
