#include "engine/World.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "ui/AdOverlay.h"

namespace bl {

namespace {
World* g_current = nullptr;

constexpr double kPhysicsStep = 0.02;
constexpr int kMaxPhysicsSteps = 8;

uint32_t nextGeneration(uint32_t g) {
    return g + 1 == 0 ? 1 : g + 1;
}

}  // namespace

SceneObject* resolveObject(ObjectId id) {
    return g_current ? g_current->resolve(id) : nullptr;
}

World::World() {
    slots_.emplace_back();  // slot 0: the null id
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    // Everything goes, survivors too: the run is over.
    std::vector<SceneObject*> all = roots_;
    destroyNow(all);
    if (g_current == this) g_current = previous_;
}

World& World::current() {
    return *g_current;
}
bool World::hasCurrent() {
    return g_current != nullptr;
}

// ---- objects ----

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    auto* object =
        new SceneObject(*this, ObjectId{index, slots_[index].generation}, std::move(name));
    slots_[index].object = object;
    object->sequence_ = nextSequence_++;
    object->parent_ = parent;
    if (parent)
        parent->children_.push_back(object);
    else
        roots_.push_back(object);
    setActiveInHierarchy(*object, object->activeSelf_ && (!parent || parent->activeInHierarchy_));
    return *object;
}

void World::activate(SceneObject& root) {
    // Awake in pre-order, parents before children, as the designer laid the tree out.
    root.dormant_ = false;
    if (root.activeInHierarchy_) awakeObject(root);
    for (std::size_t i = 0; i < root.children_.size(); ++i) activate(*root.children_[i]);
}

void World::destroy(SceneObject& object) {
    if (object.destroying_) return;
    object.destroying_ = true;
    destroyQueue_.push_back(&object);
}

SceneObject* World::resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

SceneObject* World::findByPath(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    const std::vector<SceneObject*>* level = &roots_;
    SceneObject* found = nullptr;
    std::size_t pos = 1;
    while (pos <= path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view name = path.substr(pos, end - pos);
        found = nullptr;
        for (SceneObject* o : *level) {
            if (o->name_ == name && !o->destroying_) {
                found = o;
                break;
            }
        }
        if (!found) return nullptr;
        level = &found->children_;
        pos = end + 1;
    }
    return found;
}

void World::onHierarchyChanged(SceneObject& object, bool wasActive) {
    const bool nowActive =
        object.activeSelf_ && (!object.parent_ || object.parent_->activeInHierarchy_);
    if (nowActive == wasActive) return;
    setActiveInHierarchy(object, nowActive);
    if (nowActive && !object.dormant_) awakeObject(object);
    // Children follow their parent; iterate by index, an awake step may add children.
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        if (child.activeSelf_) onHierarchyChanged(child, child.activeInHierarchy_);
    }
}

void World::setActiveInHierarchy(SceneObject& object, bool active) {
    if (object.activeInHierarchy_ == active) return;
    object.activeInHierarchy_ = active;
    for (auto& c : object.components_) c->refreshRunning();
    if (active) {
        tagIndexAdd(object);
    } else {
        tagIndexRemove(object);
        // A routine belongs to its object and ends for good when the object goes inactive.
        object.stopAllRoutines();
    }
}

void World::awakeObject(SceneObject& object) {
    if (object.awoken_) return;
    object.awoken_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.awoken_) continue;
        c.awoken_ = true;
        if (c.hooks_ & kHookUpdate) updaters_.push_back(&c);
        if (c.hooks_ & kHookLateUpdate) lateUpdaters_.push_back(&c);
        if (c.hooks_ & kHookFixedUpdate) fixedUpdaters_.push_back(&c);
        if (c.hooks_ & kHookAppPause) pausers_.push_back(&c);
        pendingStart_.push_back(&c);
        c.awake();
        if (!object.activeInHierarchy_) break;  // the awake step switched its own object off
    }
    // Components awoken later (object switched off and on again) are picked up next time.
    if (!object.activeInHierarchy_) object.awoken_ = false;
}

void World::registerComponent(Component& component) {
    component.sequence_ = nextSequence_++;
    byType_[component.type_].push_back(&component);
    if (component.object_->awoken_ && component.object_->activeInHierarchy_) {
        // Added at run time to a live object: awake at once.
        component.object_->awoken_ = false;
        awakeObject(*component.object_);
    }
}

// ---- finding ----

