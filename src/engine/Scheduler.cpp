/*
 * Runs timed routines and delayed operation calls from two heaps of entries, one on game time and
 * one on real time. Routines and calls live in reusable slots, and an entry names its slot and
 * generation, so one left behind by a killed routine or cancelled call is ignored when it fires.
 * runDue collects what is due and fires it; a resumed routine either waits again through
 * suspendFor or is released.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

namespace {
// Clock readings are sums of frame times; a due time within this is reached.
constexpr double kDueTolerance = 1e-6;

uint32_t nextGeneration(uint32_t g) {
    // Skips 0 on wrap-around, since a RoutineId with generation 0 counts as null: 0xFFFFFFFF is
    // followed by 1.
    return g + 1 == 0 ? 1 : g + 1;
}
}  // namespace

Scheduler::Scheduler() {
    // Slot 0 stays unused so that a zero id is null.
    routines_.emplace_back();
    calls_.emplace_back();
}

Scheduler::~Scheduler() {
    // Destroys the remaining frames directly; unlike release(), this looks up no owner objects.
    for (auto& r : routines_)
        if (r.live && r.handle) r.handle.destroy();
}

RoutineId Scheduler::add(Routine::Handle handle, ObjectId owner) {
    uint32_t slot;
    if (!freeRoutines_.empty()) {
        slot = freeRoutines_.back();
        freeRoutines_.pop_back();
    } else {
        slot = static_cast<uint32_t>(routines_.size());
        routines_.emplace_back();
    }
    RoutineSlot& r = routines_[slot];
    r.handle = handle;
    r.owner = owner;
    r.live = true;
    r.running = false;
    r.killed = false;
    // Kept for the routine's whole life and copied into each of its wait entries.
    r.order = nextOrder_++;
    return RoutineId{slot, r.generation};
}

bool Scheduler::alive(RoutineId id) const {
    return id.slot < routines_.size() && routines_[id.slot].live &&
           routines_[id.slot].generation == id.generation && !routines_[id.slot].killed;
}

void Scheduler::release(uint32_t slot) {
    RoutineSlot& r = routines_[slot];
    const RoutineId id{slot, r.generation};
    Routine::Handle handle = r.handle;  // not const: older libc++ lacks a const destroy()
    const ObjectId owner = r.owner;
    const uint32_t ownerIndex = r.ownerIndex;
    r.handle = {};
    r.live = false;
    // Makes old ids and queued entries stale before the slot can be reused.
    r.generation = nextGeneration(r.generation);
    freeRoutines_.push_back(slot);
    if (SceneObject* o = resolveObject(owner)) o->forgetRoutine(id, ownerIndex);
    // Last: the frame's locals are destroyed here and may reach back into the engine.
    if (handle) handle.destroy();
}

void Scheduler::resume(RoutineId id) {
    if (!alive(id)) return;
    RoutineSlot* r = &routines_[id.slot];
    r->running = true;
    ++resumes_;
    Routine::Handle h = r->handle;
    h.resume();
    // The resume may have started routines and grown the table.
    r = &routines_[id.slot];
    r->running = false;
    // A finished coroutine stays suspended at its end, so its frame must be destroyed here. A
    // kill() made during the resume also takes effect now.
    if (h.done() || r->killed) release(id.slot);
}

void Scheduler::kill(RoutineId id) {
    if (id.slot >= routines_.size()) return;
    RoutineSlot& r = routines_[id.slot];
    if (!r.live || r.generation != id.generation) return;
    if (r.running) {
        r.killed = true;  // torn down as soon as it gives control back
        return;
    }
    release(id.slot);
}

void Scheduler::suspendFor(RoutineId id, double seconds, bool realtime, double gameNow,
                           double realNow, uint64_t frame) {
    // A routine killed while running may still reach a wait; it gets no entry, and resume() then
    // releases it.
    if (!alive(id)) return;
    // A negative wait counts as 0. The frame number keeps a zero wait from firing again in the
    // frame that made it.
    const Entry e{(realtime ? realNow : gameNow) + std::max(0.0, seconds),
                  routines_[id.slot].order,
                  id.slot,
                  id.generation,
                  false,
                  frame};
    push(realtime ? realQueue_ : gameQueue_, e);
}

uint32_t Scheduler::addCall(Component& component, ObjectId owner, const OpInfo& op, double due,
                            uint64_t frame) {
    uint32_t slot;
    if (!freeCalls_.empty()) {
        slot = freeCalls_.back();
        freeCalls_.pop_back();
    } else {
        slot = static_cast<uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    CallSlot& c = calls_[slot];
    c.component = &component;
    c.owner = owner;
    c.op = &op;
    c.live = true;
    push(gameQueue_, Entry{due, nextOrder_++, slot, c.generation, true, frame});
    return slot;
}

void Scheduler::cancelCalls(Component& component, const std::string& op) {
    for (uint32_t slot = 1; slot < calls_.size(); ++slot) {
        CallSlot& c = calls_[slot];
        if (c.live && c.component == &component && c.op->name == op) {
            c.live = false;
            // The heap entry stays queued; the new generation makes fire() skip it.
            c.generation = nextGeneration(c.generation);
            freeCalls_.push_back(slot);
        }
    }
}

bool Scheduler::hasCalls(const Component& component, const std::string& op) const {
    for (const CallSlot& c : calls_)
        if (c.live && c.component == &component && c.op->name == op && resolveObject(c.owner))
            return true;
    return false;
}

void Scheduler::push(std::vector<Entry>& queue, Entry e) {
    queue.push_back(e);
    std::push_heap(queue.begin(), queue.end(), Later{});
}

void Scheduler::takeDue(std::vector<Entry>& queue, double now, uint64_t frame,
                        std::vector<Entry>& out) {
    heldBack_.clear();
    // Stops at the first entry not yet due, so Later must keep the earliest due time in front.
    // Entries made in this frame are set aside and pushed back after the loop; pushing them at
    // once would make it find them again.
    while (!queue.empty() && queue.front().due <= now + kDueTolerance) {
        std::pop_heap(queue.begin(), queue.end(), Later{});
        (queue.back().frame < frame ? out : heldBack_).push_back(queue.back());
        queue.pop_back();
    }
    for (const Entry& e : heldBack_) push(queue, e);
}

void Scheduler::fire(const Entry& e) {
    if (!e.isCall) {
        resume(RoutineId{e.slot, e.generation});
        return;
    }
    CallSlot& c = calls_[e.slot];
    if (!c.live || c.generation != e.generation) return;
    // Copied out and the slot freed before the call, because the operation may schedule calls that
    // reuse this slot or grow the table. An owner that is gone means the component is not touched.
    Component* component = c.component;
    const OpInfo* op = c.op;
    const bool ownerAlive = resolveObject(c.owner) != nullptr;
    c.live = false;
    c.generation = nextGeneration(c.generation);
    freeCalls_.push_back(e.slot);
    if (ownerAlive) op->call(*component, 0);
}

void Scheduler::runDue(double gameNow, double realNow, uint64_t frame) {
    // Take what is due now first: whatever the resumed code schedules waits for a later frame.
    std::vector<Entry> batch;
    // Fires from a local list while keeping the buffer's capacity for the next run.
    batch.swap(batch_);
    batch.clear();
    // Due game-time entries fire before real-time ones, whatever their due times.
    takeDue(gameQueue_, gameNow, frame, batch);
    takeDue(realQueue_, realNow, frame, batch);
    for (const Entry& e : batch) fire(e);
    batch.clear();
    batch_.swap(batch);
}

}  // namespace bl
