/*
 * Shows the emulated screen in an SDL window and collects key presses from it; without a display,
 * keys come from standard input and waits become plain delays. The open, key and wait calls all go
 * through service_window, which creates the window if needed, handles events and redraws. Nothing
 * runs in the background, so the window responds only during those calls. Events fill a queue of
 * key bytes, and present draws only when the picture differs from the one last shown. This state
 * sits in a single Window, apart from the quit handler.
 */
#include "platform/sdl_window.h"

#include "platform/console_font.h"
#include "platform/console_screen.h"
#include "platform/framebuffer.h"
#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/sdl_key_map.h"
#include "platform/text_screen.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr const char* WINDOW_TITLE = "Tarvik";
constexpr const char* REAL_VIDEO_DRIVERS = "x11,wayland";
constexpr const char* NO_DISPLAY_MESSAGE
    = "tarvik: no display found; use --headless to run without a window";
constexpr const char* NO_KEYBOARD_MESSAGE = "tarvik: no keyboard: standard input has ended";
constexpr int NO_KEYBOARD_STATUS = 3;
// Every picture is shown on a 640x480 (4:3) logical screen: 640x350 and the 640x400 text
// screen are stretched to it, as the original monitor did.
constexpr int LOGICAL_WIDTH = 640;
constexpr int LOGICAL_HEIGHT = 480;
constexpr int TEXT_PIXEL_HEIGHT = TEXT_ROWS * TALL_CELL_HEIGHT;
constexpr int CURSOR_ROWS = 2;  // the text cursor is the bottom two rows of its cell
// The longest single block in the event wait; a timeout only makes the wait loop look again.
constexpr Uint32 LONGEST_WAIT_MS = 1000;

// UNKNOWN lasts until the first question; the answer is then kept, so the drivers are not asked
// again and the message appears once.
enum class DisplayState { UNKNOWN, AVAILABLE, MISSING };

// Identifies a picture without comparing pixels. A default one has valid false and so never equals
// a result of what_to_show, which always sets it.
struct Shown {
    bool valid = false;
    bool graphics = false;
    std::uint64_t revision = 0;
    int visual_page = 0;
    int height = 0;
    int cursor_column = -1;
    int cursor_row = -1;
    bool operator==(const Shown&) const = default;
};

struct Window {
    DisplayState display = DisplayState::UNKNOWN;
    int scale = 2;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Shown shown;
    // Bytes, not keys: an extended key takes two entries and so two calls of window_next_key_byte.
    std::deque<char> keys;
    // Rows are always LOGICAL_WIDTH pixels apart; a picture lower than LOGICAL_HEIGHT fills only
    // the top ones.
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(
        static_cast<std::size_t>(LOGICAL_WIDTH) * LOGICAL_HEIGHT);
};

Window& the_window()
{
    static Window window;
    return window;
}

void (*quit_handler)() = nullptr;

std::uint32_t argb(std::uint8_t color)
{
    // The mask keeps the index within 0 to 15, so 0x1F selects colour 15.
    const Rgb rgb = EGA_PALETTE[color & 0x0F];
    return 0xFF000000u | static_cast<std::uint32_t>(rgb.r) << 16 | static_cast<std::uint32_t>(rgb.g) << 8
        | static_cast<std::uint32_t>(rgb.b);
}

Shown what_to_show()
{
    const Framebuffer& fb = framebuffer();
    if (fb.graphics_on)
        return Shown { true, true, fb.revision, fb.visual_page, fb.height, -1, -1 };
    const ConsoleState& console = console_state();
    // The cursor position is part of the comparison, so moving the cursor alone causes a redraw.
    return Shown { true, false, text_screen().revision, 0, TEXT_PIXEL_HEIGHT, console.column, console.row };
}