Component* World::findFirst(std::type_index type) const {
    auto it = byType_.find(type);
    if (it == byType_.end() || it->second.empty()) return nullptr;
    for (Component* c : it->second)
        if (c->object_->survivesSceneChanges() && !c->dying_) return c;
    for (Component* c : it->second)
        if (!c->dying_) return c;
    return nullptr;
}

std::vector<Component*> World::findAll(std::type_index type) const {
    std::vector<Component*> out;
    findAll(type, out);
    return out;
}

void World::findAll(std::type_index type, std::vector<Component*>& out) const {
    out.clear();
    auto it = byType_.find(type);
    if (it == byType_.end()) return;
    for (Component* c : it->second)
        if (c->object_->survivesSceneChanges() && !c->dying_) out.push_back(c);
    for (Component* c : it->second)
        if (!c->object_->survivesSceneChanges() && !c->dying_) out.push_back(c);
}

SceneObject* World::findWithTag(const std::string& tag) const {
    auto it = tagIndex_.find(tag);
    return it == tagIndex_.end() || it->second.empty() ? nullptr : it->second.front();
}

void World::tagIndexAdd(SceneObject& object) {
    if (object.tag_.empty()) return;
    auto& bucket = tagIndex_[object.tag_];
    auto pos =
        std::lower_bound(bucket.begin(), bucket.end(), object.sequence_,
                         [](const SceneObject* o, uint64_t seq) { return o->sequence_ < seq; });
    bucket.insert(pos, &object);
}

void World::tagIndexRemove(SceneObject& object) {
    if (object.tag_.empty()) return;
    auto it = tagIndex_.find(object.tag_);
    if (it == tagIndex_.end()) return;
    auto& bucket = it->second;
    auto pos =
        std::lower_bound(bucket.begin(), bucket.end(), object.sequence_,
                         [](const SceneObject* o, uint64_t seq) { return o->sequence_ < seq; });
    if (pos != bucket.end() && *pos == &object) bucket.erase(pos);
}

// ---- destruction ----

void World::destroyNow(std::vector<SceneObject*>& objects) {
    // Gather whole subtrees, children after parents.
    std::vector<SceneObject*> doomed;
    for (SceneObject* root : objects) {
        if (!root) continue;
        const std::size_t first = doomed.size();
        doomed.push_back(root);
        for (std::size_t i = first; i < doomed.size(); ++i)
            for (SceneObject* c : doomed[i]->children_) doomed.push_back(c);
    }
    if (doomed.empty()) return;
    for (SceneObject* o : doomed) {
        o->destroying_ = true;
        setActiveInHierarchy(*o, false);
    }
    for (SceneObject* o : doomed)
        for (auto& c : o->components_)
            if (c->awoken_ && !c->dying_) {
                c->dying_ = true;
                c->onDestroy();
            } else {
                c->dying_ = true;
            }
    // Lists drop their entries while the components still exist.
    auto dying = [](const Component* c) { return c->dying_; };
    std::erase_if(updaters_, dying);
    std::erase_if(lateUpdaters_, dying);
    std::erase_if(fixedUpdaters_, dying);
    std::erase_if(pausers_, dying);
    std::erase_if(pendingStart_, dying);
    std::erase_if(startBatch_, dying);
    for (auto& entry : byType_) std::erase_if(entry.second, dying);
    // Each list that stays (the roots, the children of a parent that stays) loses its doomed
    // entries in one pass: one erase per object would make unloading a wide scene quadratic.
    // A parent stays unless it is doomed in this batch; one merely queued to go (by a destroy
    // step just run) still lists its children until its own turn.
    std::vector<SceneObject*> sorted = doomed;
    std::sort(sorted.begin(), sorted.end());
    auto isDoomed = [&](SceneObject* o) {
        return std::binary_search(sorted.begin(), sorted.end(), o);
    };
    std::vector<SceneObject*> keptParents;
    bool rootsLeave = false;
    for (SceneObject* o : doomed) {
        if (!o->parent_)
            rootsLeave = true;
        else if (!isDoomed(o->parent_))
            keptParents.push_back(o->parent_);
    }
    if (rootsLeave) std::erase_if(roots_, isDoomed);
    std::sort(keptParents.begin(), keptParents.end());
    keptParents.erase(std::unique(keptParents.begin(), keptParents.end()), keptParents.end());
    for (SceneObject* p : keptParents) std::erase_if(p->children_, isDoomed);
    for (SceneObject* o : doomed) {
        Slot& s = slots_[o->id_.index];
        s.object = nullptr;
        s.generation = nextGeneration(s.generation);
        freeSlots_.push_back(o->id_.index);
    }
    for (SceneObject* o : doomed) delete o;
}

