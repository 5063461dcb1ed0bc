#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace bl {

class BuildingKind;
struct Footprint;

// A block of buildings written as a rectangle and a few numbers instead of object by object.
// When its object is first active it fills the rectangle (centred on the object, in its axes)
// with a grid of lots and puts a building on each: a box of random storeys in a colour of the
// palette, with a static box Collider so that cars cannot drive through it. Lots that touch a
// road (a MeshRenderer with the Road surface), a collider (a car, a person, a trigger, another
// block's building) or an AI driver's route stay empty, so a block laid over a district never
// walls a street off. The same seed and scene always build the same block.
//
// A block with a `style` builds its district's own kinds of building instead: each lot one of
// the BuildingKind components of the style object (houses with pitched roofs and gardens,
// harbour sheds, factory halls with chimneys, towers, rock), picked by their weights, shaped by
// generators/BuildingShapes.h; its own storeys and palette are then unused.
class CityBlock : public Component {
public:
    void awake() override;
    static void registerClass(Registry& registry);

    Vec3 size{60, 0, 60};  // x and z of the rectangle; y is unused
    float lot = 20.0f;     // the side of one lot
    int32_t minStoreys = 2;
    int32_t maxStoreys = 8;
    float storeyHeight = 3.2f;
    std::vector<Vec3> palette;  // empty: a few pale stone colours
    int32_t seed = 1;
    float clearance = 3.0f;  // kept free around roads, colliders and routes
    Ref<SceneObject> style;  // the object whose BuildingKind components it builds; null: boxes

    // How many buildings the block made (0 until it is first active).
    int32_t built() const { return built_; }
    // How many lots its rectangle holds: the most buildings it can make.
    double lots() const;

    // The largest side of a block and the smallest lot (the scene data's ranges).
    static constexpr float kMaxSide = 2000.0f;
    static constexpr float kMinLot = 10.0f;

private:
    void buildStyled(Random32& random, const std::vector<const BuildingKind*>& kinds,
                     uint32_t totalWeight, int row, int column,
                     const std::function<bool(const Footprint&)>& blocked);
    int32_t built_ = 0;
};

}  // namespace bl
