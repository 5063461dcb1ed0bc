#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace bl {

class Component;
struct OpInfo;

// The waits of routines and delayed calls, kept in one priority queue per clock so that a frame
// touches only what is due. Entries of routines or calls that ended are skipped when they come
// up (their slot's generation has moved on).
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // ---- routines ----
    RoutineId add(Routine::Handle handle, ObjectId owner);
    // Resumes the routine (its first stage, or after a wait). Ends it when it finishes.
    void resume(RoutineId id);
    // Ends the routine for good; safe while it is running (it is torn down when it suspends).
    void kill(RoutineId id);
    bool alive(RoutineId id) const;
    ObjectId ownerOf(uint32_t slot) const { return routines_[slot].owner; }
    // Where the routine sits in its owner's list, so that ending it is O(1).
    uint32_t ownerIndex(uint32_t slot) const { return routines_[slot].ownerIndex; }
    void setOwnerIndex(uint32_t slot, uint32_t index) { routines_[slot].ownerIndex = index; }
    // Called from a routine's co_await, during frame `frame`.
    void suspendFor(RoutineId id, double seconds, bool realtime, double gameNow, double realNow,
                    uint64_t frame);

    // ---- delayed calls ----
    uint32_t addCall(Component& component, ObjectId owner, const OpInfo& op, double due,
                     uint64_t frame);
    void cancelCalls(Component& component, const std::string& op);
    bool hasCalls(const Component& component, const std::string& op) const;

    // Runs everything due at these clock readings of frame `frame`, in order of due time then
    // of start. A wait never ends in the frame that began it, however short: what was scheduled
    // during this frame (in its physics or updates, or while running) waits for the next.
    void runDue(double gameNow, double realNow, uint64_t frame);

    std::size_t pendingCount() const { return gameQueue_.size() + realQueue_.size(); }
    uint64_t resumeCount() const { return resumes_; }

private:
    struct RoutineSlot {
        Routine::Handle handle;
        ObjectId owner;
        uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool killed = false;
        uint64_t order = 0;  // start order, breaks ties between equal due times
        uint32_t ownerIndex = 0;
    };
    struct CallSlot {
        Component* component = nullptr;
        ObjectId owner;
        const OpInfo* op = nullptr;
        uint32_t generation = 1;
        bool live = false;
    };
    struct Entry {
        double due;
        uint64_t order;  // start order, breaks ties
        uint32_t slot;
        uint32_t generation;
        bool isCall;
        uint64_t frame;  // the frame that scheduled it
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    void push(std::vector<Entry>& queue, Entry e);
    void takeDue(std::vector<Entry>& queue, double now, uint64_t frame, std::vector<Entry>& out);
    void release(uint32_t slot);
    void fire(const Entry& e);

    std::vector<RoutineSlot> routines_;
    std::vector<uint32_t> freeRoutines_;
    std::vector<CallSlot> calls_;
    std::vector<uint32_t> freeCalls_;
    std::vector<Entry> gameQueue_, realQueue_, batch_, heldBack_;
    uint64_t nextOrder_ = 1;
    uint64_t resumes_ = 0;
};

}  // namespace bl
