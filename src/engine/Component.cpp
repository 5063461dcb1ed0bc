/*
 * Keeps a component's running flag up to date and hands its routines and delayed calls on to its
 * object or world.
 */
#include "engine/Component.h"

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace bl {

World& Component::world() const {
    return object_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy();
}

void Component::refreshRunning() {
    const bool was = running_;
    running_ = started_ && enabled_ && !dying_ && object_ && object_->activeInHierarchy();
    // The flag is already stored when a hook runs, so the hook sees the new state. Calling again
    // without a change fires nothing.
    if (running_ == was || !(hooks_ & kHookEnable)) return;
    if (running_)
        onEnable();
    else
        onDisable();
}

RoutineId Component::startRoutine(Routine routine) {
    return object_->startRoutine(std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    world().stopRoutine(id);
}

void Component::invoke(std::string_view op, double delaySeconds) {
    world().invoke(*this, op, delaySeconds);
}

void Component::cancelInvoke(std::string_view op) {
    world().cancelInvoke(*this, op);
}

bool Component::isInvoking(std::string_view op) const {
    return world().isInvoking(*this, op);
}

}  // namespace bl
