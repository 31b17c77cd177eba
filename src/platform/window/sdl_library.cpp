/*
 * Opens SDL2 on the first sdl_loaded() call and fills one shared table with its functions, looked
 * up by name. The outcome is remembered, failure included, so later calls neither try again nor
 * repeat the messages.
 */
#include "platform/window/sdl_library.h"

#include <cassert>
#include <cstdio>
#include <dlfcn.h>

namespace platform {

namespace {

enum class LoadState { UNTRIED, LOADED, FAILED };

LoadState load_state = LoadState::UNTRIED;
SdlFunctions functions;

template <typename Function> bool find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (!function)
        std::fprintf(stderr, "tarvik: %s has no %s\n", SDL_LIBRARY_NAME, name);
    return function != nullptr;
}

bool load()
{
    void* library = ::dlopen(SDL_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "tarvik: cannot load the window's library: %s\n", ::dlerror());
        return false;
    }
    bool found = true;
// find() stands left of && so that it still runs after a miss: one failed load names every absent
// function, not just the first.
#define TARVIK_SDL_FIND(name) found = find(library, "SDL_" #name, functions.name) && found;
    TARVIK_SDL_FUNCTIONS(TARVIK_SDL_FIND)
#undef TARVIK_SDL_FIND
    return found;
}

} // namespace

bool sdl_loaded()
{
    if (load_state == LoadState::UNTRIED)
        load_state = load() ? LoadState::LOADED : LoadState::FAILED;
    return load_state == LoadState::LOADED;
}

const SdlFunctions& sdl()
{
    assert(load_state == LoadState::LOADED);
    return functions;
}

} // namespace platform
