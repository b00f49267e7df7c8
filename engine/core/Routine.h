#pragma once
// Timed sequences as C++20 coroutines.
//
//     Routine Keypad::StopDoor() {
//         co_await seconds(0.5f);    // game time: stalls while the game is paused
//         Door->setBoolParameter("Open", false);
//     }
//     startSequence(StopDoor());   // runs up to the first co_await at once
//
// Waits: nextFrame(), seconds(s) (game time), realSeconds(s) (unscaled), until(pred),
// whileTrue(pred), and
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
struct Until {
    std::function<bool()> predicate;
};
struct WhileTrue {
    std::function<bool()> predicate;
};

// What a sequence waits for: `co_await seconds(0.5f)`.
inline NextFrame nextFrame() { return {}; }
inline Seconds seconds(float s) { return {s}; }
inline RealSeconds realSeconds(float s) { return {s}; }
inline Until until(std::function<bool()> pred) { return {std::move(pred)}; }
inline WhileTrue whileTrue(std::function<bool()> pred) { return {std::move(pred)}; }

/// Identifies a running routine, for `stopSequence`. Zero means none.
struct SequenceId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
// Frames of timed sequences are recycled per size class on the thread that made them, so a
// behaviour that starts a short sequence every few seconds allocates nothing once warm.
void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, Until, While, Child };

class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size) { return detail::allocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::freeRoutineFrame(frame, size); }
        // Small on purpose: a frame that fits in a cache line or two keeps 10,000 of them
        // cheap. The scheduler keeps its own copy of the wait kind beside its list entry.
        WaitKind wait = WaitKind::None;
        Behaviour* owner = nullptr;  // set by the scheduler when the routine starts
        union {
            double until;  // GameTime / RealTime: seconds to wait, made a clock time by the scheduler
            uint64_t child;  // Child: the routine waited for
            const std::function<bool()>* predicate;  // Until / While: held by the awaiter in the frame
        };
        promise_type() : until(0) {}

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Rethrown so the scheduler's guard logs it; the routine then counts as finished.
        void unhandled_exception() { throw; }

        std::suspend_always await_transform(NextFrame) {
            wait = WaitKind::NextFrame;
            return {};
        }
        std::suspend_always await_transform(Seconds s) {
            wait = WaitKind::GameTime;
            until = s.seconds;
            return {};
        }
        std::suspend_always await_transform(RealSeconds s) {
            wait = WaitKind::RealTime;
            until = s.seconds;
            return {};
        }
        /// Keeps the condition in the coroutine frame while it waits.
        struct PredicateAwaiter {
            std::function<bool()> fn;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept { h.promise().predicate = &fn; }
            void await_resume() const noexcept {}
        };
        PredicateAwaiter await_transform(Until w) {
            wait = WaitKind::Until;
            return {std::move(w.predicate)};
        }
        PredicateAwaiter await_transform(WhileTrue w) {
            wait = WaitKind::While;
            return {std::move(w.predicate)};
        }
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
