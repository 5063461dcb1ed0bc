#pragma once

#include <cstdint>
#include <string_view>
#include <typeindex>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace bl {

class SceneObject;
class World;
struct ClassInfo;

// Which optional steps a component class has; the world keeps a list per step so that a
// frame only visits the components that do something in it.
enum HookFlags : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookTrigger = 1u << 2,
    kHookCollision = 1u << 3,
    kHookAppPause = 1u << 4,
    kHookFixedUpdate = 1u << 5,
    kHookEnable = 1u << 6,
};

// A behaviour on a scene object. Every step is optional; override the ones the class needs.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    World& world() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        refreshRunning();
    }
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // The registered class, or nullptr for a class the registry does not know (test probes).
    const ClassInfo* classInfo() const { return classInfo_; }
    std::type_index type() const { return type_; }

    // Starts a routine owned by this component's object: its first stage runs now, and it ends
    // for good when this object is no longer active in the hierarchy or is destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    // Calls the public operation `op` of this component after `delaySeconds` of game time.
    // Such calls go on while the object is inactive and end when it is destroyed.
    void invoke(std::string_view op, double delaySeconds);
    // Cancels every pending delayed call of `op` on this component.
    void cancelInvoke(std::string_view op);
    bool isInvoking(std::string_view op) const;

    // The steps, called by the world only.
    // Once, when the object is first active in the hierarchy (at scene load if it is then).
    virtual void awake() {}
    // Once, before the first update after awake.
    virtual void start() {}
    virtual void update() {}
    // Before each fixed physics step (0.02 s of game time) while the object is active in the
    // hierarchy, enabled or not: a vehicle keeps its tyres on the road when its controller is
    // switched off. Check enabled() for what only a switched-on component does.
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onCollisionEnter(SceneObject& /*other*/) {}
    // true when the app goes to the background, false when it comes back.
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onDestroy() {}
    // When the component starts or stops running (started, enabled and on an object active in
    // the hierarchy): a collider joins or leaves the physics without being polled.
    virtual void onEnable() {}
    virtual void onDisable() {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    const ClassInfo* classInfo_ = nullptr;
    std::type_index type_ = typeid(Component);
    uint32_t hooks_ = 0;
    uint64_t sequence_ = 0;  // creation order, for "first component of a class"
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool dying_ = false;
    // Started, enabled and on an object active in the hierarchy: the one flag the per-frame
    // passes read, so that they touch the component only and not its object as well.
    bool running_ = false;
    void refreshRunning();
};

// The steps a class overrides, found from the types of its member functions.
template <class T>
constexpr uint32_t hookFlagsOf() {
    uint32_t flags = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>)
        flags |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        flags |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        flags |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(SceneObject&)>)
        flags |= kHookTrigger;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter),
                                  void (Component::*)(SceneObject&)>)
        flags |= kHookCollision;
    if constexpr (!std::is_same_v<decltype(&T::onAppPause), void (Component::*)(bool)>)
        flags |= kHookAppPause;
    if constexpr (!std::is_same_v<decltype(&T::onEnable), void (Component::*)()> ||
                  !std::is_same_v<decltype(&T::onDisable), void (Component::*)()>)
        flags |= kHookEnable;
    return flags;
}

}  // namespace bl