// Fills the pixel buffer with the picture; returns its height.
int render_picture(const Shown& shown)
{
    Window& w = the_window();
    if (shown.graphics) {
        const Framebuffer& fb = framebuffer();
        const auto& page = fb.pages[static_cast<std::size_t>(fb.visual_page)];
        const std::size_t count = static_cast<std::size_t>(fb.width) * static_cast<std::size_t>(fb.height);
        // Pixels are copied index for index, so the rows line up only when the framebuffer is
        // LOGICAL_WIDTH wide.
        for (std::size_t i = 0; i < count && i < page.size(); ++i)
            w.pixels[i] = argb(page[i]);
        return fb.height;
    }
    for (int row = 0; row < TEXT_ROWS; ++row)
        for (int column = 0; column < TEXT_COLUMNS; ++column) {
            const TextCell cell = text_cell(column, row);
            const std::uint8_t* glyph = cp437_glyph(cell.character, TALL_CELL_HEIGHT);
            // Attribute 0x1E gives ink 14 on paper 1. The top bit is masked off, so 0x9E looks the
            // same.
            const std::uint32_t ink = argb(cell.attribute & 0x0F);
            const std::uint32_t paper = argb((cell.attribute >> 4) & 0x07);
            const bool cursor = column == shown.cursor_column && row == shown.cursor_row;
            for (int y = 0; y < TALL_CELL_HEIGHT; ++y) {
                const bool cursor_row = cursor && y >= TALL_CELL_HEIGHT - CURSOR_ROWS;
                for (int x = 0; x < GLYPH_WIDTH; ++x) {
                    // The highest bit is the leftmost pixel: a glyph byte of 0xC0 lights x = 0 and
                    // x = 1. Cursor rows are lit across the whole cell, whatever the glyph.
                    const bool lit = cursor_row || (glyph[y] & (0x80 >> x)) != 0;
                    const auto at = static_cast<std::size_t>((row * TALL_CELL_HEIGHT + y) * LOGICAL_WIDTH
                        + column * GLYPH_WIDTH + x);
                    w.pixels[at] = lit ? ink : paper;
                }
            }
        }
    return TEXT_PIXEL_HEIGHT;
}

void present(bool force)
{
    Window& w = the_window();
    if (!w.renderer)
        return;
    const Shown shown = what_to_show();
    if (!force && shown == w.shown)
        return;
    const int height = render_picture(shown);
    // Only the rows in use are uploaded and copied. The copy has no target rectangle, so 350 rows
    // are stretched over all 480 logical ones.
    const SDL_Rect source { 0, 0, LOGICAL_WIDTH, height };
    SDL_UpdateTexture(w.texture, &source, w.pixels.data(), LOGICAL_WIDTH * static_cast<int>(sizeof(std::uint32_t)));
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, &source, nullptr);
    SDL_RenderPresent(w.renderer);
    w.shown = shown;
}

void queue_bytes(const std::string& bytes)
{
    for (const char byte : bytes)
        the_window().keys.push_back(byte);
}

[[noreturn]] void window_closed()
{
    // A handler that returns does not keep the program running; end_program follows.
    if (quit_handler)
        quit_handler();
    end_program(0);
}

void handle_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // Needs no break, since window_closed does not return.
        window_closed();
    case SDL_TEXTINPUT:
        queue_bytes(key_bytes_for_sdl_text(event.text.text));
        break;
    case SDL_KEYDOWN:
        queue_bytes(key_bytes_for_sdl_key(event.key.keysym.sym, event.key.keysym.mod));
        break;
    case SDL_WINDOWEVENT:
        // The window's contents may be lost or the wrong size now, although the emulated picture
        // is unchanged; clearing valid forces the next present to draw.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            the_window().shown.valid = false;
        break;
    default:
        break;
    }
}

void handle_pending_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle_event(event);
}

// Blocks in SDL's event wait for at most timeout_ms, then handles what came.
void wait_for_events(Uint32 timeout_ms)
{
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min(timeout_ms, LONGEST_WAIT_MS))))
        handle_event(event);
    handle_pending_events();
}

// Opens the window when the display allows; true when it is open.
bool ensure_window()
{
    Window& w = the_window();
    // The window pointer alone stands for a complete set, which is why a partly built one is torn
    // down below.
    if (w.window)
        return true;
    if (!sdl_display_available())
        return false;
    // Selects nearest-pixel scaling. SDL reads this hint when a texture is created, so it must be
    // set before that.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    w.window = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        LOGICAL_WIDTH * w.scale, LOGICAL_HEIGHT * w.scale, SDL_WINDOW_RESIZABLE);
    if (w.window)
        w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (w.renderer)
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
            LOGICAL_WIDTH, LOGICAL_HEIGHT);
    // Each step runs only if the one before succeeded, so a missing texture covers a failure of
    // any of the three. close_window copes with those never made, and a later call can try again.
    if (!w.texture) {
        std::fprintf(stderr, "tarvik: cannot open the window: %s\n", SDL_GetError());
        close_window();
        return false;
    }
    SDL_RenderSetLogicalSize(w.renderer, LOGICAL_WIDTH, LOGICAL_HEIGHT);
    SDL_StartTextInput();
    w.shown = Shown {};
    return true;
}

