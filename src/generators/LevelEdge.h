#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Registry.h"

namespace bl {

// The edge of a level's playable ground, written as a rectangle (centred on its object, in its
// axes) and what the player sees along it. When first active it puts a solid wall just outside
// each side, so that no car and no one on foot ever leaves the level, and a line of `models`
// (a wall of trees, a fence, stacked containers) along the inside of each side, every
// `spacing` metres, each picked by the seed; none stands on a road.
class LevelEdge : public Component {
public:
    void awake() override;
    static void registerClass(Registry& registry);

    Vec3 size{1000, 0, 1000};         // x and z of the rectangle; y is unused
    std::vector<std::string> models;  // data/models/ names; empty: the walls alone
    float spacing = 12.0f;
    float inset = 3.0f;  // how far inside the edge the line of models stands
    int32_t seed = 1;

    // Whether `p` lies on the playable ground, inside the rectangle.
    bool contains(const Vec3& p) const;
    // How many walls and models it put up (0 until it is first active).
    int32_t built() const { return built_; }

    // How many objects it makes at most: the walls and a model every `spacing` along the sides.
    double spots() const;

    static constexpr float kWallThickness = 8.0f;
    static constexpr float kMinSpacing = 1.0f;
    static constexpr float kMaxSide = 5000.0f;

private:
    int32_t built_ = 0;
};

}  // namespace bl
