/*
 * Judges whether OpenGL would run, or does run, on the CPU. SoftwareGlExpected works without a GL
 * call, from environment variables and, on desktop Linux, device nodes; CurrentGlRenderer asks a
 * live context for its name. IsSoftwareGl matches the name in GALLIUM_DRIVER and can judge the
 * live name by the same rules.
 */
#include "platform/sdl/renderer_choice.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform::sdl {
namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    // Empty, "0" and "false" in any letter case mean off; everything else, even "no", means on.
    return v && *v && std::string(v) != "0" && Lower(v) != "false";
}

#if defined(__linux__) && !defined(__ANDROID__)
// A GPU device node that this process can open (Mesa needs one for hardware GL).
bool GpuDeviceAvailable() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With ec, a missing /dev/dri yields an empty loop and false instead of an exception.
    for (const auto& entry : fs::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) != 0 && name.rfind("card", 0) != 0) continue;
        std::ifstream probe(entry.path(), std::ios::binary);
        if (probe) return true;
    }
    return false;
}
#endif

}  // namespace

bool IsSoftwareGl(const std::string& glRenderer) {
    const std::string r = Lower(glRenderer);
    // Mesa's CPU drivers, Mesa's and Apple's "Software Rasterizer/Renderer", Windows' own.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software", "gdi generic"})
        if (r.find(name) != std::string::npos) return true;
    // OpenSWR ("SWR (LLVM ...)" or "... on SWR").
    const auto swr = r.find("swr");
    // Only a separate word counts, so "swr" inside a longer name does not match.
    return swr != std::string::npos && (swr == 0 || r[swr - 1] == ' ') &&
           (swr + 3 == r.size() || r[swr + 3] == ' ' || r[swr + 3] == '(');
}

bool SoftwareGlExpected(const std::string& videoDriver) {
    if (EnvSet("LIBGL_ALWAYS_SOFTWARE")) return true;
    if (const char* gallium = std::getenv("GALLIUM_DRIVER"); gallium && IsSoftwareGl(gallium))
        return true;
#if defined(__linux__) && !defined(__ANDROID__)
    // Other video drivers are not probed and fall through to false.
    if (videoDriver == "x11" || videoDriver == "wayland") return !GpuDeviceAvailable();
#else
    (void)videoDriver;
#endif
    return false;
}

std::string CurrentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return "";
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = get(kGlRenderer);
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace platform::sdl
