// A small program for the real-window test: starts graphics through the machine layer (window
// or headless, as the command line says), draws a known block, then prints every key byte it
// receives, one decimal number a line, until Esc. Closing the window prints "quit". With the
// argument "pace" it first waits for a key in a pacing wait of a minute ("paced key" when a
// key ended it) and then in a loop of key polls ("polled").

#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/pacing.h"
#include "platform/machine/machine.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr int ESC = 27;
constexpr int NO_GRAPHICS_STATUS = 1;
// A light red block, easy to find on a screenshot.
constexpr int BLOCK_LEFT = 300;
constexpr int BLOCK_TOP = 200;
constexpr int BLOCK_WIDTH = 20;
constexpr int BLOCK_HEIGHT = 10;
constexpr int BLOCK_COLOR = LIGHTRED;

} // namespace

int main(int argc, char** argv)
{
    const auto parsed = platform::parse_machine_options(argc, argv);
    platform::start_machine(parsed.options);
    platform::set_quit_handler([] {
        closegraph();
        std::printf("quit\n");
    });
    int driver = DETECT;
    int mode = 0;
    initgraph(&driver, &mode, "");
    if (driver < 0) {
        std::printf("no graphics\n");
        return NO_GRAPHICS_STATUS;
    }
    for (int y = BLOCK_TOP; y < BLOCK_TOP + BLOCK_HEIGHT; ++y)
        for (int x = BLOCK_LEFT; x < BLOCK_LEFT + BLOCK_WIDTH; ++x)
            putpixel(x, y, BLOCK_COLOR);
    std::printf("ready\n");
    std::fflush(stdout);
    if (!parsed.program_args.empty() && parsed.program_args.front() == "pace") {
        constexpr std::int64_t LONG_WAIT_MS = 60'000;
        const bool key = platform::wait_until_ms(platform::pacing_now_ms() + LONG_WAIT_MS);
        std::printf("paced %s\n%d\n", key ? "key" : "timeout", getch());
        std::fflush(stdout);
        while (kbhit() == 0) { }
        std::printf("polled\n");
        std::fflush(stdout);
    }
    while (true) {
        const int byte = getch();
        std::printf("%d\n", byte);
        std::fflush(stdout);
        if (byte == ESC)
            break;
    }
    closegraph();
    platform::end_program(0);
}
