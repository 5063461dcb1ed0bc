/*
 * Implements a scene object's tag, active flag, world placement, components and list of routines.
 * Only local placement is stored; world placement is worked out by walking the parent chain on
 * each call. Changes that concern more than this object go to the World, and routines are ended
 * through its Scheduler, which calls back into forgetRoutine.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/World.h"

namespace bl {

SceneObject::SceneObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // Removal comes before tag_ changes, while the object still carries the tag it was indexed
    // under. Inactive objects are not indexed here.
    if (activeInHierarchy_) world_->tagIndexRemove(*this);
    tag_ = std::move(tag);
    if (activeInHierarchy_) world_->tagIndexAdd(*this);
}

std::string SceneObject::path() const {
    std::string p;
    for (const SceneObject* o = this; o; o = o->parent_) p.insert(0, "/" + o->name_);
    return p;
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    // Only the own flag has changed so far; the second argument is the hierarchy state from before
    // the change.
    world_->onHierarchyChanged(*this, activeInHierarchy_);
}

Vec3 SceneObject::position() const {
    Vec3 p = localPosition_;
    // Each step turns the point by the ancestor's rotation, then shifts it. Local (1,0,0) under a
    // root at (10,0,0) turned 90 degrees about Z becomes (10,1,0).
    for (const SceneObject* o = parent_; o; o = o->parent_)
        p = o->localPosition_ + o->localRotation_ * p;
    return p;
}

Quat SceneObject::rotation() const {
    Quat q = localRotation_;
    for (const SceneObject* o = parent_; o; o = o->parent_) q = o->localRotation_ * q;
    return q;
}

void SceneObject::setPosition(const Vec3& p) {
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    // Undoes position(): with that same parent, world (10,1,0) gives the offset (0,1,0), which
    // turns back to local (1,0,0).
    localPosition_ = glm::inverse(parent_->rotation()) * (p - parent_->position());
}

void SceneObject::setRotation(const Quat& q) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void SceneObject::setSurvivesSceneChanges() {
    // Only a root can outlive its scene; a child goes with whatever root holds it.
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    root->survives_ = true;
}

bool SceneObject::survivesSceneChanges() const {
    const SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->survives_;
}

Component* SceneObject::getComponent(std::type_index type) const {
    for (const auto& c : components_)
        if (c->type_ == type) return c.get();
    return nullptr;
}

Component* SceneObject::addComponent(std::unique_ptr<Component> component, const ClassInfo* info,
                                     uint32_t hooks) {
    Component* c = component.get();
    c->object_ = this;
    c->classInfo_ = info;
    // The dynamic class, which the type_index lookup matches exactly; the template getComponent
    // also finds derived classes. All these fields are set before the World sees the component.
    c->type_ = typeid(*c);
    c->hooks_ = hooks;
    components_.push_back(std::move(component));
    world_->registerComponent(*c);
    return c;
}

RoutineId SceneObject::startRoutine(Routine routine) {
    return world_->startRoutine(*this, std::move(routine));
}

void SceneObject::stopAllRoutines() {
    std::vector<RoutineId> running;
    // Emptied first, because kill() can call forgetRoutine, which would otherwise reorder the list
    // during the loop.
    running.swap(routines_);
    for (RoutineId id : running) world_->scheduler().kill(id);
}

void SceneObject::forgetRoutine(RoutineId id, uint32_t index) {
    if (index >= routines_.size() || routines_[index].slot != id.slot ||
        routines_[index].generation != id.generation)
        return;  // already dropped: the object stopped all its routines
    // Fills the gap with the last entry: dropping index 0 of A, B, C leaves C, B, and C's slot
    // must learn its new index 0. Nothing moves if the last one was dropped.
    routines_[index] = routines_.back();
    routines_.pop_back();
    if (index < routines_.size()) world_->scheduler().setOwnerIndex(routines_[index].slot, index);
}

const ClassInfo* registeredClassOf(std::type_index type) {
    return Registry::instance().findClass(type);
}

}  // namespace bl
