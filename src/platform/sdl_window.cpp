#include "platform/sdl_window.h"

#include <SDL.h>

namespace platform {

bool sdl_display_available() { return false; }
void set_window_scale(int) { }
bool open_window() { return false; }
void close_window() { }
bool window_key_waiting() { return false; }
int window_next_key_byte() { return 27; }
void window_wait_ms(std::int64_t) { }
void window_beep() { }

} // namespace platform
