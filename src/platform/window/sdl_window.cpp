#include "platform/window/sdl_window.h"

#include "platform/base/program_exit.h"
#include "platform/console/console_screen.h"
#include "platform/console/text_screen.h"
#include "platform/graphics/console_font.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/picture_scaler.h"
#include "platform/input/clock.h"
#include "platform/window/sdl_key_map.h"
#include "platform/window/sdl_library.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <time.h>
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
// screen are stretched to it, as a 4:3 monitor showed them.
constexpr int LOGICAL_WIDTH = 640;
constexpr int LOGICAL_HEIGHT = 480;
constexpr int TEXT_PIXEL_HEIGHT = TEXT_ROWS * TALL_CELL_HEIGHT;
constexpr int CURSOR_ROWS = 2; // the text cursor is the bottom two rows of its cell
// The longest single block in the event wait; a timeout only makes the wait loop look again.
constexpr Uint32 LONGEST_WAIT_MS = 1000;

enum class DisplayState { UNKNOWN, AVAILABLE, MISSING };

// Milliseconds on the kernel's coarse monotonic clock: it ticks every few milliseconds, which is
// all the key poll needs to space its servicing of the window, and costs a quarter of the
// precise clock to read.
std::int64_t coarse_now_ms()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    constexpr std::int64_t MS_PER_S = 1000;
    constexpr std::int64_t NS_PER_MS = 1'000'000;
    return std::int64_t { now.tv_sec } * MS_PER_S + now.tv_nsec / NS_PER_MS;
}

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
    std::optional<int> chosen_scale; // --scale, or nothing to fit the display
    SDL_Window* window = nullptr;
    Shown shown;
    std::deque<char> keys;
    // When pending events were last handled (coarse_now_ms), for the key poll's interval.
    std::int64_t last_service_ms = 0;
    // What the window shows, as palette indexes, to find the rows that change.
    std::vector<std::uint8_t> last_drawn;
    // The text screen drawn as pixels.
    std::vector<std::uint8_t> text_picture
        = std::vector<std::uint8_t>(static_cast<std::size_t>(LOGICAL_WIDTH) * TEXT_PIXEL_HEIGHT);
};

Window& the_window()
{
    static Window window;
    return window;
}

void (*quit_handler)() = nullptr;

Shown what_to_show()
{
    const Framebuffer& fb = framebuffer();
    if (fb.graphics_on)
        return Shown { true, true, fb.revision, fb.visual_page, fb.height, -1, -1 };
    const ConsoleState& console = console_state();
    return Shown { true, false, text_screen().revision, 0, TEXT_PIXEL_HEIGHT, console.column,
        console.row };
}

// The text screen in 8x16 cells with the cursor as the bottom rows of its cell.
const std::vector<std::uint8_t>& draw_text_picture(const Shown& shown)
{
    std::vector<std::uint8_t>& picture = the_window().text_picture;
    for (int row = 0; row < TEXT_ROWS; ++row)
        for (int column = 0; column < TEXT_COLUMNS; ++column) {
            const TextCell cell = text_cell(column, row);
            const std::uint8_t* glyph = cp437_glyph(cell.character, TALL_CELL_HEIGHT);
            const auto ink = static_cast<std::uint8_t>(cell.attribute & 0x0F);
            const auto paper = static_cast<std::uint8_t>((cell.attribute >> 4) & 0x07);
            const bool cursor = column == shown.cursor_column && row == shown.cursor_row;
            for (int y = 0; y < TALL_CELL_HEIGHT; ++y) {
                const bool cursor_row = cursor && y >= TALL_CELL_HEIGHT - CURSOR_ROWS;
                for (int x = 0; x < GLYPH_WIDTH; ++x) {
                    const bool lit = cursor_row || (glyph[y] & (0x80 >> x)) != 0;
                    const auto at = static_cast<std::size_t>(
                        (row * TALL_CELL_HEIGHT + y) * LOGICAL_WIDTH + column * GLYPH_WIDTH + x);
                    picture[at] = lit ? ink : paper;
                }
            }
        }
    return picture;
}