void World::flushDestroyed() {
    while (!destroyQueue_.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(destroyQueue_);
        // An object under a queued parent goes with it (looked up in a sorted copy, so that a
        // wide batch costs no more than sorting it).
        std::vector<SceneObject*> queued = batch;
        std::sort(queued.begin(), queued.end());
        std::erase_if(batch, [&](SceneObject* o) {
            for (SceneObject* p = o->parent_; p; p = p->parent_)
                if (std::binary_search(queued.begin(), queued.end(), p)) return true;
            return false;
        });
        destroyNow(batch);
    }
}

// ---- scenes ----

void World::loadScene(std::string name) {
    pendingScene_ = std::move(name);
    sceneRequested_ = true;
}

bool World::loadSceneNow(const std::string& name) {
    if (!sceneSource_) {
        Log::error("Scene \"" + name + "\" can't be loaded: no scene source");
        return false;
    }
    std::string error;
    std::unique_ptr<PreparedScene> prepared = sceneSource_->prepare(name, error);
    if (!prepared) {
        Log::error(error);
        return false;
    }
    std::vector<SceneObject*> leaving;
    for (SceneObject* root : roots_)
        if (!root->survives_) leaving.push_back(root);
    destroyNow(leaving);
    sceneName_ = name;
    prepared->instantiate(*this);
    if (sceneLoadedHook_) sceneLoadedHook_(name);
    return true;
}

void World::performSceneLoad() {
    if (!sceneRequested_) return;
    sceneRequested_ = false;
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    loadSceneNow(name);
}

// ---- the frame ----

void World::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void World::queueContact(Contact kind, ObjectId self, ObjectId other) {
    contacts_.push_back({kind, self, other});
}

void World::queueAppPause(bool paused) {
    if (appPauseListener_) appPauseListener_(paused);
    post([this, paused] {
        for (auto& hook : appPauseHooks_) hook(paused);
        const std::size_t n = pausers_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = pausers_[i];
            if (!c->dying_ && c->object_->activeInHierarchy_) c->onAppPause(paused);
        }
    });
}

void World::step(double dt) {
    if (frameListener_) frameListener_(dt);
    // 1. The clocks: sampled once, so the whole frame sees one time.
    clock_.frame += 1;
    clock_.realDelta = dt;
    // Held while a full-screen ad covers the game, whatever the time scale: nothing happens
    // to the player behind it (the interstitials also freeze the scale; the app-open ad does not).
    clock_.deltaTime = AdOverlay::gameCovered() ? 0.0 : dt * clock_.timeScale;
    clock_.realTime += dt;
    clock_.gameTime += clock_.deltaTime;

    // 2. What arrived since the last frame: lines and callbacks from other threads, SDK
    // answers, app background / return.
    Log::drainQueued();
    {
        std::lock_guard lock(postMutex_);
        postedBatch_.swap(posted_);
    }
    for (auto& fn : postedBatch_) fn();
    postedBatch_.clear();
    for (std::size_t i = 0; i < frameStartHooks_.size(); ++i) frameStartHooks_[i]();

    // 3. Start steps, before the first update of each component.
    runStarts();
    // 4. Physics and its contact notifications.
    runPhysics();
    // 5. Input, and the UI's taps on buttons.
    input_.sample();
    canvas_.handleInput(input_);
    // 6. Updates.
    runUpdates(kHookUpdate);
    // 7. Routines and delayed calls that are due.
    scheduler_.runDue(clock_.gameTime, clock_.realTime, clock_.frame);
    // 8. Late updates.
    runUpdates(kHookLateUpdate);
    // 9. Drawing.
    if (drawHook_) drawHook_();
    // 10. Deletions and the scene load go last: anything earlier in the frame may still expect
    // the objects to be there.
    flushDestroyed();
    performSceneLoad();
}

void World::runStarts() {
    if (pendingStart_.empty()) return;
    // Swap with a kept batch so that components waiting to be enabled cost no allocation.
    startBatch_.swap(pendingStart_);
    for (std::size_t i = 0; i < startBatch_.size(); ++i) {
        Component* c = startBatch_[i];
        if (c->dying_) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStart_.push_back(c);  // starts once it is enabled and active
            continue;
        }
        c->started_ = true;
        c->refreshRunning();
        c->start();
    }
    startBatch_.clear();
}