// Keeps the window up to date; false when there is none.
bool service_window()
{
    if (!ensure_window())
        return false;
    handle_pending_events();
    // Evaluated after the events, which may just have cleared valid.
    present(!the_window().shown.valid);
    return true;
}

int take_key()
{
    Window& w = the_window();
    // The queue must not be empty; the caller checks. Going through unsigned char keeps the result
    // from being negative.
    const auto byte = static_cast<unsigned char>(w.keys.front());
    w.keys.pop_front();
    return byte;
}

} // namespace

bool sdl_display_available()
{
    Window& w = the_window();
    if (w.display == DisplayState::UNKNOWN) {
        // Debian's SDL falls back to an off-screen driver without a display; ask for the real
        // ones only, so that a missing display is noticed, unless the user chose a driver.
        bool ok = true;
        if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, REAL_VIDEO_DRIVERS);
            // Without either variable there is nothing to connect to, and asking the drivers
            // would only add their own complaints to the message below.
            ok = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
        }
        ok = ok && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        w.display = ok ? DisplayState::AVAILABLE : DisplayState::MISSING;
        if (!ok)
            std::fprintf(stderr, "%s\n", NO_DISPLAY_MESSAGE);
    }
    return w.display == DisplayState::AVAILABLE;
}

// Used only when a window is created, so a window already open keeps its size. Values below 1
// become 1.
void set_window_scale(int scale) { the_window().scale = std::max(scale, 1); }

bool open_window() { return service_window(); }

void close_window()
{
    Window& w = the_window();
    // Texture, renderer and window go in that order, each before the one it depends on. Clearing
    // the pointers afterwards makes a second call harmless and lets ensure_window open a new
    // window.
    if (w.texture)
        SDL_DestroyTexture(w.texture);
    if (w.renderer)
        SDL_DestroyRenderer(w.renderer);
    if (w.window)
        SDL_DestroyWindow(w.window);
    w.texture = nullptr;
    w.renderer = nullptr;
    w.window = nullptr;
}

bool window_key_waiting()
{
    if (!service_window())
        return false;
    return !the_window().keys.empty();
}

int window_next_key_byte()
{
    // Shows any buffered prompt before the program blocks for a key.
    std::fflush(stdout);
    if (!service_window()) {
        const int byte = std::fgetc(stdin);
        // With the input at its end no key can ever come, so the program ends here; a caller
        // waiting for one would otherwise be stuck.
        if (byte == EOF) {
            std::fprintf(stderr, "%s\n", NO_KEYBOARD_MESSAGE);
            end_program(NO_KEYBOARD_STATUS);
        }
        return byte;
    }
    // An event need not bring a key, so the queue is tested again after each wait, and the picture
    // is kept current meanwhile.
    while (the_window().keys.empty()) {
        wait_for_events(LONGEST_WAIT_MS);
        present(!the_window().shown.valid);
    }
    return take_key();
}

void window_wait_ms(std::int64_t milliseconds)
{
    std::fflush(stdout);
    // Fixed before the window is serviced, so time spent opening or drawing counts towards the
    // wait. A negative duration counts as 0.
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max<std::int64_t>(milliseconds, 0));
    if (!service_window()) {
        SDL_Delay(static_cast<Uint32>(std::max<std::int64_t>(milliseconds, 0)));
        return;
    }
    for (Uint64 now = SDL_GetTicks64(); now < deadline; now = SDL_GetTicks64()) {
        // The loop condition keeps this unsigned difference above zero. An idle wait of 2500 ms
        // runs as about 1000, 1000 and 500; an event cuts one block short but not the total.
        wait_for_events(static_cast<Uint32>(deadline - now));
        present(!the_window().shown.valid);
    }
}

} // namespace platform

// Replaces any earlier handler; with null, closing the window goes straight to end_program.
void platform::set_quit_handler(void (*handler)()) { quit_handler = handler; }
