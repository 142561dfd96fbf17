/*
 * Builds an SDL_RWops out of hand-set callbacks whose one piece of state is a pointer to the
 * caller's string, so a write lands in that string at once and nothing has to be flushed.
 */
#include "platform/sdl/memory_sink.hpp"

namespace platform::sdl {
namespace {

std::string& BytesOf(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }

Sint64 SizeOf(SDL_RWops* rw) { return Sint64(BytesOf(rw).size()); }

// Writes only ever append; a seek reports where the end is and moves nothing.
Sint64 SeekIn(SDL_RWops* rw, Sint64, int) { return SizeOf(rw); }

size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }

// The result counts items, not bytes, as SDL_RWwrite expects.
size_t Append(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    BytesOf(rw).append(static_cast<const char*>(data), size * count);
    return count;
}

// Frees the stream alone; the string belongs to the caller and keeps its bytes.
int Close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

SDL_RWops* OpenGrowingSink(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SizeOf;
    rw->seek = SeekIn;
    rw->read = ReadNothing;
    rw->write = Append;
    rw->close = Close;
    rw->hidden.unknown.data1 = &out;
    return rw;
}

}  // namespace platform::sdl
