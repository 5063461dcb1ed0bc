#pragma once

#include <span>
#include <string_view>

#include "packages/physics/Collider.h"

namespace bl {

class SceneObject;

// How a prop of the city meets a car. A solid one (a wall, a container, a trunk) stops it; a
// knocked one (a lamp post, a small fence) falls over when a car hits it hard enough, slows
// the car a little and stays lying where it fell.
enum class PropResponse { Solid, Knocked };

// The collider of one kind of prop (a data/models/ name): a box (x by z, in the model's axes)
// or a circle, centred on the prop's foot.
struct PropRule {
    std::string_view model;
    PropResponse response;
    ColliderShape shape;
    float sizeX = 0, sizeZ = 0;  // a box's
    float radius = 0;            // a circle's
    float slowdown = 0;          // a knocked kind's: the share of the car's speed it takes
    float height = 1;            // metres: the collider's y, so a camera can look over it
};

// Every kind of prop that stands beside the roads, and how it meets a car.
std::span<const PropRule> propRules();
// The rule of the model `model`, or nullptr when it has none.
const PropRule* propRuleFor(std::string_view model);
// Gives `prop` the collider of its rule (and, for a knocked kind, what knocks it over).
void addPropCollider(SceneObject& prop, const PropRule& rule);

}  // namespace bl
