#pragma once

#include <cstddef>
#include <cstdint>
#include "engine/Coroutine.h"

namespace bl {

class World;

// Names a running routine; stale once the routine has ended.
struct RoutineId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

// The return type of a timed routine: a coroutine that waits with `co_await wait(s)`,
// `co_await wait_realtime(s)` or `co_await next_frame()`. It does nothing until it is started on
// an object (Component::startRoutine); then its first stage runs at once.
class Routine {
public:
    struct promise_type {
        World* world = nullptr;
        RoutineId id;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Routine frames come from a pool: starting one in the steady state allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to whoever runs it.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitClock : uint8_t { Game, Real };

// What `co_await` takes: a wait of `seconds` on one of the two clocks.
struct Wait {
    double seconds;
    WaitClock clock;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (stands still while the time scale is 0). A wait of 0 resumes on
// the next frame.
inline Wait wait(double seconds) {
    return {seconds, WaitClock::Game};
}
// Waits `seconds` of real time, whatever the time scale.
inline Wait wait_realtime(double seconds) {
    return {seconds, WaitClock::Real};
}
// Resumes on the next frame, even while the time scale is 0.
inline Wait next_frame() {
    return {0.0, WaitClock::Real};
}

}  // namespace bl
