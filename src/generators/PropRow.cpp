#include "generators/PropRow.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "generators/Footprint.h"
#include "generators/PropKinds.h"
#include "look/MeshRenderer.h"

namespace bl {

namespace {

constexpr float kPropHalf = 0.5f;  // the patch of ground a prop's foot takes, tested against roads

}  // namespace

void PropRow::awake() {
    // Kept within the data's ranges whoever set the fields (a script may): never ages of props.
    if (placed_ > 0 || models.empty() || !(spacing >= kMinSpacing) || !(length > 0.0f)) return;
    World& w = world();
    SceneObject& row = object();
    std::vector<Footprint> roads;
    for (Component* c : w.findAll(typeid(MeshRenderer))) {
        auto* mesh = static_cast<MeshRenderer*>(c);
        if (mesh->surface != Surface::Road) continue;
        roads.push_back(footprintOf(mesh->object(), mesh->offset, mesh->size.x / 2 + clearance,
                                    mesh->size.z / 2 + clearance));
    }
    // Only the roads near the row matter: the other districts are left out before the props are
    // tested.
    const Vec3 centre = row.position();
    const float reach = 0.5f * length + std::fabs(across) + jitter;
    std::erase_if(roads, [&](const Footprint& f) {
        return portable::hypot(f.cx - centre.x, f.cz - centre.z) >
               reach + portable::hypot(f.half0, f.half1);
    });

    Random32 random = Random32::spread(static_cast<uint32_t>(seed));
    const int count = static_cast<int>(std::floor(std::min(length, kMaxLength) / spacing)) + 1;
    const float first = -0.5f * static_cast<float>(count - 1) * spacing;
    const Quat facingRoad = quatFromEuler(Vec3(0, 180, 0));
    const std::string* unruled = nullptr;  // a model with no collider rule, told once
    for (int i = 0; i < count; ++i) {
        for (int side = 0; side < (oneSide ? 1 : 2); ++side) {
            // Every spot draws its numbers, placed or not, so that a road added later changes
            // only the spots it covers.
            float along =
                first + static_cast<float>(i) * spacing + jitter * (2 * random.unit() - 1);
            const std::string& name = models[random.next() % models.size()];
            Vec3 local(side == 0 ? -across : across, 0, along);
            Footprint foot = footprintOf(row, local, kPropHalf, kPropHalf);
            if (std::any_of(roads.begin(), roads.end(),
                            [&](const Footprint& f) { return f.overlaps(foot); }))
                continue;
            SceneObject& prop = w.createObject(name + std::to_string(placed_ + 1), &row);
            prop.setPosition(row.position() + row.rotation() * local);
            prop.setRotation(side == 0 ? row.rotation() : row.rotation() * facingRoad);
            prop.addComponent<MeshRenderer>()->model = name;
            if (const PropRule* rule = propRuleFor(name))
                addPropCollider(prop, *rule);
            else if (!unruled)
                unruled = &name;
            w.activate(prop);
            ++placed_;
        }
    }
    if (unruled)
        Log::error("PropRow on " + row.path() + ": no collider rule for the prop \"" + *unruled +
                   "\"; cars drive through it");
}

double PropRow::spots() const {
    if (!(spacing >= kMinSpacing) || !(length > 0.0f)) return 0;
    const double count = std::floor(std::min(length, kMaxLength) / static_cast<double>(spacing));
    return (count + 1) * (oneSide ? 1 : 2);
}

void PropRow::registerClass(Registry& r) {
    r.addClass<PropRow>("PropRow")
        .field("models", &PropRow::models)
        .field("length", &PropRow::length)
        .range(0, kMaxLength)
        .field("spacing", &PropRow::spacing)
        .range(kMinSpacing, 1000)
        .field("across", &PropRow::across)
        .range(-500, 500)
        .field("oneSide", &PropRow::oneSide)
        .field("jitter", &PropRow::jitter)
        .range(0, 500)
        .field("seed", &PropRow::seed)
        .field("clearance", &PropRow::clearance)
        .range(0, 500)
        .generates([](const PropRow& row) { return row.spots(); });
}

}  // namespace bl
