/*
 * Rings a rectangle with four static box walls and, inside them, a line of models that leaves gaps
 * at roads. The work happens once, in awake: walls first, then the road footprints are gathered,
 * then each side is walked and its spots tested against them. Walls and models are children of the
 * edge's object, and built_ counts both. spots gives the upper bound from the same fields without
 * building.
 */
#include "generators/LevelEdge.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "generators/Footprint.h"
#include "generators/PropKinds.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"

namespace bl {

namespace {
constexpr float kPropHalf = 1.0f;  // the patch of ground an edge model's foot takes
}  // namespace

// Turns the point into the object's own axes, so a rotated edge works too. Height is ignored and
// the border counts as inside: with size.x 1000, a local x of 500 still passes.
bool LevelEdge::contains(const Vec3& p) const {
    const SceneObject& o = object();
    const Vec3 local = glm::inverse(o.rotation()) * (p - o.position());
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.z) <= size.z / 2;
}

void LevelEdge::awake() {
    // A non-zero built_ makes a second awake do nothing. The negated comparisons also turn away
    // NaN sizes.
    if (built_ > 0 || !(size.x > 0) || !(size.z > 0)) return;
    World& w = world();
    SceneObject& edge = object();
    const float hx = size.x / 2, hz = size.z / 2, t = kWallThickness;
    // The walls overlap at the corners, so nothing slips out where two meet.
    struct Side {
        Vec3 centre;
        Vec3 extent;
    };
    // Each wall's inner face lies exactly on the border: with size.x 1000 and thickness 8 the
    // centre is at 504, spanning 500 to 508.
    const std::array<Side, 4> walls = {{{{-hx - t / 2, 0, 0}, {t, 1, size.z + 2 * t}},
                                        {{hx + t / 2, 0, 0}, {t, 1, size.z + 2 * t}},
                                        {{0, 0, -hz - t / 2}, {size.x + 2 * t, 1, t}},
                                        {{0, 0, hz + t / 2}, {size.x + 2 * t, 1, t}}}};
    for (const Side& side : walls) {
        SceneObject& wall = w.createObject("Wall" + std::to_string(built_ + 1), &edge);
        wall.setPosition(edge.position() + edge.rotation() * side.centre);
        wall.setRotation(edge.rotation());
        auto* collider = wall.addComponent<Collider>();
        collider->size = side.extent;
        collider->fixedInPlace = true;
        w.activate(wall);
        ++built_;
    }
    if (models.empty() || !(spacing >= kMinSpacing)) return;

    std::vector<Footprint> roads;
    for (Component* c : w.findAll(typeid(MeshRenderer))) {
        auto* mesh = static_cast<MeshRenderer*>(c);
        if (mesh->surface != Surface::Road) continue;
        // Half extents grow by 1, so models also keep a metre off the road's sides.
        roads.push_back(
            footprintOf(mesh->object(), mesh->offset, mesh->size.x / 2 + 1, mesh->size.z / 2 + 1));
    }
    Random32 random = Random32::spread(static_cast<uint32_t>(seed));
    const float ix = hx - inset, iz = hz - inset;
    // Each side from one corner to the next, anticlockwise seen from above; a model's length
    // (its z) runs along the side, so a hedge or a fence closes it.
    const std::array<std::array<float, 4>, 4> lines = {
        {{-ix, -iz, ix, -iz}, {ix, -iz, ix, iz}, {ix, iz, -ix, iz}, {-ix, iz, -ix, -iz}}};
    int index = 0;
    for (const auto& line : lines) {
        const float length = std::hypot(line[2] - line[0], line[3] - line[1]);
        // Rounded down; a side shorter than one spacing gets 0, and the loop that divides by count
        // never runs.
        const int count = static_cast<int>(length / spacing);
        const float yaw = glm::degrees(std::atan2(line[2] - line[0], line[3] - line[1]));
        const Quat facing = edge.rotation() * quatFromEuler(Vec3(0, yaw, 0));
        for (int i = 0; i < count; ++i) {
            // Half steps keep models off the corners, where two sides would both place one. A 994
            // m side at spacing 12 holds 82, about 12.12 m apart, the first 6.06 m in.
            const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            // Drawn before the road test, so a skipped spot still uses its number and later picks
            // stay the same.
            const std::string& name = models[random.next() % models.size()];
            const Vec3 local(line[0] + (line[2] - line[0]) * f, 0,
                             line[1] + (line[3] - line[1]) * f);
            const Footprint foot = footprintOf(edge, local, kPropHalf, kPropHalf);
            if (std::any_of(roads.begin(), roads.end(),
                            [&](const Footprint& r) { return r.overlaps(foot); }))
                continue;
            SceneObject& prop = w.createObject("Edge" + std::to_string(++index), &edge);
            prop.setPosition(edge.position() + edge.rotation() * local);
            prop.setRotation(facing);
            prop.addComponent<MeshRenderer>()->model = name;
            if (const PropRule* rule = propRuleFor(name)) addPropCollider(prop, *rule);
            w.activate(prop);
            ++built_;
        }
    }
}

// Repeats awake's guards. The full side is used, ignoring inset, so the defaults with models give
// 4 + 2 * (83 + 83) = 336, while awake makes at most 332.
double LevelEdge::spots() const {
    if (!(size.x > 0) || !(size.z > 0)) return 0;
    if (models.empty() || !(spacing >= kMinSpacing)) return 4;
    return 4 + 2.0 * (std::floor(size.x / spacing) + std::floor(size.z / spacing));
}

void LevelEdge::registerClass(Registry& r) {
    r.addClass<LevelEdge>("LevelEdge")
        .field("size", &LevelEdge::size)
        .range(0, kMaxSide)
        .field("models", &LevelEdge::models)
        .field("spacing", &LevelEdge::spacing)
        .range(kMinSpacing, 1000)
        .field("inset", &LevelEdge::inset)
        .range(0, 100)
        .field("seed", &LevelEdge::seed)
        .generates([](const LevelEdge& edge) { return edge.spots(); });
}

}  // namespace bl
