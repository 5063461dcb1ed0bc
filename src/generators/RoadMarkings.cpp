#include "generators/RoadMarkings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/PortableMath.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "generators/RoadMap.h"
#include "look/MeshRenderer.h"

namespace bl {

namespace {

constexpr float kCrossingDepth = 3.0f;  // along the road
constexpr float kStopLine = 0.45f;
constexpr float kStopGap = 0.8f;  // between the crossing and the stop line
constexpr float kLift = 0.015f;   // above the road, below the paint
constexpr float kPaintLift = 0.025f;
const Vec3 kWhite(0.92f, 0.92f, 0.9f);

// The colours of the road surfaces under `root`, in the order RoadMap::under finds them.
std::vector<Vec3> roadColours(const SceneObject& root) {
    std::vector<Vec3> out;
    std::vector<const SceneObject*> open{&root};
    while (!open.empty()) {
        const SceneObject* o = open.back();
        open.pop_back();
        if (auto* mesh = o->getComponent<MeshRenderer>(); mesh && mesh->surface == Surface::Road)
            out.push_back(mesh->colour);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            open.push_back(*it);
    }
    return out;
}

// A road leading out of a junction: which road, the way out, how far it runs that way.
struct Arm {
    int road;
    Vec3 from;
    Vec3 way;  // unit, in the ground plane
    float length;
};

bool onRoad(const RoadMap::Road& r, const Vec3& p, float margin) {
    const float dx = r.b.x - r.a.x, dz = r.b.z - r.a.z;
    const float length = portable::hypot(dx, dz);
    if (length < 1e-3f) return false;
    const float ux = dx / length, uz = dz / length;
    const float along = (p.x - r.a.x) * ux + (p.z - r.a.z) * uz;
    const float across = -(p.x - r.a.x) * uz + (p.z - r.a.z) * ux;
    return along > -margin && along < length + margin && std::fabs(across) < r.halfWidth + margin;
}

// How far out along the arm its whole width first lies clear of the junction's other roads.
float clearOf(const RoadMap& map, const Arm& arm, const std::vector<int>& others) {
    const RoadMap::Road& own = map.roads()[static_cast<std::size_t>(arm.road)];
    const Vec3 side(arm.way.z, 0, -arm.way.x);
    for (float t = 0.0f; t < 40.0f; t += 0.25f) {
        bool clear = true;
        for (float s : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            const Vec3 p = arm.from + arm.way * t + side * (s * own.halfWidth);
            for (int other : others)
                if (other != arm.road &&
                    onRoad(map.roads()[static_cast<std::size_t>(other)], p, 0.3f))
                    clear = false;
        }
        if (clear) return t;
    }
    return 40.0f;
}

void flat(SceneObject& on, Vec3 size, Vec3 offset, Vec3 colour, Surface surface) {
    auto* mesh = on.addComponent<MeshRenderer>();
    mesh->shape = MeshShape::Plane;
    mesh->size = size;
    mesh->offset = offset;
    mesh->colour = colour;
    mesh->surface = surface;
}

}  // namespace

void RoadMarkings::awake() {
    if (marked_ > 0) return;
    SceneObject& root = object();
    const RoadMap map = RoadMap::under(root);
    const std::vector<Vec3> colours = roadColours(root);
    // The arms marked so far: a junction is found from each of its nodes, a few metres apart
    // where a road ends on another's side.
    std::vector<Arm> done;
    int junction = 0;
    for (std::size_t road = 0; road < map.roads().size(); ++road) {
        for (const RoadMap::Stop& stop : map.stopsOn(static_cast<int>(road))) {
            if (!map.isJunction(stop.node)) continue;
            // The roads through the place, each once, and the arms they lead out on.
            std::vector<int> roads;
            std::vector<Arm> arms;
            for (const RoadMap::Place& place : map.placesAt(stop.node)) {
                if (std::find(roads.begin(), roads.end(), place.road) != roads.end()) continue;
                roads.push_back(place.road);
                const float length = map.length(place.road);
                const Vec3 at = map.pointOn(place.road, place.along);
                const RoadMap::Road& r = map.roads()[static_cast<std::size_t>(place.road)];
                const Vec3 way = (r.b - r.a) / std::max(length, 1e-3f);
                if (place.along < length - 1.0f)
                    arms.push_back({place.road, at, way, length - place.along});
                if (place.along > 1.0f) arms.push_back({place.road, at, -way, place.along});
            }
            if (arms.size() < 3) continue;  // a bend, not a junction
            ++junction;
            int armNumber = 0;
            for (const Arm& arm : arms) {
                if (std::any_of(done.begin(), done.end(), [&](const Arm& d) {
                        return d.road == arm.road && glm::dot(d.way, arm.way) > 0.9f &&
                               portable::hypot(d.from.x - arm.from.x, d.from.z - arm.from.z) < 3;
                    }))
                    continue;
                done.push_back(arm);
                const float edge = clearOf(map, arm, roads);
                const float stopAt = edge + gap + (crossings ? kCrossingDepth + kStopGap : 0.0f);
                if (stopAt + kStopLine + 4.0f > arm.length || marked_ >= kMaxArms) continue;
                const float halfWidth = map.roads()[static_cast<std::size_t>(arm.road)].halfWidth;
                const Vec3 colour = static_cast<std::size_t>(arm.road) < colours.size()
                                        ? colours[static_cast<std::size_t>(arm.road)]
                                        : Vec3(0.25f, 0.26f, 0.28f);
                SceneObject& marks = world().createObject(
                    "Junction" + std::to_string(junction) + "Arm" + std::to_string(++armNumber),
                    &root);
                marks.setPosition(Vec3(arm.from.x, root.position().y, arm.from.z));
                const float yaw = std::atan2(arm.way.x, arm.way.z) * 180.0f / 3.14159265f;
                marks.setRotation(quatFromEuler(Vec3(0, yaw, 0)));
                if (edge > 0.0f)
                    flat(marks, Vec3(2 * halfWidth, 0, edge), Vec3(0, kLift, edge / 2), colour,
                         Surface::Asphalt);
                if (crossings)
                    flat(marks, Vec3(2 * halfWidth - 0.6f, 0, kCrossingDepth),
                         Vec3(0, kPaintLift, edge + gap + kCrossingDepth / 2), colour,
                         Surface::Crossing);
                // Across the lane coming in: on its right, the arm's -x side.
                flat(marks, Vec3(halfWidth - 0.4f, 0, kStopLine),
                     Vec3(-halfWidth / 2, kPaintLift, stopAt + kStopLine / 2), kWhite,
                     Surface::Marking);
                world().activate(marks);
                ++marked_;
            }
        }
    }
}

void RoadMarkings::registerClass(Registry& r) {
    r.addClass<RoadMarkings>("RoadMarkings")
        .field("crossings", &RoadMarkings::crossings)
        .field("gap", &RoadMarkings::gap)
        .range(0, 20)
        .generates([](const RoadMarkings&) { return static_cast<double>(kMaxArms); });
}

}  // namespace bl
