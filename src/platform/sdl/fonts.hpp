// Finding the game's font (DejaVu Sans, regular and bold) at run time: a copy among the
// data files first (a packaged build), then the places Linux distributions install
// fonts-dejavu-core to, then fontconfig's fc-match.
#pragma once

#include <string>

namespace platform {
class Resources;
}

namespace platform::sdl {

struct FontFiles {
    std::string regular;
    std::string bold;  ///< the regular file when no bold one exists
};

/// The font files, or empty `regular` when DejaVu Sans is nowhere to be found.
FontFiles FindFonts(const Resources& resources);

}  // namespace platform::sdl
