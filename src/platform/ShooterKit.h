#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace bl {

class AudioSource;
class Image;
struct ShooterPlayerKit;
struct ShooterEnemyKit;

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
    // A hit that kills whatever the health: the kit's death handling, then every hook, at once.
    void takeLethalHit();
    bool dead() const { return dead_; }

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
    bool dead_ = false;
};

// A fighter of an enemy group (tagged "Enemy" in the scene data): idle until it sees the player
// within range, then it turns, walks to a firing spot and fires bursts whose spread tightens the
// longer it fights. It deactivates its object when it dies, which takes it out of the active
// "Enemy" objects; the body stays where it fell.
class ShooterEnemy : public Component {
public:
    ShooterEnemy();
    ~ShooterEnemy() override;

    void start() override;
    void update() override;

    void takeHit(int32_t damage);
    void takeLethalHit();
    bool dead() const { return health <= 0; }

    int32_t health = 100;
    float sightRange = 60.0f;      // metres
    float sightInterval = 0.3f;    // seconds between two looks for the player
    float reactionTime = 0.6f;     // seconds from noticing to the first shot
    float turnSpeed = 200.0f;      // degrees per second
    float moveSpeed = 2.5f;        // metres per second
    float firingDistance = 22.0f;  // how close it walks before it stands and fires
    int32_t burstShots = 4;
    float burstShotInterval = 0.2f;
    float burstPause = 1.4f;
    int32_t damage = 12;
    float spreadStart = 7.0f;  // degrees either side, at the first shot
    float spreadMin = 1.5f;    // degrees, after spreadTighten seconds of fighting
    float spreadTighten = 8.0f;
    Ref<AudioSource> shotSound;  // played at each shot (the group's, often)

    ShooterEnemyKit& kit() { return *kit_; }
    const ShooterEnemyKit& kit() const { return *kit_; }

private:
    void look();
    void engage();
    void chooseSpot();
    void fight(float dt);
    void shoot();
    void die();
    std::unique_ptr<ShooterEnemyKit> kit_;
};

}  // namespace bl
