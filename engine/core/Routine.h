#pragma once
// Timed sequences as C++20 coroutines.
//
//     Routine Keypad::StopDoor() {
//         co_await Seconds{0.5f};    // game time: stalls while the game is paused
//         Door->setBool("Open", false);
//     }
//     startCoroutine(StopDoor());   // runs up to the first co_await at once
//
// Waits: NextFrame, Seconds (game time), RealSeconds (unscaled), WaitUntil, WaitWhile, and
// another Routine (`co_await child()` runs the child and resumes when it ends). A routine is
// resumed at most once a frame, after the per-frame steps, and ends when its object is
// deactivated or destroyed.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace tx {

class Behaviour;
struct TimeState;

struct NextFrame {};
struct Seconds {
    float seconds;
};
struct RealSeconds {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

/// Identifies a running routine, for `stopCoroutine`. Zero means none.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
// Frames of timed sequences are recycled per size class on the thread that made them, so a
// behaviour that starts a short sequence every few seconds allocates nothing once warm.
void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, While, Child };

class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size) { return detail::allocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::freeRoutineFrame(frame, size); }
        WaitKind wait = WaitKind::None;
        double until = 0;  // for GameTime / RealTime: resume once the clock reaches this
        std::function<bool()> predicate;
        uint64_t child = 0;
        long suspendedFrame = 0;
        Behaviour* owner = nullptr;               // set by the scheduler when the routine starts
        const struct TimeState* clock = nullptr;  // the owner's world clock, read at every wait

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Rethrown so the scheduler's guard logs it; the routine then counts as finished.
        void unhandled_exception() { throw; }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(Seconds s);
        std::suspend_always await_transform(RealSeconds s);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        struct ChildAwaiter {
            promise_type* self;
            uint64_t child;
            bool await_ready() const noexcept { return child == 0; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        /// Starts `child` on the same behaviour and waits for it to end.
        ChildAwaiter await_transform(Routine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

}  // namespace tx
