/*
 * Boots the gameplay scene once per level, plays one step and looks for objects that overlap on
 * the ground plane. Colliders are reduced to flat oriented rectangles, which checkLevel compares:
 * trigger centres against solids, then each vehicle's shape at the start point against generated
 * buildings. A level that passes goes on to checkWorldLevel. The first fault text found travels
 * straight back to the caller and stops the run over the levels.
 */
#include "assembly/BuildingCheck.h"

#include <sstream>
#include <vector>

#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "assembly/WorldCheck.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "gameplay/GAMEPLAYPOLICE.h"
#include "generators/Footprint.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"
#include "prefs/PreferenceStore.h"
#include "startup/PreferenceKeys.h"

namespace bl {

namespace {

const std::string kLabel = "scenes/Gameplay.json";

// The object gives the place and the collider gives the extents, so a car's collider can be tried
// at the start point. A circle counts as its enclosing square: radius 2 gives half extents 2 and
// 2, just as a 4 by 4 box does.
Footprint footprintOf(const SceneObject& at, const Collider& collider) {
    if (collider.shape == ColliderShape::Circle)
        return bl::footprintOf(at, Vec3(0), collider.radius, collider.radius);
    return bl::footprintOf(at, Vec3(0), collider.size.x / 2, collider.size.z / 2);
}

// Turns the offset from the centre into the rectangle's own axes, then compares it with the half
// extents. With centre (10, 0), axis (1, 0) and halves 4 and 2, the point (13, 1) gives 3 and 1
// and is inside; (14, 0) gives 4 and is not, as the edge itself does not count.
bool inside(const Footprint& f, float x, float z) {
    const float dx = x - f.cx, dz = z - f.cz;
    const float along = dx * f.ax + dz * f.az;
    const float across = -dx * f.az + dz * f.ax;
    return std::fabs(along) < f.half0 && std::fabs(across) < f.half1;
}

// Walks up the parents starting from the object itself, so the root counts as within its own
// level.
bool within(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

bool generated(const SceneObject& o) {
    const auto* mesh = o.getComponent<MeshRenderer>();
    return mesh && isBuildingSurface(mesh->surface);
}

struct Solid {
    const Collider* collider;
    Footprint area;
};

// The faults of the level whose root is `level`, with its first frame played.
std::string checkLevel(World& world, const GAMEPLAYPOLICE& game, std::size_t level) {
    SceneObject* root = level < game.LEVEL.size() ? game.LEVEL[level].get() : nullptr;
    if (!root) return {};
    // One list serves two passes: all solids are gathered first, because a trigger may come before
    // the solid that covers it.
    const std::vector<Component*> colliders = world.findAll(typeid(Collider));
    std::vector<Solid> solids;
    for (Component* c : colliders) {
        const auto* collider = static_cast<const Collider*>(c);
        const SceneObject& o = collider->object();
        // An object with a rigid body can move, so its place in this frame proves nothing about
        // the level and it is left out.
        if (collider->isTrigger || o.getComponent<RigidBody>() || !within(o, *root)) continue;
        solids.push_back({collider, footprintOf(o, *collider)});
    }
    for (Component* c : colliders) {
        const auto* trigger = static_cast<const Collider*>(c);
        const SceneObject& o = trigger->object();
        if (!trigger->isTrigger || !within(o, *root)) continue;
        for (const Solid& s : solids)
            if (inside(s.area, o.position().x, o.position().z))
                return kLabel + ": " + o.path() + ": trigger inside " +
                       s.collider->object().path() + " (no car can reach it)";
    }
    // Without a start point the vehicle test is skipped; the triggers have been tested by then.
    SceneObject* start = level < game.POS.size() ? game.POS[level].get() : nullptr;
    if (!start) return {};
    for (const Ref<SceneObject>& ref : game.PLAYER) {
        const SceneObject* car = ref.get();
        const Collider* own = car ? car->getComponent<Collider>() : nullptr;
        if (!own) continue;
        const Footprint placed = footprintOf(*start, *own);
        for (const Solid& s : solids)
            if (generated(s.collider->object()) && s.area.overlaps(placed))
                return kLabel + ": " + s.collider->object().path() + " touches " + car->path() +
                       " put on the start point " + start->path() +
                       " (the car would start inside a building)";
    }
    return {};
}

}  // namespace

std::string checkBuildings(const std::filesystem::path& dataDir) {
    std::ostringstream quiet;
    // The count of levels is known only once the scene is loaded, so the loop has no bound of its
    // own: with three levels, the fourth boot finds level 3 out of range and ends the check.
    for (std::size_t level = 0;; ++level) {
        Transcript transcript(quiet);
        GameApp app({dataDir, {}, 1}, transcript);
        // Written before boot, so that the scene finds the level to play when it starts; this is
        // also why each level gets a fresh app.
        app.store().setInt(PrefKey::currentLevel, static_cast<int>(level));
        if (!app.boot("Gameplay").empty()) return {};
        app.world()->step(0.02);
        const auto* game = app.world()->findFirst<GAMEPLAYPOLICE>();
        if (!game || level >= game->LEVEL.size()) return {};
        if (std::string fault = checkLevel(*app.world(), *game, level); !fault.empty())
            return fault;
        if (std::string fault = checkWorldLevel(*app.world(), *game, level); !fault.empty())
            return fault;
        app.endRun();
    }
}

}  // namespace bl
