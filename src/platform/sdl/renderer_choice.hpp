// Which renderer a window gets. A real GPU keeps SDL's accelerated renderer; a software GL
// (Mesa's llvmpipe, softpipe, swrast) would rasterise every frame on the CPU through a
// large library and many threads, so SDL's own software renderer is used instead. Where
// it can be told before any GL library is loaded (no GPU device, or software GL asked for
// in the environment) no GL is loaded at all; otherwise the GL renderer's name decides
// after the accelerated renderer was made.
#pragma once

#include <string>

namespace platform::sdl {

enum class RendererChoice { Auto, Gpu, Software };

/// True when `glRenderer` (GL_RENDERER) names a rasteriser that runs on the CPU.
bool IsSoftwareGl(const std::string& glRenderer);

/// True when a GL context on this video driver would be a software one, as far as can be
/// told without loading GL: LIBGL_ALWAYS_SOFTWARE or GALLIUM_DRIVER asks for it, or, under
/// X11 or Wayland on Linux, no GPU device can be opened in /dev/dri.
bool SoftwareGlExpected(const std::string& videoDriver);

/// GL_RENDERER of the current GL context; empty when there is none.
std::string CurrentGlRenderer();

}  // namespace platform::sdl
