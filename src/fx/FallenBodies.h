#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "engine/Math.h"

namespace bl {

class World;

// Someone who fell in a fight: where, facing which way, and when, so that the renderer can
// draw the body lying there after the fighter itself has left the fight (its object is
// switched off as it dies). A fixed ring: the oldest give way.
struct FallenBody {
    Vec3 position{0, 0, 0};
    float yaw = 0;        // degrees, as the fighter faced
    double fellAt = 0;    // game time the fall began
    float height = 1.8f;  // metres, standing
};

class FallenBodies {
public:
    static constexpr std::size_t kCapacity = 64;
    static constexpr float kFallSeconds = 0.6f;  // from standing to lying

    void add(const FallenBody& body);
    void clear();
    std::span<const FallenBody> bodies() const { return {ring_.data(), used_}; }
    // 0 standing, 1 lying: how far its fall has gone at game time `now`.
    static float fallen(const FallenBody& body, double now);

    static FallenBodies& of(World& world);  // a new world (another run) starts with none

private:
    std::array<FallenBody, kCapacity> ring_{};
    std::size_t used_ = 0;
    std::size_t next_ = 0;
};

}  // namespace bl
