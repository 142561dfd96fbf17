// The game's entry points into SDL_mixer and SDL_image, each loading its library on the
// first call (see late_libraries.hpp).
#include "platform/sdl/late_libraries.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace platform::sdl {
namespace {

struct Loaded {
    void* handle = nullptr;
    std::string error;
};

const Loaded& Load(LateLibrary library) {
    static Loaded mixer, image;
    static std::once_flag mixerOnce, imageOnce;
    const bool isMixer = library == LateLibrary::Mixer;
    Loaded& slot = isMixer ? mixer : image;
    // The names are SDL2's: they stay the same for every SDL2 version of the libraries.
    const char* file = isMixer ? "libSDL2_mixer-2.0.so.0" : "libSDL2_image-2.0.so.0";
    std::call_once(isMixer ? mixerOnce : imageOnce, [&] {
        slot.handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (!slot.handle) {
            const char* why = dlerror();
            slot.error = why ? why : std::string(file) + " cannot be loaded";
        }
    });
    return slot;
}

const char* Title(LateLibrary library) {
    return library == LateLibrary::Mixer ? "SDL_mixer" : "SDL_image";
}

}  // namespace

// The library's own function `name`, or nullptr when the library or the function is missing.
template <typename Function>
Function Resolve(LateLibrary library, const char* name) {
    const Loaded& loaded = Load(library);
    void* symbol = loaded.handle ? dlsym(loaded.handle, name) : nullptr;
    Function function = nullptr;
    static_assert(sizeof function == sizeof symbol);
    if (symbol) std::memcpy(&function, &symbol, sizeof function);
    return function;
}

// Sets SDL's error to why `name` of `library` cannot be called.
void ExplainMissing(LateLibrary library, const char* name) {
    const Loaded& loaded = Load(library);
    if (!loaded.handle)
        SDL_SetError("%s", loaded.error.c_str());
    else
        SDL_SetError("%s has no %s", Title(library), name);
}

bool LoadLateLibrary(LateLibrary library, std::string& error) {
    const Loaded& loaded = Load(library);
    if (!loaded.handle) error = loaded.error;
    return loaded.handle != nullptr;
}

}  // namespace platform::sdl

// Each definition takes the real function once (a static local, so the first call from any
// thread resolves it) and calls it; when it cannot, it sets SDL's error and answers `fail`.
#define KEYSTRIKE_REAL(library, name)                                                        \
    static const auto real =                                                                 \
        platform::sdl::Resolve<decltype(&name)>(platform::sdl::LateLibrary::library, #name); \
    if (!real) platform::sdl::ExplainMissing(platform::sdl::LateLibrary::library, #name)

#define KEYSTRIKE_LATE(library, result, name, params, args, fail) \
    result SDLCALL name params {                                  \
        KEYSTRIKE_REAL(library, name);                            \
        return real ? real args : fail;                           \
    }

#define KEYSTRIKE_LATE_VOID(library, name, params, args) \
    void SDLCALL name params {                           \
        KEYSTRIKE_REAL(library, name);                   \
        if (real) real args;                             \
    }

extern "C" {

KEYSTRIKE_LATE(Mixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunk),
               (frequency, format, channels, chunk), -1)
KEYSTRIKE_LATE(Mixer, int, Mix_Init, (int flags), (flags), 0)
KEYSTRIKE_LATE_VOID(Mixer, Mix_Quit, (void), ())
KEYSTRIKE_LATE_VOID(Mixer, Mix_CloseAudio, (void), ())
KEYSTRIKE_LATE(Mixer, int, Mix_AllocateChannels, (int channels), (channels), 0)
KEYSTRIKE_LATE(Mixer, Mix_Chunk*, Mix_LoadWAV, (const char* file), (file), nullptr)
KEYSTRIKE_LATE(Mixer, Mix_Music*, Mix_LoadMUS, (const char* file), (file), nullptr)
KEYSTRIKE_LATE_VOID(Mixer, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
KEYSTRIKE_LATE_VOID(Mixer, Mix_FreeMusic, (Mix_Music * music), (music))
KEYSTRIKE_LATE(Mixer, int, Mix_GroupChannel, (int which, int tag), (which, tag), 0)
KEYSTRIKE_LATE(Mixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
               (channel, chunk, loops), -1)
KEYSTRIKE_LATE(Mixer, int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)
KEYSTRIKE_LATE(Mixer, int, Mix_HaltChannel, (int channel), (channel), 0)
KEYSTRIKE_LATE(Mixer, int, Mix_HaltMusic, (void), (), 0)
KEYSTRIKE_LATE(Mixer, int, Mix_Playing, (int channel), (channel), 0)
KEYSTRIKE_LATE(Mixer, int, Mix_PlayingMusic, (void), (), 0)
KEYSTRIKE_LATE(Mixer, int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
KEYSTRIKE_LATE(Mixer, int, Mix_VolumeMusic, (int volume), (volume), 0)
KEYSTRIKE_LATE(Mixer, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
               (frequency, format, channels), 0)
KEYSTRIKE_LATE_VOID(Mixer, Mix_SetPostMix,
                    (void (*mixFunc)(void* udata, Uint8* stream, int len), void* arg),
                    (mixFunc, arg))

KEYSTRIKE_LATE(Image, SDL_Surface*, IMG_Load, (const char* file), (file), nullptr)
KEYSTRIKE_LATE(Image, SDL_Surface*, IMG_LoadSizedSVG_RW, (SDL_RWops * src, int width, int height),
               (src, width, height), nullptr)

int SDLCALL IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst) {
    KEYSTRIKE_REAL(Image, IMG_SavePNG_RW);
    if (real) return real(surface, dst, freedst);
    if (freedst && dst) SDL_RWclose(dst);  // as the real one does when it fails
    return -1;
}

}  // extern "C"
