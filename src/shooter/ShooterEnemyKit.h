#pragma once

#include "engine/Random.h"
#include "engine/Ref.h"
#include "packages/shooter/ShooterPlayer.h"
#include "shooter/Fighters.h"
#include "shooter/OnFootMover.h"
#include "shooter/ShotEffects.h"

namespace bl {

class ShooterPlayer;

// The running state of an enemy: whom it fights, where it goes, its burst.
struct ShooterEnemyKit {
    enum class State { Idle, Fighting, Dead };

    State state = State::Idle;
    OnFootMover mover;
    Random64 random{1};
    Ref<ShooterPlayer> target;
    bool seesTarget = false;
    float sightTimer = 0;  // seconds to the next look
    double engagedAt = 0;  // game time it noticed the player
    Vec3 firingSpot{0, 0, 0};
    float sideStep = 0;     // metres to one side of the line to the officer
    int32_t shotsLeft = 0;  // of the running burst
    float shotTimer = 0;    // to the next shot of the burst or the next burst
    float flashTimer = 0;   // seconds the muzzle flash still shows
    int32_t shotsFired = 0;
    int32_t looks = 0;    // rays cast to look for the player
    double diedAt = -1;   // game time of the fall
    double hitAt = -1e9;  // game time of the latest hit it lived through
    Footsteps steps;
    Vec3 lastPlace{0, 0, 0};

    // 0 standing, 1 lying: how far the fall has gone at game time `now`.
    float fallen(double now) const { return fallProgress(diedAt, now, kFallSeconds); }
    // 1 at the moment a shot strikes it, back to 0 as it recovers: how far it reels.
    float flinch(double now) const {
        const double t = (now - hitAt) / kFlinchSeconds;
        return t < 0 || t >= 1 ? 0.0f : static_cast<float>(1.0 - t);
    }

    static constexpr float kFlashSeconds = 0.06f;
    static constexpr float kFallSeconds = 0.6f;
    static constexpr float kFlinchSeconds = 0.3f;
};

}  // namespace bl
