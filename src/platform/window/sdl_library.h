#pragma once
// SDL2, opened at run time the first time the window or its sound is wanted: a run without a
// window (the command-line tables, --help, headless runs) never loads it, nor the fifty-odd
// libraries that it brings. SDL's headers give the types and constants; its functions are
// called through the table below.

#include <SDL.h>

namespace platform {

// The SDL functions that the window and the beep call.
#define TARVIK_SDL_FUNCTIONS(F)                                                                    \
    F(CreateWindow)                                                                                \
    F(DestroyWindow)                                                                               \
    F(FillRect)                                                                                    \
    F(GetDisplayBounds)                                                                            \
    F(GetDisplayUsableBounds)                                                                      \
    F(GetError)                                                                                    \
    F(GetTicks64)                                                                                  \
    F(GetWindowSurface)                                                                            \
    F(InitSubSystem)                                                                               \
    F(LockSurface)                                                                                 \
    F(MapRGB)                                                                                      \
    F(OpenAudioDevice)                                                                             \
    F(PauseAudioDevice)                                                                            \
    F(PollEvent)                                                                                   \
    F(QueueAudio)                                                                                  \
    F(Quit)                                                                                        \
    F(SetHint)                                                                                     \
    F(SetHintWithPriority)                                                                         \
    F(StartTextInput)                                                                              \
    F(UnlockSurface)                                                                               \
    F(UpdateWindowSurface)                                                                         \
    F(UpdateWindowSurfaceRects)                                                                    \
    F(WaitEventTimeout)

struct SdlFunctions {
#define TARVIK_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    TARVIK_SDL_FUNCTIONS(TARVIK_SDL_POINTER)
#undef TARVIK_SDL_POINTER
};

// The soname opened: the library of Debian's libsdl2-2.0-0.
inline constexpr const char* SDL_LIBRARY_NAME = "libSDL2-2.0.so.0";

// True once SDL2 is open with every function found; opens it on the first call. When it cannot
// be opened the reason is written once on standard error and it stays false.
bool sdl_loaded();

// The functions; only after sdl_loaded() has said true.
const SdlFunctions& sdl();

} // namespace platform
