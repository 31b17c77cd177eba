// The screen dump's own cost: a full 640x480 dump of a busy screen into a printer that takes
// every byte at once (the null device), without the paper's rendering.

#include "bench_machine.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "platform/printer/printer_port.h"
#include "print/screen_dump.h"
#include "screen/screen_layout.h"
#include "state/shared_state.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ScreenDump640x480(benchmark::State& bench)
{
    start_headless_with_long_script();
    reset_state();
    init_graphics(GraphicsMode::FULL);
    for (int y = 0; y <= getmaxy(); ++y)
        for (int x = 0; x <= getmaxx(); ++x)
            putpixel(x, y, (x * 7 + y * 3) % 16);
    platform::PrinterDestination null_device;
    null_device.kind = platform::PrinterDestinationKind::FILE;
    null_device.target = "/dev/null";
    platform::set_printer_destination(null_device);
    for (auto _ : bench)
        dump_screen();
    platform::set_printer_destination(platform::PrinterDestination {});
}
BENCHMARK(BM_ScreenDump640x480)->Unit(benchmark::kMicrosecond);

} // namespace
