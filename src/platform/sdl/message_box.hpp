// A message the player must see although no window of the game is open yet (the game will
// not start): an error box of the desktop, beside the line on stderr that a terminal shows.
#pragma once

#include <string>

namespace platform::sdl {

/// Shows `text` in an error box titled `title` and waits until the player closes it. Does
/// nothing where no box can be shown: no display, or a video driver without windows
/// (SDL_VIDEODRIVER=dummy or offscreen). False when nothing was shown.
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace platform::sdl
