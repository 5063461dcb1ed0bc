#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace bl {

class AudioSource;
class Image;
struct ShooterPlayerKit;

// The on-foot player of the shooting rig: walks, aims, fires a magazine of hitscan shots and
// dies when its health runs out. Its death handling is the kit's own (a fall and a short pause);
// the game appends steps to it with addDeathHook.
class ShooterPlayer : public Component {
public:
    using DeathHook = std::function<void(ShooterPlayer&)>;

    ShooterPlayer();
    ~ShooterPlayer() override;

    void update() override;

    // Takes `damage` from health; the hit that brings it to 0 kills, with the fall and the pause
    // before the game's steps.
    void takeHit(int32_t damage);
    // The same, shot from `from` (the shooter's place): the HUD shows which side it came from.
    void takeHit(int32_t damage, const Vec3& from);
    // A hit that kills whatever the health: the kit's death handling, then every hook, at once.
    void takeLethalHit();
    bool dead() const { return dead_; }
    // What the officer is doing, as the renderer poses it: shots fired so far, and the game
    // time of the fall (-1 while alive).
    int32_t shotsFired() const;
    double diedAt() const;
    // Shots of this officer that struck an enemy (the completion panel's count).
    int32_t shotsHit() const;

    // The last hit this officer took: its game time (-1 before any) and, when the shot's origin
    // is known, where it came from.
    struct HitTaken {
        double at = -1;
        bool fromKnown = false;
        Vec3 from{0, 0, 0};
    };
    const HitTaken& lastHitTaken() const { return lastHit_; }

    // Steps run after the kit's own death handling, in the order added. A hook of the same
    // name replaces the earlier one, so registering twice never runs a step twice.
    static void addDeathHook(std::string name, DeathHook hook);

    int32_t health = 100;
    int32_t maxHealth = 100;
    // The fail panel that the game's death steps show.
    Ref<SceneObject> FAIL;
    // The police vehicle this officer leaves: the rig appears beside it.
    Ref<SceneObject> vehicle;
    // The HUD pieces of this officer's on-foot set that the kit keeps up to date. The head-shot
    // notice and the hit marker show (their Image enabled) for a moment after such a hit.
    Ref<Image> healthBar;
    Ref<Image> ammoCount;
    Ref<SceneObject> headshotNotice;
    Ref<SceneObject> hitMarker;
    // Played at each shot, and at each hit on an enemy.
    Ref<AudioSource> shotSound;
    Ref<AudioSource> hitSound;

    float walkSpeed = 3.0f;        // metres per second
    float runSpeed = 6.0f;         // with Shift or the joystick at its rim
    int32_t magazineSize = 12;     // rounds
    float reloadSeconds = 1.4f;    // game time
    float shotInterval = 0.14f;    // seconds between shots while the trigger is held
    float range = 80.0f;           // metres a shot reaches
    int32_t damage = 34;           // a body hit
    int32_t headshotDamage = 100;  // a head hit
    float deathPause = 1.5f;       // seconds from the fall to the game's steps

    // The kit's running state (aim, magazine, timers the HUD and the renderer read).
    ShooterPlayerKit& kit() { return *kit_; }
    const ShooterPlayerKit& kit() const { return *kit_; }

private:
    void appear();
    void fire();
    void showHud();
    void die(bool atOnce);
    Routine fallAndPause();
    void finishDeath();
    void runDeathHooks();
    std::unique_ptr<ShooterPlayerKit> kit_;
    HitTaken lastHit_;
    bool dead_ = false;
};

}  // namespace bl
