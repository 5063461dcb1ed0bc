#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace bl {

class AudioSource;
struct ShooterEnemyKit;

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
    // What the fighter is doing, as the renderer poses it: fighting (it has seen the player),
    // shots fired so far, and the game time of the latest hit it lived through.
    bool fighting() const;
    int32_t shotsFired() const;
    double hitAt() const;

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