void World::runPhysics() {
    physicsAccumulator_ += clock_.deltaTime;
    // Counted and capped in floating point: a huge step of game time must not overflow the
    // conversion to a step count.
    const double due = std::floor(physicsAccumulator_ / kPhysicsStep + 1e-9);
    if (!(due >= 1)) return;  // nothing due yet (or no number at all)
    int steps;
    if (due > kMaxPhysicsSteps) {
        steps = kMaxPhysicsSteps;
        physicsAccumulator_ = 0;  // a long frame drops the rest rather than spiralling
    } else {
        steps = static_cast<int>(due);
        physicsAccumulator_ = std::max(0.0, physicsAccumulator_ - steps * kPhysicsStep);
    }
    for (int s = 0; s < steps; ++s) {
        runFixedUpdates();
        if (physicsHook_) physicsHook_(kPhysicsStep);
        if (contacts_.empty()) continue;
        // Swapped with a kept batch, so that a step with contacts allocates nothing.
        contactBatch_.clear();
        contactBatch_.swap(contacts_);
        for (const QueuedContact& contact : contactBatch_) {
            SceneObject* self = resolve(contact.self);
            const uint32_t hook = contact.kind == Contact::Trigger ? kHookTrigger : kHookCollision;
            for (std::size_t i = 0; self && i < self->components_.size(); ++i) {
                Component& c = *self->components_[i];
                if (!(c.hooks_ & hook) || !c.started_ || c.dying_) continue;
                // Checked at each delivery: an earlier handler of this step may have switched
                // either party off (a story trigger that must not fire twice).
                SceneObject* other = resolve(contact.other);
                if (!self->activeInHierarchy_ || !other || !other->activeInHierarchy_) break;
                if (hook == kHookTrigger)
                    c.onTriggerEnter(*other);
                else
                    c.onCollisionEnter(*other);
            }
        }
    }
}

void World::runUpdates(uint32_t hook) {
    std::vector<Component*>& list = hook == kHookUpdate ? updaters_ : lateUpdaters_;
    // New components join the list during the pass; they have not started, so they wait.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->running_) continue;
        if (hook == kHookUpdate)
            c->update();
        else
            c->lateUpdate();
    }
}

void World::runFixedUpdates() {
    const std::size_t n = fixedUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (!c->dying_ && c->object_->activeInHierarchy_) c->fixedUpdate();
    }
}

// ---- routines and delayed calls ----

RoutineId World::startRoutine(SceneObject& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.activeInHierarchy_ || owner.destroying_) {
        Log::error("A routine can't start on " + owner.path() + ": the object is inactive");
        h.destroy();
        return {};
    }
    const RoutineId id = scheduler_.add(h, owner.id_);
    h.promise().world = this;
    h.promise().id = id;
    scheduler_.setOwnerIndex(id.slot, static_cast<uint32_t>(owner.routines_.size()));
    owner.routines_.push_back(id);
    scheduler_.resume(id);
    return id;
}

void World::stopRoutine(RoutineId id) {
    scheduler_.kill(id);
}

namespace {
const OpInfo* findOperation(const Component& component, std::string_view op) {
    const ClassInfo* info = component.classInfo();
    return info ? info->op(op) : nullptr;
}

std::string describe(const Component& component) {
    const ClassInfo* info = component.classInfo();
    return (info ? info->name : std::string("component")) + " on " + component.object().path();
}
}  // namespace

void World::invoke(Component& component, std::string_view op, double delaySeconds) {
    const OpInfo* info = findOperation(component, op);
    if (!info) {
        Log::error("No operation \"" + std::string(op) + "\" to call later on " +
                   describe(component));
        return;
    }
    scheduler_.addCall(component, component.object().id(), *info,
                       clock_.gameTime + std::max(0.0, delaySeconds), clock_.frame);
}

void World::cancelInvoke(Component& component, std::string_view op) {
    scheduler_.cancelCalls(component, std::string(op));
}

bool World::isInvoking(const Component& component, std::string_view op) const {
    return scheduler_.hasCalls(component, std::string(op));
}

bool World::callOperation(Component& component, std::string_view op, int32_t argument) {
    const OpInfo* info = findOperation(component, op);
    if (!info) {
        Log::error("No operation \"" + std::string(op) + "\" on " + describe(component));
        return false;
    }
    info->call(component, argument);
    return true;
}

}  // namespace bl
