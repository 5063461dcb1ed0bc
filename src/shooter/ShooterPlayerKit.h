#pragma once

#include <cstdint>

#include "shooter/Fighters.h"
#include "shooter/Magazine.h"
#include "shooter/OnFootControls.h"
#include "shooter/OnFootMover.h"
#include "shooter/ShotEffects.h"

namespace bl {

// The running state of an on-foot officer: its aim, its magazine and the timers of what the
// screen shows for a moment (the muzzle flash, the hit marker, the head-shot notice).
struct ShooterPlayerKit {
    ShooterPlayerKit(int32_t magazineSize, float reloadSeconds, float shotInterval)
        : magazine(magazineSize, reloadSeconds, shotInterval) {}

    OnFootMover mover;
    OnFootControls controls;
    Magazine magazine;
    uint64_t lastFrame = 0;  // the frame of the last update: a gap means the rig was away
    float flashTimer = 0;    // seconds the muzzle flash still shows
    float hitMarkerTimer = 0;
    float headshotTimer = 0;
    int32_t shotsFired = 0;
    int32_t hits = 0;
    int32_t headshots = 0;
    double diedAt = -1;  // game time of the fall, -1 while alive
    bool hooksRun = false;
    Footsteps steps;
    Vec3 lastPlace{0, 0, 0};  // where it stood at the last update

    // 0 standing, 1 lying: how far the fall has gone at game time `now`.
    float fallen(double now) const { return fallProgress(diedAt, now, kFallSeconds); }

    static constexpr float kFlashSeconds = 0.06f;
    static constexpr float kHitMarkerSeconds = 0.25f;
    static constexpr float kHeadshotSeconds = 1.2f;
    static constexpr float kFallSeconds = 0.6f;
};

}  // namespace bl
