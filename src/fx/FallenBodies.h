#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace bl {

class World;

// Someone who fell in a fight: who, where, facing which way, when, and the model they were
// drawn with, so that the renderer can draw the fall and the body lying there after the
// fighter itself has left the fight (its object is switched off as it dies). A small fixed
// ring: the oldest give way.
struct FallenBody {
    ObjectId who;  // the fighter's object: a scene loaded again (the level over) takes it away
    Vec3 position{0, 0, 0};
    float yaw = 0;        // degrees, as the fighter faced
    double fellAt = 0;    // game time the fall began
    float height = 1.8f;  // metres, standing
    std::string model;    // the data/models (and data/figures) name it was drawn with
    Vec3 scale{1, 1, 1};  // its renderer's size, which scales the model as a whole
};

class FallenBodies {
public:
    static constexpr std::size_t kCapacity = 16;
    static constexpr float kFallSeconds = 0.6f;  // from standing to lying
    static constexpr double kLying = 120;        // seconds a body lies before it sinks away
    static constexpr double kSinking = 3;        // seconds it takes to sink out of sight
    static constexpr float kSinkDepth = 0.6f;    // metres: below the ground, out of sight

    void add(const FallenBody& body);
    void clear();
    std::span<const FallenBody> bodies() const { return {ring_.data(), used_}; }
    // 0 standing, 1 lying: how far its fall has gone at game time `now`.
    static float fallen(const FallenBody& body, double now);
    // How far below the ground the body has sunk at `now`: 0 while it lies, kSinkDepth once
    // it is gone.
    static float sunk(const FallenBody& body, double now);
    // Whether the body is still to be drawn at `now` in `world`: its fighter's object is
    // still there (the level goes on), has not come back to the fight, and what holds it is
    // shown; and it has not sunk away.
    static bool lying(const FallenBody& body, const World& world, double now);

    static FallenBodies& of(World& world);  // a new world (another run) starts with none

private:
    std::array<FallenBody, kCapacity> ring_{};
    std::size_t used_ = 0;
    std::size_t next_ = 0;
};

}  // namespace bl
