#include <cstdlib>
#include <new>

#include "engine/core/Routine.h"

namespace tx::detail {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled; larger ones are not

// The address sanitizer must see every frame freed, or it could not catch a use after the end.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

struct FreeFrame {
    FreeFrame* next;
};

struct FramePool {
    FreeFrame* heads[kClasses] = {};
    ~FramePool() {
        for (FreeFrame*& head : heads)
            while (head) {
                FreeFrame* f = head;
                head = f->next;
                ::operator delete(f);
            }
    }
};
thread_local FramePool t_pool;

std::size_t classOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}
}  // namespace

void* allocateRoutineFrame(std::size_t size) {
    std::size_t c = classOf(size);
    if (!kRecycle || c >= kClasses)
        return ::operator new(size);
    if (FreeFrame* f = t_pool.heads[c]) {
        t_pool.heads[c] = f->next;
        return f;
    }
    return ::operator new(c* kGranule);
}

void freeRoutineFrame(void* frame, std::size_t size) noexcept {
    std::size_t c = classOf(size);
    if (!kRecycle || c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = t_pool.heads[c];
    t_pool.heads[c] = f;
}

}  // namespace tx::detail