// Shows what changed; with force (a new or resized window) the whole window is drawn again.
void present(bool force)
{
    Window& w = the_window();
    if (!w.window)
        return;
    const Shown shown = what_to_show();
    if (!force && shown == w.shown)
        return;
    SDL_Surface* surface = sdl().GetWindowSurface(w.window);
    if (!surface || surface->format->BytesPerPixel != sizeof(std::uint32_t))
        return;
    std::array<std::uint32_t, 16> colors {};
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i]
            = sdl().MapRGB(surface->format, EGA_PALETTE[i].r, EGA_PALETTE[i].g, EGA_PALETTE[i].b);
    const Framebuffer& fb = framebuffer();
    const ScaledPicture picture = shown.graphics
        ? ScaledPicture { fb.pages[static_cast<std::size_t>(fb.visual_page)].data(), fb.width,
              fb.height }
        : ScaledPicture { draw_text_picture(shown).data(), LOGICAL_WIDTH, TEXT_PIXEL_HEIGHT };
    if (force) {
        sdl().FillRect(surface, nullptr, colors[0]);
        w.last_drawn.clear();
    }
    if (SDL_MUSTLOCK(surface))
        sdl().LockSurface(surface);
    const PixelRect dest = fit_rect(surface->w, surface->h, LOGICAL_WIDTH, LOGICAL_HEIGHT);
    const auto bands
        = draw_scaled_changes(picture, w.last_drawn, static_cast<std::uint32_t*>(surface->pixels),
            surface->pitch / static_cast<int>(sizeof(std::uint32_t)), dest, colors);
    if (SDL_MUSTLOCK(surface))
        sdl().UnlockSurface(surface);
    if (force) {
        sdl().UpdateWindowSurface(w.window);
    } else if (!bands.empty()) {
        std::vector<SDL_Rect> rects;
        for (const PixelRect& band : bands)
            rects.push_back(SDL_Rect { band.x, band.y, band.width, band.height });
        sdl().UpdateWindowSurfaceRects(w.window, rects.data(), static_cast<int>(rects.size()));
    }
    w.shown = shown;
}

void queue_bytes(const std::string& bytes)
{
    for (const char byte : bytes)
        the_window().keys.push_back(byte);
}

[[noreturn]] void window_closed()
{
    if (quit_handler)
        quit_handler();
    close_window();
    exit_program(0);
}

void handle_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        window_closed();
    case SDL_TEXTINPUT:
        queue_bytes(key_bytes_for_sdl_text(event.text.text));
        break;
    case SDL_KEYDOWN:
        queue_bytes(key_bytes_for_sdl_key(event.key.keysym.sym, event.key.keysym.mod));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED
            || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            the_window().shown.valid = false;
        break;
    default:
        break;
    }
}

void handle_pending_events()
{
    SDL_Event event;
    while (sdl().PollEvent(&event))
        handle_event(event);
}

// Blocks in SDL's event wait for at most timeout_ms, then handles what came.
void wait_for_events(Uint32 timeout_ms)
{
    SDL_Event event;
    if (sdl().WaitEventTimeout(&event, static_cast<int>(std::min(timeout_ms, LONGEST_WAIT_MS))))
        handle_event(event);
    handle_pending_events();
}

// Opens the window when the display allows; true when it is open.
bool ensure_window()
{
    Window& w = the_window();
    if (w.window)
        return true;
    if (!sdl_display_available())
        return false;
    // The picture is drawn on the CPU and only changed bands are sent; passing the window
    // surface through a GL renderer (on a machine without a GPU a software GL) would redraw
    // the whole window at every change.
    sdl().SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // The window is placed inside the display's usable area (off the panels and docks), at the
    // chosen scale or the largest that fits there.
    SDL_Rect usable { 0, 0, LOGICAL_WIDTH, LOGICAL_HEIGHT + WINDOW_DECORATION_ALLOWANCE_PX };
    if (sdl().GetDisplayUsableBounds(0, &usable) != 0)
        sdl().GetDisplayBounds(0, &usable);
    const int scale = w.chosen_scale.value_or(fitting_window_scale(usable.w, usable.h));
    const int width = LOGICAL_WIDTH * scale;
    const int height = LOGICAL_HEIGHT * scale;
    // Centred, with room above for the title bar where there is any.
    const int free_height = std::max(0, usable.h - height);
    const int x = usable.x + std::max(0, usable.w - width) / 2;
    const int y = usable.y
        + std::clamp(
            free_height / 2, std::min(WINDOW_DECORATION_ALLOWANCE_PX, free_height), free_height);
    w.window = sdl().CreateWindow(WINDOW_TITLE, x, y, width, height, SDL_WINDOW_RESIZABLE);
    if (!w.window) {
        std::fprintf(stderr, "tarvik: cannot open the window: %s\n", sdl().GetError());
        return false;
    }
    sdl().StartTextInput();
    w.shown = Shown {};
    return true;
}

