#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/SceneSource.h"
#include "engine/Scheduler.h"
#include "ui/UiCanvas.h"

namespace bl {

struct OpInfo;

// The running game: every scene object, the frame loop, the clocks, routines and delayed
// calls, scene loads and lookups. One world is current at a time (the game's, or a test's).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static bool hasCurrent();

    // ---- objects ----
    // A new object, active by its own flag, under `parent` or as a root of the active scene.
    // Its components get their awake steps once it is active in the hierarchy and
    // activate() has been called for it (the scene loader calls it after filling fields).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Runs the awake steps of `root`'s subtree where due (objects made with createObject start
    // dormant so that a loader can fill their fields first).
    void activate(SceneObject& root);
    // Destroyed at the end of the frame, with its children.
    void destroy(SceneObject& object);
    SceneObject* resolve(ObjectId id) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // An object by its path of names from a root: "/A/B/C".
    SceneObject* findByPath(std::string_view path) const;

    // ---- finding ----
    // The first component of the class: surviving objects first, then creation order.
    Component* findFirst(std::type_index type) const;
    template <class T>
    T* findFirst() const {
        return static_cast<T*>(findFirst(std::type_index(typeid(T))));
    }
    // Every component of the class, in that order.
    std::vector<Component*> findAll(std::type_index type) const;
    // The same into `out` (cleared first), for a caller that asks every frame and keeps the
    // vector's room.
    void findAll(std::type_index type, std::vector<Component*>& out) const;
    // The first active object with the tag, from an index kept up to date: no scan.
    SceneObject* findWithTag(const std::string& tag) const;

    // ---- scenes ----
    void setSceneSource(SceneSource* source) { sceneSource_ = source; }
    // Asks for the scene `name`; it is loaded at the end of the frame, the last request wins.
    void loadScene(std::string name);
    // Loads at once (the app's first scene). False, with an error line, when it can't.
    bool loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    // Told whenever a scene has finished loading.
    void setSceneLoadedHook(std::function<void(const std::string&)> hook) {
        sceneLoadedHook_ = std::move(hook);
    }

    // ---- time ----
    const Clock& clock() const { return clock_; }
    void setTimeScale(double scale) { clock_.timeScale = scale; }
    Input& input() { return input_; }
    UiCanvas& canvas() { return canvas_; }
    const UiCanvas& canvas() const { return canvas_; }

    // ---- the frame ----
    // One frame of real duration `dt`, in the order the game is written against.
    void step(double dt);
    // Runs `fn` on the main thread at the start of the next frame. Safe from any thread.
    void post(std::function<void()> fn);
    // Hooks of the platform: the physics step (fixed 0.02 s of game time) and drawing.
    void setPhysicsHook(std::function<void(double)> hook) { physicsHook_ = std::move(hook); }
    void setDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }
    // Trigger entry / collision begin for every component on `self`, at the next physics step.
    enum class Contact { Trigger, Collision };
    void queueContact(Contact kind, ObjectId self, ObjectId other);
    // The app goes to the background (true) or comes back (false), at the start of the next
    // frame.
    void queueAppPause(bool paused);
    // Told of every frame as it begins, with its real duration, and of every background /
    // return as it is queued: what a recording of the run needs besides the input queue.
    void setFrameListener(std::function<void(double)> listener) {
        frameListener_ = std::move(listener);
    }
    void setAppPauseListener(std::function<void(bool)> listener) {
        appPauseListener_ = std::move(listener);
    }
    // Stand-ins that follow the app's background / return (called before the components are).
    void addAppPauseHook(std::function<void(bool)> hook) {
        appPauseHooks_.push_back(std::move(hook));
    }
    // Anything the platform wants run at the start of every frame (SDK answer delivery).
    void addFrameStartHook(std::function<void()> hook) {
        frameStartHooks_.push_back(std::move(hook));
    }

    // ---- routines and delayed calls ----
    RoutineId startRoutine(SceneObject& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void invoke(Component& component, std::string_view op, double delaySeconds);
    void cancelInvoke(Component& component, std::string_view op);
    bool isInvoking(const Component& component, std::string_view op) const;
    Scheduler& scheduler() { return scheduler_; }

    // Calls an operation of a component through the registry; an error line when the class has
    // no such operation.
    static bool callOperation(Component& component, std::string_view op, int32_t argument = 0);

private:
    friend class SceneObject;
    friend struct Wait;

    struct Slot {
        SceneObject* object = nullptr;
        uint32_t generation = 1;
    };

    void onHierarchyChanged(SceneObject& object, bool wasActive);
    void setActiveInHierarchy(SceneObject& object, bool active);
    void awakeObject(SceneObject& object);
    void registerComponent(Component& component);
    void tagIndexAdd(SceneObject& object);
    void tagIndexRemove(SceneObject& object);
    void destroyNow(std::vector<SceneObject*>& objects);
    void runStarts();
    void runPhysics();
    void runUpdates(uint32_t hook);
    void runFixedUpdates();
    void performSceneLoad();
    void flushDestroyed();

    World* previous_ = nullptr;  // the world that was current before this one
    Clock clock_;
    Input input_;
    UiCanvas canvas_{*this};
    Scheduler scheduler_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<SceneObject*> roots_;
    uint64_t nextSequence_ = 1;

    // Components with each step, in creation order; entries of destroyed components are
    // cleared to nullptr and compacted between passes.
    std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_, pausers_, pendingStart_,
        startBatch_;
    bool componentListsDirty_ = false;
    std::unordered_map<std::type_index, std::vector<Component*>> byType_;
    // Active objects by tag, ordered by creation so that "first" is stable.
    std::unordered_map<std::string, std::vector<SceneObject*>> tagIndex_;

    std::vector<SceneObject*> destroyQueue_;
    SceneSource* sceneSource_ = nullptr;
    std::string sceneName_;
    std::string pendingScene_;
    bool sceneRequested_ = false;
    std::function<void(const std::string&)> sceneLoadedHook_;

    struct QueuedContact {
        Contact kind;
        ObjectId self, other;
    };
    std::vector<QueuedContact> contacts_, contactBatch_;
    double physicsAccumulator_ = 0;
    std::function<void(double)> physicsHook_;
    std::function<void()> drawHook_;
    std::function<void(double)> frameListener_;
    std::function<void(bool)> appPauseListener_;
    std::vector<std::function<void()>> frameStartHooks_;
    std::vector<std::function<void(bool)>> appPauseHooks_;
    std::vector<bool> queuedPauses_;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_, postedBatch_;
};

}  // namespace bl
