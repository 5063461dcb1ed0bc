/*
 * Checks the layout of one level in a loaded world and returns the first fault as text, or an
 * empty string. checkWorldLevel() finds the level's root, gathers its solids and road map, and
 * passes them to four checks in turn: props without a collider rule, roads ending in the open, a
 * start point or story triggers out of reach by road, and cutscene cameras inside solids.
 * Component searches cover the whole world, so each result is filtered down to the level's root.
 * Distances are taken on the ground, in x and z; height matters only for the cameras.
 */
#include "assembly/WorldCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cutscene/Timeline.h"
#include "engine/CharConv.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "gameplay/GAMEPLAYPOLICE.h"
#include "generators/Footprint.h"
#include "generators/LevelEdge.h"
#include "generators/PropKinds.h"
#include "generators/PropRow.h"
#include "generators/RoadMap.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"

namespace bl {

namespace {

const std::string kLabel = "scenes/Gameplay.json";
// How far past a road's end a solid may stand and still close it, beyond its half width.
constexpr float kEndReach = 3.0f;
// How far from a road a start point or a story trigger may be and still be reached by it.
constexpr float kRoadReach = 30.0f;

// The root counts as within itself, since the climb starts at the object.
bool within(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

std::string text(float value) {
    char buffer[32];
    // toChars gives back the end of what it wrote, so the string needs no terminating zero.
    return std::string(buffer, toChars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string place(const Vec3& p) {
    return "(" + text(p.x) + ", " + text(p.z) + ")";
}

struct Solid {
    const SceneObject* object;
    Footprint area;
    float top;  // metres above the ground
};

// The solids of the level: static colliders that are not triggers, with how high they stand
// (a generated building's collider is as high as the building; anything else is taken as a
// wall of 4 m).
std::vector<Solid> solidsOf(World& world, const SceneObject& root) {
    std::vector<Solid> out;
    for (Component* c : world.findAll(typeid(Collider))) {
        const auto* collider = static_cast<const Collider*>(c);
        const SceneObject& o = collider->object();
        // A rigid body on the object itself rules it out, as something that can be moved closes no
        // road. One on a parent isn't looked at.
        if (collider->isTrigger || o.getComponent<RigidBody>() || !within(o, root)) continue;
        // A circle is taken as the square around it, with the radius as half of both sides.
        const bool circle = collider->shape == ColliderShape::Circle;
        const float hx = circle ? collider->radius : collider->size.x / 2;
        const float hz = circle ? collider->radius : collider->size.z / 2;
        // The height is never below 4: a collider 1 m high counts as 4, one of 12 m stays 12.
        out.push_back({&o, footprintOf(o, Vec3(0), hx, hz), std::max(collider->size.y, 4.0f)});
    }
    return out;
}

// Turns the offset from the centre into distances along the footprint's axis and across it, then
// compares them with the half sizes grown by the margin. With the centre at 0, axis (1, 0), half0
// 2 and margin 0.5, a point at x 2.4 is inside and one at 2.5 is not, as the edge itself is
// outside.
bool inside(const Footprint& f, float x, float z, float margin) {
    const float dx = x - f.cx, dz = z - f.cz;
    const float along = dx * f.ax + dz * f.az;
    const float across = -dx * f.az + dz * f.ax;
    return std::fabs(along) < f.half0 + margin && std::fabs(across) < f.half1 + margin;
}

std::string unruledProps(World& world, const SceneObject& root) {
    // Shared by both component kinds below; `what` only names the kind in the message. It stops at
    // the first model without a rule.
    auto check = [&](const SceneObject& o, const std::vector<std::string>& models,
                     const char* what) -> std::string {
        for (const std::string& m : models)
            if (!propRuleFor(m))
                return kLabel + ": " + o.path() + ": " + what + ": the prop \"" + m +
                       "\" has no collider rule (cars would drive through it)";
        return {};
    };
    for (Component* c : world.findAll(typeid(PropRow)))
        if (within(c->object(), root))
            if (auto fault = check(c->object(), static_cast<PropRow*>(c)->models, "PropRow");
                !fault.empty())
                return fault;
    for (Component* c : world.findAll(typeid(LevelEdge)))
        if (within(c->object(), root))
            if (auto fault = check(c->object(), static_cast<LevelEdge*>(c)->models, "LevelEdge");
                !fault.empty())
                return fault;
    return {};
}

// Whether another road than `road` runs within its own half width (and a metre) of `p`.
bool joinsAnother(const RoadMap& roads, int road, const Vec3& p) {
    for (std::size_t i = 0; i < roads.roads().size(); ++i) {
        if (static_cast<int>(i) == road) continue;
        const RoadMap::Road& r = roads.roads()[i];
        const Vec3 d = r.b - r.a;
        const float length2 = d.x * d.x + d.z * d.z;
        // Where `p` falls along the road, held to its two ends. For a road from (0, 0) to (10, 0)
        // and `p` at (14, 3), 140 / 100 gives 1.4, held to 1; the nearest point is (10, 0), 5 m
        // away, which joins if the half width is 4 or more. A road of no length is treated as its
        // start point.
        const float t =
            length2 > 0
                ? std::clamp(((p.x - r.a.x) * d.x + (p.z - r.a.z) * d.z) / length2, 0.0f, 1.0f)
                : 0.0f;
        if (groundDistance(p, r.a + d * t) <= r.halfWidth + 1.0f) return true;
    }
    return false;
}

std::string openRoadEnds(const RoadMap& roads, const std::vector<Solid>& solids,
                         const SceneObject& root) {
    for (std::size_t r = 0; r < roads.roads().size(); ++r) {
        const int road = static_cast<int>(r);
        const auto& stops = roads.stopsOn(road);
        for (const RoadMap::Stop& stop : stops) {
            // A stop within half a metre of either end counts as the end: on a road of 40 m, stops
            // at 0.3 and 39.8 do, one at 20 doesn't.
            const bool end = stop.along < 0.5f || stop.along > roads.length(road) - 0.5f;
            if (!end || roads.isJunction(stop.node)) continue;
            const Vec3 at = roads.pointOn(road, stop.along);
            // Catches roads that meet or overlap here although the stop is not marked as a
            // junction.
            if (joinsAnother(roads, road, at)) continue;
            // A half width of 4 gives a reach of 7, and one solid whose footprint grown by that
            // much covers the end is enough to close it.
            const float reach = roads.roads()[r].halfWidth + kEndReach;
            const bool closed = std::any_of(solids.begin(), solids.end(), [&](const Solid& s) {
                return inside(s.area, at.x, at.z, reach);
            });
            if (!closed)
                return kLabel + ": " + root.path() + ": the road ending at " + place(at) +
                       " ends in the open (no road joins it and nothing closes it: a gate, "
                       "bollards, a turning place)";
        }
    }
    return {};
}

bool isStoryTrigger(const SceneObject& o) {
    const auto* collider = o.getComponent<Collider>();
    return collider && collider->isTrigger &&
           (o.tag() == "cutscenejeep" || o.tag() == "shootingperson");
}

std::string unreachable(World& world, const RoadMap& roads, const SceneObject& root,
                        const SceneObject* start) {
    // Without a start point there is nothing to measure from. Leaving on an empty map also keeps
    // the lookup below from indexing an empty network list.
    if (!start || roads.empty()) return {};
    const std::vector<int> network = roads.networks();
    // Returns the network number of the road nearest to `p` and sets `distance` to how far that
    // road is. Two places can be driven between when their numbers are equal.
    auto networkNear = [&](const Vec3& p, float& distance) {
        float along = 0;
        const int road = roads.nearestRoad(p, along);
        distance = groundDistance(p, roads.pointOn(road, along));
        return network[road];
    };
    float distance = 0;
    const int home = networkNear(start->position(), distance);
    if (distance > kRoadReach)
        return kLabel + ": " + start->path() + ": the start point is " + text(distance) +
               " m from the nearest road (no car can set off from it)";
    for (Component* c : world.findAll(typeid(Collider))) {
        const SceneObject& o = c->object();
        if (!within(o, root) || !isStoryTrigger(o)) continue;
        const int there = networkNear(o.position(), distance);
        // Being close to a road isn't enough: a trigger 5 m from a road still fails if that road
        // belongs to another network than the start's.
        if (distance > kRoadReach || there != home)
            return kLabel + ": " + o.path() +
                   ": the story trigger cannot be reached by road "
                   "from the start point " +
                   start->path();
    }
    return {};
}

std::string camerasInSolids(World& world, const std::vector<Solid>& solids,
                            const SceneObject& root) {
    for (Component* c : world.findAll(typeid(Timeline))) {
        const auto* timeline = static_cast<const Timeline*>(c);
        if (!within(timeline->object(), root)) continue;
        const SceneObject* camera = timeline->camera.target.get();
        if (!camera) continue;
        // Tests where the camera stands now as well as each key of its track.
        std::vector<Vec3> spots = {camera->position()};
        const SceneObject* parent = camera->parent();
        // Local keys are offsets from the camera's parent, turned by its rotation: with an
        // unturned parent at (10, 0, 0), the key (0, 2, 5) is tested at (10, 2, 5). A camera
        // without a parent has its keys read as world positions.
        for (const PoseKey& key : timeline->camera.keys)
            spots.push_back(timeline->camera.space == TrackSpace::Local && parent
                                ? parent->position() + parent->rotation() * key.position
                                : key.position);
        // A camera may pass over a solid: above a 4 m wall, a height of 5 is fine, while 3.9 is a
        // fault if the spot is less than 0.3 m outside the footprint or within it.
        for (const Vec3& p : spots)
            for (const Solid& s : solids)
                if (p.y < s.top && inside(s.area, p.x, p.z, 0.3f))
                    return kLabel + ": " + camera->path() + ": the cutscene camera at " + place(p) +
                           " is inside " + s.object->path();
    }
    return {};
}

}  // namespace

std::string checkWorldLevel(World& world, const GAMEPLAYPOLICE& game, std::size_t level) {
    // A level past the end of the list, or an empty slot in it, has nothing to check and gives an
    // empty string.
    SceneObject* root = level < game.LEVEL.size() ? game.LEVEL[level].get() : nullptr;
    if (!root) return {};
    if (std::string fault = unruledProps(world, *root); !fault.empty()) return fault;
    // Gathered once here, as both the road ends and the cameras are tested against them.
    const std::vector<Solid> solids = solidsOf(world, *root);
    const RoadMap roads = RoadMap::under(*root);
    if (std::string fault = openRoadEnds(roads, solids, *root); !fault.empty()) return fault;
    // POS may be shorter than LEVEL; the start is then null and only the reachability check is
    // passed over.
    SceneObject* start = level < game.POS.size() ? game.POS[level].get() : nullptr;
    if (std::string fault = unreachable(world, roads, *root, start); !fault.empty()) return fault;
    return camerasInSolids(world, solids, *root);
}

}  // namespace bl
