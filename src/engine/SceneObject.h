#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace bl {

class World;

// An object of a scene: a name, a tag, an own active flag, a place in the hierarchy, a transform
// relative to its parent and its components. Made and destroyed only through the World.
class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    ObjectId id() const { return id_; }
    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    // "/A/B/C": the names from the root down.
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Objects that become inactive in the hierarchy lose their routines for good; objects that
    // become active for the first time get their awake steps.
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* child(std::size_t index) const;
    // The first child named `name`, or nullptr.
    SceneObject* findChild(std::string_view name) const;

    // World placement: what the game reads and writes. A child follows its parent, so these
    // compose the parent chain; a root's world placement is its local one.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }

    // Placement relative to the parent (the world for a root): what scene files store.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) { localRotation_ = q; }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = quatFromEuler(degrees); }

    // Kept, with its children, when a scene is loaded. Only for root objects.
    void setSurvivesSceneChanges();
    bool survivesSceneChanges() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const;
    Component* getComponent(std::type_index type) const;
    // Adds a component of a class the test or stand-in knows statically. Registered classes
    // get their class information (fields, operations) too.
    template <class T>
    T* addComponent();
    Component* addComponent(std::unique_ptr<Component> component, const ClassInfo* info,
                            uint32_t hooks);

    // Starts `routine` on this object; see Component::startRoutine.
    RoutineId startRoutine(Routine routine);
    void stopAllRoutines();

private:
    friend class World;
    friend class Scheduler;
    SceneObject(World& world, ObjectId id, std::string name);
    void forgetRoutine(RoutineId id, uint32_t index);

    World* world_;
    ObjectId id_;
    std::string name_;
    std::string tag_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    uint64_t sequence_ = 0;  // creation order
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool awoken_ = false;
    bool survives_ = false;
    bool destroying_ = false;
    bool dormant_ = true;              // made but not yet handed to World::activate
    std::vector<RoutineId> routines_;  // the routines this object runs
};

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

const ClassInfo* registeredClassOf(std::type_index type);

template <class T>
T* SceneObject::addComponent() {
    return static_cast<T*>(
        addComponent(std::make_unique<T>(), registeredClassOf(typeid(T)), hookFlagsOf<T>()));
}

template <class T>
Ref<T>::Ref(T* target) {
    if (!target) return;
    ptr_ = target;
    if constexpr (std::is_same_v<T, SceneObject>)
        id_ = target->id();
    else
        id_ = target->object().id();
}

template <class T>
T* Ref<T>::get() const {
    if (!id_) return nullptr;
    return resolveObject(id_) ? ptr_ : nullptr;
}

}  // namespace bl
