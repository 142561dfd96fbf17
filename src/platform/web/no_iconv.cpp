// The browser build's iconv: none. SDL's SDL_iconv_string would make the C library link its
// character set tables (Japanese, Chinese and Korean encodings: about 200 KB of the wasm,
// 160 KB compressed), yet the game converts no text through it; SDL uses it only for
// names of USB game pads and tags of MP3 files, which the browser build never reads. So
// every conversion is refused, as iconv does for a pair of encodings it does not know,
// and those names and tags read as missing.
#include <cerrno>
#include <cstddef>

extern "C" {

using iconv_t = void*;

iconv_t iconv_open(const char*, const char*) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

std::size_t iconv(iconv_t, char**, std::size_t*, char**, std::size_t*) {
    errno = EBADF;
    return static_cast<std::size_t>(-1);
}

int iconv_close(iconv_t) {
    errno = EBADF;
    return -1;
}
}
