/*
 * Replaces the program's global operator new and delete so that a test can count the allocations
 * of a stretch of code. Each form of new reports to one counting function before it takes memory
 * from the C library, and that function acts only while the calling thread has a window open.
 * Start and stop therefore have to run on the thread being measured. Releases are not counted, so
 * the figure is the number of allocations made, not the memory still held.
 */
#include "allocation_counter.hpp"

#include <unistd.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define KEYSTRIKE_HAVE_BACKTRACE 1
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
// Set while a trace is being printed, so that an allocation made by the tracing itself is neither
// counted nor traced again without end.
thread_local bool t_inTrace = false;
thread_local std::uint64_t t_count = 0;

bool TraceWanted() {
    // Evaluated once, at the first counted allocation; changing the variable later in the process
    // has no effect.
    static const bool wanted = [] {
#if defined(__EMSCRIPTEN__)
        // Under node the C library's environment is not the process's.
        return EM_ASM_INT(return process.env.KEYSTRIKE_ALLOCATION_TRACE == 1) != 0;
#endif
        const char* v = std::getenv("KEYSTRIKE_ALLOCATION_TRACE");
        return v && v[0] == '1';
    }();
    return wanted;
}

void Counted() {
    if (!t_counting || t_inTrace) return;
    ++t_count;
    if (!TraceWanted()) return;
    t_inTrace = true;  // backtrace() may allocate once, on its first call
    static const char kHead[] = "-- counted allocation:\n";
    // Written straight to descriptor 2, since a buffered stream might allocate. The size leaves
    // out the string's closing zero.
    [[maybe_unused]] auto w = write(2, kHead, sizeof kHead - 1);
#if defined(KEYSTRIKE_HAVE_BACKTRACE)
    void* frames[24];
    const int n = backtrace(frames, 24);
    // This variant writes to the descriptor directly, whereas `backtrace_symbols` would return its
    // text in memory from malloc.
    backtrace_symbols_fd(frames, n, 2);
#elif defined(__EMSCRIPTEN__)
    EM_ASM(console.error(new Error().stack));  // function names: the tests keep them
#endif
    t_inTrace = false;
}

void* Allocate(std::size_t n) {
    Counted();
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a real address even for zero bytes.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
    Counted();
    const std::size_t a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as `aligned_alloc` expects: 20 bytes at 16 become
    // 32. Zero stays zero, and the next line then asks for one full unit.
    const std::size_t size = (n + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, size ? size : a)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace allocation_counter {

void Start() {
    t_count = 0;
    t_counting = true;
}

std::uint64_t Stop() {
    t_counting = false;
    return t_count;
}

std::uint64_t Count() { return t_count; }

}  // namespace allocation_counter

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
// Calls malloc itself, because this form reports failure with null and must not throw as
// `Allocate` does.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }

// Every form of new above gets its memory from malloc or `aligned_alloc`, and free takes both, so
// size and alignment can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