// Keeps the window up to date; false when there is none.
bool service_window()
{
    if (!ensure_window())
        return false;
    handle_pending_events();
    present(!the_window().shown.valid);
    return true;
}

int take_key()
{
    Window& w = the_window();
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
        bool ok = sdl_loaded();
        if (ok && std::getenv("SDL_VIDEODRIVER") == nullptr) {
            sdl().SetHint(SDL_HINT_VIDEODRIVER, REAL_VIDEO_DRIVERS);
            // Without either variable there is nothing to connect to, and asking the drivers
            // would only add their own complaints to the message below.
            ok = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
        }
        ok = ok && sdl().InitSubSystem(SDL_INIT_VIDEO) == 0;
        w.display = ok ? DisplayState::AVAILABLE : DisplayState::MISSING;
        if (!ok)
            std::fprintf(stderr, "%s\n", NO_DISPLAY_MESSAGE);
    }
    return w.display == DisplayState::AVAILABLE;
}

void set_window_scale(std::optional<int> scale)
{
    the_window().chosen_scale = scale ? std::optional<int>(std::max(*scale, 1)) : std::nullopt;
}

int fitting_window_scale(int usable_width_px, int usable_height_px)
{
    const int across = usable_width_px / LOGICAL_WIDTH;
    const int down = (usable_height_px - WINDOW_DECORATION_ALLOWANCE_PX) / LOGICAL_HEIGHT;
    return std::max(1, std::min(across, down));
}

bool open_window()
{
    return service_window();
}

void close_window()
{
    Window& w = the_window();
    if (w.window)
        sdl().DestroyWindow(w.window);
    w.window = nullptr;
    if (w.display == DisplayState::AVAILABLE) {
        sdl().Quit();
        w.display = DisplayState::UNKNOWN;
    }
}

bool window_key_waiting()
{
    Window& w = the_window();
    if (!w.keys.empty())
        return true;
    const std::int64_t now_ms = coarse_now_ms();
    if (w.window && now_ms - w.last_service_ms < WINDOW_SERVICE_INTERVAL_MS)
        return false;
    w.last_service_ms = now_ms;
    if (!service_window())
        return false;
    return !w.keys.empty();
}

int window_next_key_byte()
{
    std::fflush(stdout);
    if (!service_window()) {
        const int byte = std::fgetc(stdin);
        if (byte == EOF) {
            std::fprintf(stderr, "%s\n", NO_KEYBOARD_MESSAGE);
            close_window();
            exit_program(NO_KEYBOARD_STATUS);
        }
        return byte;
    }
    while (the_window().keys.empty()) {
        wait_for_events(LONGEST_WAIT_MS);
        present(!the_window().shown.valid);
    }
    return take_key();
}

void window_wait_ms(std::int64_t milliseconds)
{
    std::fflush(stdout);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline
        = Clock::now() + std::chrono::milliseconds(std::max<std::int64_t>(milliseconds, 0));
    // Without a window SDL may not even be loaded.
    if (!service_window()) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
        // Rounded up: a wait of no milliseconds would return at once and spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        wait_for_events(static_cast<Uint32>(std::min<std::int64_t>(left.count(), LONGEST_WAIT_MS)));
        present(!the_window().shown.valid);
    }
}

bool window_wait_until_ms(std::int64_t real_instant_ms)
{
    std::fflush(stdout);
    if (!service_window()) {
        const std::int64_t left_ms = real_instant_ms - real_now_ms();
        if (left_ms > 0)
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::min<std::int64_t>(left_ms, LONGEST_WAIT_MS)));
        return false;
    }
    Window& w = the_window();
    for (std::int64_t left_ms = real_instant_ms - real_now_ms(); left_ms > 0 && w.keys.empty();
         left_ms = real_instant_ms - real_now_ms()) {
        wait_for_events(static_cast<Uint32>(std::min<std::int64_t>(left_ms, LONGEST_WAIT_MS)));
        present(!w.shown.valid);
    }
    w.last_service_ms = coarse_now_ms();
    return !w.keys.empty();
}

} // namespace platform

void platform::set_window_quit_handler(void (*handler)())
{
    quit_handler = handler;
}
