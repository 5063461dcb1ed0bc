#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Registry.h"

namespace bl {

// A row of props beside a road (lamps, trees, hedges, fences, containers) written as a few
// numbers instead of object by object. Its object stands on the road's centre line, in the
// road's axes; when first active it puts a prop every `spacing` metres along its z axis over
// `length`, `across` metres to the side (both sides unless `oneSide`), each a model of
// `models` picked by the seed and turned so that its +x faces the road. Each prop gets the
// collider of its kind (generators/PropKinds.h): a solid one stops a car, a lamp post or a
// small fence is knocked over. None stands on or within `clearance` of any road, so the rows
// of two crossing streets leave the junction open.
class PropRow : public Component {
public:
    void awake() override;
    static void registerClass(Registry& registry);

    std::vector<std::string> models;  // data/models/ names; empty: nothing is placed
    float length = 100.0f;
    float spacing = 20.0f;
    float across = 9.0f;
    bool oneSide = false;  // only the -x side
    float jitter = 0.0f;   // up to this far along the row, either way, by the seed
    int32_t seed = 1;
    float clearance = 1.5f;

    // How many props the row made (0 until it is first active).
    int32_t placed() const { return placed_; }
    // How many spots the row has: the most props it can make (whatever its models).
    double spots() const;

    // The longest row and the closest spacing (the scene data's ranges).
    static constexpr float kMaxLength = 5000.0f;
    static constexpr float kMinSpacing = 1.0f;

private:
    int32_t placed_ = 0;
};

}  // namespace bl
