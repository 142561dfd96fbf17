// Builds that link SDL_mixer and SDL_image (the browser's): both are there from the start.
#include "platform/sdl/late_libraries.hpp"

namespace platform::sdl {

bool LoadLateLibrary(LateLibrary, std::string&) { return true; }

}  // namespace platform::sdl
