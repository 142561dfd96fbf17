// SDL_mixer and SDL_image, loaded when first used instead of at the program's start.
//
// The two libraries and what they bring with them (the sound decoders and synthesiser,
// the picture codecs: about twenty shared libraries) are the larger part of what the
// dynamic loader does before main, and nothing of them is needed to show the window. So
// on desktop Linux the program does not link them: late_libraries.cpp defines the
// functions of theirs that the game calls, and each loads its library on the first call
// and hands over to the real function. A function of either library that the game starts
// to call must be added there (the link says which one is missing). Other builds (the
// browser's, static) link the libraries as usual and leave this file out.
#pragma once

#include <string>

namespace platform::sdl {

enum class LateLibrary { Mixer, Image };

/// Loads the library now if it is not loaded yet. False when it cannot be loaded, with
/// the loader's reason in `error`; the functions of a library that cannot be loaded fail
/// as they would for a bad input (nullptr, -1) and set SDL's error to that reason.
bool LoadLateLibrary(LateLibrary library, std::string& error);

}  // namespace platform::sdl
