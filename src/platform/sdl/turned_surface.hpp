// A picture turned on the CPU, once, so that drawing it is a plain copy: the software
// renderer would otherwise turn the texture again at every frame it is drawn.
#pragma once

struct SDL_Surface;

namespace platform::sdl {

/// `source` (ARGB8888, straight alpha) mirrored as `flip` says (SDL_RendererFlip), then turned
/// clockwise by `degrees` around its centre, filtered bilinearly with premultiplied colour.
/// The result shares the source's centre; turned, it is a square just large enough for every
/// visible pixel of the source. nullptr when it cannot be made.
SDL_Surface* TurnedSurface(const SDL_Surface* source, double degrees, int flip);

}  // namespace platform::sdl
