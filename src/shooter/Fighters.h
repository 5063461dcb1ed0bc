#pragma once

#include <cstdint>
#include <string_view>
#include "packages/shooter/ShooterPlayer.h"

namespace bl {

class SceneObject;
class ShooterPlayer;
class World;

// Heights of a person the shots are measured against: the gun is held at kGunHeight, and the
// top kHeadHeight of a body is its head.
inline constexpr float kGunHeight = 1.4f;
inline constexpr float kHeadHeight = 0.3f;

// How tall the person on `object` is: its collider's height, 1.8 m without one.
float bodyHeight(const SceneObject& object);

// The on-foot officer the enemies fight: the first one active and alive, or nullptr.
ShooterPlayer* activeShooterPlayer(World& world);

// How far a fall that began at `diedAt` (game time; negative: alive) has gone at `now`: 0
// standing, 1 lying after `seconds`.
inline float fallProgress(double diedAt, double now, float seconds) {
    if (diedAt < 0) return 0.0f;
    const double f = seconds > 0 ? (now - diedAt) / seconds : 1.0;
    return f >= 1 ? 1.0f : f <= 0 ? 0.0f : static_cast<float>(f);
}

// A stable number from a text (FNV-1a), to seed each fighter's own random stream.
uint64_t stableHash(std::string_view text);

}  // namespace bl
