#include "generators/PropKinds.h"

#include <algorithm>
#include <array>

#include "engine/SceneObject.h"
#include "generators/KnockableProp.h"

namespace bl {

namespace {

using enum PropResponse;

// Sizes from the models' parts: a trunk, a pole or a post is what a car meets, not the crown.
constexpr std::array kRules = {
    PropRule{"lamp_post", Knocked, ColliderShape::Circle, 0, 0, 0.3f, 0.15f, 6.0f},
    PropRule{"fence", Knocked, ColliderShape::Box, 0.3f, 7.8f, 0, 0.25f, 2.2f},
    PropRule{"bollard", Solid, ColliderShape::Circle, 0, 0, 0.25f, 0, 1.0f},
    PropRule{"tree", Solid, ColliderShape::Circle, 0, 0, 0.3f, 0, 4.0f},
    PropRule{"pine", Solid, ColliderShape::Circle, 0, 0, 0.3f, 0, 5.0f},
    PropRule{"hedge", Solid, ColliderShape::Box, 0.9f, 5.5f, 0, 0, 1.1f},
    PropRule{"tank", Solid, ColliderShape::Circle, 0, 0, 3.0f, 0, 8.0f},
    PropRule{"container", Solid, ColliderShape::Box, 2.44f, 6.06f, 0, 0, 2.6f},
    PropRule{"container_red", Solid, ColliderShape::Box, 2.44f, 6.06f, 0, 0, 2.6f},
    PropRule{"container_stack", Solid, ColliderShape::Box, 2.44f, 6.06f, 0, 0, 5.2f},
    PropRule{"crane", Solid, ColliderShape::Box, 3.0f, 3.0f, 0, 0, 22.0f},
};

}  // namespace

std::span<const PropRule> propRules() {
    return kRules;
}

const PropRule* propRuleFor(std::string_view model) {
    auto it = std::find_if(kRules.begin(), kRules.end(),
                           [&](const PropRule& r) { return r.model == model; });
    return it == kRules.end() ? nullptr : &*it;
}

void addPropCollider(SceneObject& prop, const PropRule& rule) {
    auto* collider = prop.addComponent<Collider>();
    collider->shape = rule.shape;
    collider->size = Vec3(rule.sizeX, rule.height, rule.sizeZ);
    collider->radius = rule.radius;
    // A knocked prop's collider is switched off when it falls; neither kind ever moves.
    collider->fixedInPlace = true;
    if (rule.response == PropResponse::Knocked) {
        collider->isTrigger = true;
        prop.addComponent<KnockableProp>()->slowdown = rule.slowdown;
    }
}

}  // namespace bl
