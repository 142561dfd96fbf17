#include "platform/sdl/message_box.hpp"

#include <SDL.h>

#include <cstring>

namespace platform::sdl {

bool ShowErrorBox(const std::string& title, const std::string& text) {
#if defined(__EMSCRIPTEN__)
    // The page shows what the game says; an alert would stop its every script.
    static_cast<void>(title);
    static_cast<void>(text);
    return false;
#else
    if (const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    // Without a display SDL says so at once; a box needs no video subsystem of ours.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) ==
           0;
#endif
}

}  // namespace platform::sdl
