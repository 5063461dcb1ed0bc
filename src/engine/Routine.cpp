/*
 * Gives coroutine frames recycled memory, ends a routine whose code throws, and turns a `co_await`
 * on a Wait into a Scheduler entry. The pool keeps freed frames in lists by rounded-up size, so a
 * later frame of the same class reuses one. A Routine destroys its coroutine unless release() has
 * handed the handle over.
 */
#include "engine/Routine.h"

#include <array>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

namespace bl {

namespace {

// Free lists of coroutine frames by size class. Routines live on the main thread only.
class FramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

    void* allocate(std::size_t size) {
        // Rounds up to whole granules: 100 bytes give (100 + 63) / 64 = class 2, a 128-byte block.
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        if (cls >= kClasses) return ::operator new(size);
        auto& list = free_[cls];
        // The full class size, not `size`: a later, larger frame of this class may get the block.
        if (list.empty()) return ::operator new(cls* kGranule);
        void* p = list.back();
        list.pop_back();
        return p;
    }

    void release(void* p, std::size_t size) {
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        if (cls >= kClasses) {
            ::operator delete(p);
            return;
        }
        free_[cls].push_back(p);
    }

    ~FramePool() {
        for (auto& list : free_)
            for (void* p : list) ::operator delete(p);
    }

private:
    std::array<std::vector<void*>, kClasses> free_;
};

FramePool& framePool() {
    static FramePool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return framePool().allocate(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    framePool().release(p, size);
}

void Routine::promise_type::unhandled_exception() {
    // An error inside one routine ends that routine only; it never crosses into the frame loop.
    try {
        // Rethrows the exception in flight to sort it by type. Returning normally leads to the
        // final suspend, where Scheduler::resume sees done() and frees the frame.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("A routine ended with an error: ") + e.what());
    } catch (...) {
        Log::error("A routine ended with an unknown error");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Leaves one owner, so the frame is not destroyed twice.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Wait::await_suspend(Routine::Handle h) const {
    // The promise's world and id must be set before the routine reaches its first wait.
    World& world = *h.promise().world;
    const Clock& c = world.clock();
    world.scheduler().suspendFor(h.promise().id, seconds, clock == WaitClock::Real, c.gameTime,
                                 c.realTime, c.frame);
}

}  // namespace bl
