/*
 * Counts heap allocations in one process-wide atomic, which benchmarks read before and after the
 * work they measure. In a normal build the malloc family is replaced and each function counts,
 * then forwards to glibc; under a sanitizer the replacement sits at operator new instead. Both
 * routes go through counted(), which can also print the call stack of each allocation while
 * tracing is on. Frees are not counted, so the figure is the number of allocations made, not of
 * blocks still alive.
 */
#include "bench/support/AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TX_COUNT_AT_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
// The __has_feature test is nested rather than joined with && above, because a preprocessor
// without it could not parse the call.
#define TX_COUNT_AT_NEW 1
#endif
#endif

namespace {
// Relaxed order is enough throughout: the number stands alone and no other data is published
// through it.
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_trace{false};
thread_local bool t_inTrace = false;

void trace() {
    // An allocation made by backtrace itself comes back through counted() to here; without this
    // per-thread flag it would recurse without end. Such an allocation is still counted, just not
    // printed.
    if (t_inTrace)
        return;
    t_inTrace = true;  // backtrace may allocate on its first call
    void* frames[24];
    int count = backtrace(frames, 24);
    // Written straight to descriptor 2, as backtrace_symbols_fd does, because stdio or
    // backtrace_symbols could allocate. The -1 drops the terminating zero.
    static const char kSep[] = "---- allocation\n";
    (void)!write(2, kSep, sizeof kSep - 1);
    backtrace_symbols_fd(frames, count, 2);
    t_inTrace = false;
}

inline void counted() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trace.load(std::memory_order_relaxed))
        trace();
}
}  // namespace

uint64_t tx::bench::allocationCount() { return g_allocations.load(std::memory_order_relaxed); }
void tx::bench::traceAllocations(bool on) { g_trace.store(on, std::memory_order_relaxed); }

#ifndef TX_COUNT_AT_NEW
// Counted at malloc itself, so the C libraries' allocations (SQLite, OpenAL, FFmpeg, ImGui)
// show as well as operator new's, which comes here through malloc. glibc lets an executable
// replace these; each forwards to glibc's own allocator.
extern "C" {
// Declared by hand since no public glibc header offers them. Calling plain malloc from the
// replacements below would only call the replacement again.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
    counted();
    return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
    counted();
    return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
    // A size of zero asks for a release, not for memory, so it does not count; growing, shrinking
    // and a null `p` each count as one.
    if (n != 0)
        counted();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n) {
    counted();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    counted();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    // The alignment must be a power of two and at least a pointer's size: 24 & 23 is 16, so 24 is
    // rejected, while 16 & 15 is 0. Errors are returned, and `out` is left untouched by them.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    counted();
    void* p = __libc_memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) {
    counted();
    return __libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), n);
}
}
#else
// The sanitizers own malloc: count what goes through operator new only.
void* operator new(std::size_t n) {
    counted();
    // malloc(0) may return null, which would be mistaken for running out of memory, so one byte is
    // asked for.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Forwards to the single form, which does the counting, so an array counts once.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    counted();
    std::size_t al = static_cast<std::size_t>(a);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 40
    // bytes at alignment 32 give 71 / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// Every form of delete ends in free, which matches the malloc and aligned_alloc used above; the
// size and alignment passed in are not needed.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
