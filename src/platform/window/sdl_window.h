#pragma once
// The SDL2 window that stands for the PC's monitor and keyboard.
//
// The window shows the visual page (640x480 at an integer scale, 640x350 stretched to the
// same 4:3 shape) while graphics is on and the 80x25 text screen otherwise. Key presses are
// queued as the PC's key bytes. Waiting blocks in SDL's event wait and never spins.

#include <cstdint>
#include <optional>

namespace platform {

// Whether SDL can open a real display (x11 or wayland unless SDL_VIDEODRIVER says otherwise).
// Initialises SDL's video on the first call.
bool sdl_display_available();

// Sets the integer scale for 640-pixel-wide pictures (at least 1); without one the window takes
// the largest scale that fits the display's usable area.
void set_window_scale(std::optional<int> scale);

// The room a window manager's title bar and borders take around the picture, at most.
inline constexpr int WINDOW_DECORATION_ALLOWANCE_PX = 48;

// The largest integer scale at which a 640x480 picture and its decorations fit in a usable area
// of that many pixels; at least 1.
int fitting_window_scale(int usable_width_px, int usable_height_px);

// Opens the window if it is not open yet; false when there is no display.
bool open_window();
// Closes the window and lets SDL go; a later open_window starts again.
void close_window();

// True when a key byte waits. Handles pending events and presents the screen if it changed at
// most every WINDOW_SERVICE_INTERVAL_MS, so that a loop polling between tiny steps stays cheap.
bool window_key_waiting();
inline constexpr int WINDOW_SERVICE_INTERVAL_MS = 4;
// Blocks (in SDL's event wait) until a key byte is queued, then returns it.
int window_next_key_byte();
// Waits the milliseconds while handling events and presenting changes.
void window_wait_ms(std::int64_t milliseconds);
// Waits until the system clock reaches the instant (milliseconds since 1970) or a key byte is
// queued, handling events and presenting changes; true when a key byte waits.
bool window_wait_until_ms(std::int64_t real_instant_ms);

// What closing the window does: the handler (the program's own shut-down) runs, then the
// window closes and the program ends with status 0.
void set_window_quit_handler(void (*handler)());

// A short tone; silent where there is no audio device.
void window_beep();

} // namespace platform
