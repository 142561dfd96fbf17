// An SDL stream that keeps what is written to it in a string, for encoders that write to a
// stream (the PNG writer) when the bytes are wanted in memory.
#pragma once

#include <SDL.h>

#include <string>

namespace platform::sdl {

/// A write-only stream appending to `out`, which must outlive it; SDL_RWclose frees it.
/// Null when SDL cannot make one.
SDL_RWops* OpenGrowingSink(std::string& out);

}  // namespace platform::sdl
