/*
 * Works out world poses directly from the scene's JSON and tests ground-plane overlaps with Box2D
 * shapes alone, without a physics world. place flattens the object tree into a list of paths and
 * poses, byPath resolves the references held by the level controller against it, and Footprint
 * turns a collider into a shape at a pose. The list points into the parsed JSON and the start
 * records point into the list, so neither may change while the checks run.
 */
#include "physics/StartPointCheck.h"
#include "engine/PortableMath.h"

#include <box2d/box2d.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Math.h"
#include "packages/physics/Collider.h"

namespace bl {

namespace {

using Json = nlohmann::json;

// Returns a reference, so a missing key needs an empty array that outlives the call. The contains
// test comes first because indexing a const JSON object with an absent key is undefined.
const Json& listOf(const Json& object, const char* key) {
    static const Json none = Json::array();
    return object.is_object() && object.contains(key) ? object[key] : none;
}

Vec3 vec(const Json& object, const char* key, Vec3 fallback) {
    const Json& v = listOf(object, key);
    // A missing key arrives as an empty array and takes the fallback here too.
    if (v.size() != 3) return fallback;
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

const Json* component(const Json& object, const char* cls) {
    for (const Json& c : listOf(object, "components"))
        if (c.value("class", "") == cls) return &c;
    return nullptr;
}

// An object of the file with its world pose (the file stores poses relative to the parent).
struct Placed {
    std::string path;
    const Json* object = nullptr;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
};

// Goes depth first, each object before its children. A child 5 along +z under a parent at x = 10
// that is turned a quarter towards +x ends at x = 15. Only position and rotation are carried down.
void place(const Json& objects, const Placed& parent, std::vector<Placed>& out) {
    for (const Json& o : objects) {
        Placed p;
        p.path = parent.path + "/" + o.value("name", "");
        p.object = &o;
        p.position = parent.position + parent.rotation * vec(o, "position", Vec3(0));
        p.rotation = parent.rotation * quatFromEuler(vec(o, "euler", Vec3(0)));
        out.push_back(p);
        // The local p is passed, not out.back(): the recursion appends to out, and a reallocation
        // would leave that reference dangling.
        place(listOf(o, "children"), p, out);
    }
}

// When several objects share a path, the first in depth-first order is taken.
const Placed* byPath(const std::vector<Placed>& all, const Json& path) {
    if (!path.is_string()) return nullptr;
    for (const Placed& p : all)
        if (p.path == path.get<std::string>()) return &p;
    return nullptr;
}

// A collider's shape on the ground plane at a pose, as the physics makes it.
struct Footprint {
    b2PolygonShape box;
    b2CircleShape circle;
    bool round = false;
    b2Transform at;

    // Uses the same angle, half extents and lower limits as PhysicsWorld::makeFixture; the two
    // must stay in step, or this check would judge shapes the game does not use. Both shapes sit
    // at their local origin, and the pose is kept in at.
    Footprint(const Json& collider, const Vec3& position, const Quat& rotation) {
        const Vec3 forward = rotation * Vec3(0, 0, 1);
        at.Set(b2Vec2(position.x, position.z), -portable::atan2(forward.x, forward.z));
        round = collider.value("shape", "Box") == "Circle";
        const Vec3 size = vec(collider, "size", Vec3(1));
        box.SetAsBox(std::max(0.01f, size.x * 0.5f), std::max(0.01f, size.z * 0.5f));
        circle.m_radius = std::max(0.01f, collider.value("radius", 0.5f));
    }
    const b2Shape& shape() const {
        return round ? static_cast<const b2Shape&>(circle) : static_cast<const b2Shape&>(box);
    }
};

bool touch(const Footprint& a, const Footprint& b) {
    // Box2D counts the thin skin it puts around polygons, so boxes that all but meet are reported
    // as touching.
    return b2TestOverlap(&a.shape(), 0, &b.shape(), 0, a.at, b.at);
}

}  // namespace

std::string checkStartPoints(const std::filesystem::path& dataDir) {
    const std::string label = "scenes/Gameplay.json";
    std::ifstream in(dataDir / label);
    if (!in) return {};
    // Parsing is told not to throw. Bad text gives a discarded value, which listOf treats as
    // having no objects, so the result is empty.
    const Json scene = Json::parse(in, nullptr, false);
    std::vector<Placed> all;
    place(listOf(scene, "objects"), Placed{}, all);
    const Json* game = nullptr;
    for (const Placed& p : all)
        if ((game = component(*p.object, "GAMEPLAYPOLICE"))) break;
    if (!game) return {};

    // (start point, vehicle, level root) for every placement the level set-up can make.
    struct Start {
        const Placed *point, *vehicle, *level;
    };
    std::vector<Start> starts;
    const Json& levels = listOf(*game, "LEVEL");
    const Json& points = listOf(*game, "POS");
    // Levels and points are paired by index, and the surplus of the longer list is ignored: three
    // levels, two points and two vehicles make four starts.
    for (std::size_t n = 0; n < levels.size() && n < points.size(); ++n)
        for (const Json& v : listOf(*game, "PLAYER"))
            starts.push_back({byPath(all, points[n]), byPath(all, v), byPath(all, levels[n])});
    // The emptiness tests guard the [0] lookups below.
    if (!levels.empty() && !listOf(*game, "Dummypos").empty() &&
        !listOf(*game, "DUMMYPLAYER").empty())
        starts.push_back({byPath(all, listOf(*game, "Dummypos")[0]),
                          byPath(all, listOf(*game, "DUMMYPLAYER")[0]), byPath(all, levels[0])});

    for (const Start& s : starts) {
        // A reference that names no object in the scene drops that placement only.
        if (!s.point || !s.vehicle || !s.level) continue;
        const Json* own = component(*s.vehicle->object, "Collider");
        if (!own) continue;
        // The vehicle's collider is set at the start point's pose, not where the vehicle stands in
        // the scene.
        const Footprint car(*own, s.point->position, s.point->rotation);
        for (const Placed& p : all) {
            // The added slash keeps a level "/L1" from claiming objects under "/L10". The vehicle
            // is left out because it would be compared with itself.
            if (p.path.rfind(s.level->path + "/", 0) != 0 || p.path == s.vehicle->path) continue;
            const Json* other = component(*p.object, "Collider");
            // A collider without an "enabled" key counts as switched on.
            if (!other || (other->contains("enabled") && !other->value("enabled", true))) continue;
            if (!touch(car, Footprint(*other, p.position, p.rotation))) continue;
            const bool trigger = other->value("isTrigger", false);
            return label + ": " + p.path + ": " + (trigger ? "trigger" : "collider") + " touches " +
                   s.vehicle->path + " put on the start point " + s.point->path +
                   (trigger ? " (it would fire at scene start)"
                            : " (they would touch at scene start)");
        }
    }
    return {};
}

}  // namespace bl
