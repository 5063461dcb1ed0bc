// The shooter kit's classes as the scene data names them.
#include "shooter/ShooterClasses.h"
#include "engine/Registry.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "shooter/OnFootControlLook.h"
#include "shooter/OnFootWalker.h"
#include "shooter/ThirdPersonCamera.h"
#include "ui/Widgets.h"

namespace bl {

// The strings are the keys that scene data uses, independent of the C++ identifiers: renaming a
// member can leave its key alone, while changing a key cuts off data written with the old one.
void registerShooterClasses(Registry& registry) {
    // The magazine copies magazineSize, reloadSeconds and shotInterval when the player appears,
    // and only while no shot has been fired and no reload runs, so later changes to them don't
    // reach it. The takeHit member has two overloads, with and without the shooter's position; the
    // parameter type of op decides which one is bound.
    registry.addClass<ShooterPlayer>("ShooterPlayer")
        .field("health", &ShooterPlayer::health)
        .field("maxHealth", &ShooterPlayer::maxHealth)
        .field("FAIL", &ShooterPlayer::FAIL)
        .field("vehicle", &ShooterPlayer::vehicle)
        .field("healthBar", &ShooterPlayer::healthBar)
        .field("ammoCount", &ShooterPlayer::ammoCount)
        .field("headshotNotice", &ShooterPlayer::headshotNotice)
        .field("hitMarker", &ShooterPlayer::hitMarker)
        .field("shotSound", &ShooterPlayer::shotSound)
        .field("hitSound", &ShooterPlayer::hitSound)
        .field("walkSpeed", &ShooterPlayer::walkSpeed)
        .field("runSpeed", &ShooterPlayer::runSpeed)
        .field("magazineSize", &ShooterPlayer::magazineSize)
        .field("reloadSeconds", &ShooterPlayer::reloadSeconds)
        .field("shotInterval", &ShooterPlayer::shotInterval)
        .field("range", &ShooterPlayer::range)
        .field("damage", &ShooterPlayer::damage)
        .field("headshotDamage", &ShooterPlayer::headshotDamage)
        .field("deathPause", &ShooterPlayer::deathPause)
        .op("takeLethalHit", &ShooterPlayer::takeLethalHit)
        .op("takeHit", &ShooterPlayer::takeHit);
    // Burst fields work together: with burstShots at 3, two waits of burstShotInterval separate
    // the shots and burstPause follows the third. Looks come no closer than 0.05 seconds apart
    // however small sightInterval is, and a negative turnSpeed or moveSpeed acts as zero.
    registry.addClass<ShooterEnemy>("ShooterEnemy")
        .field("health", &ShooterEnemy::health)
        .field("sightRange", &ShooterEnemy::sightRange)
        .field("sightInterval", &ShooterEnemy::sightInterval)
        .field("reactionTime", &ShooterEnemy::reactionTime)
        .field("turnSpeed", &ShooterEnemy::turnSpeed)
        .field("moveSpeed", &ShooterEnemy::moveSpeed)
        .field("firingDistance", &ShooterEnemy::firingDistance)
        .field("burstShots", &ShooterEnemy::burstShots)
        .field("burstShotInterval", &ShooterEnemy::burstShotInterval)
        .field("burstPause", &ShooterEnemy::burstPause)
        .field("damage", &ShooterEnemy::damage)
        .field("spreadStart", &ShooterEnemy::spreadStart)
        .field("spreadMin", &ShooterEnemy::spreadMin)
        .field("spreadTighten", &ShooterEnemy::spreadTighten)
        .field("shotSound", &ShooterEnemy::shotSound)
        .op("takeLethalHit", &ShooterEnemy::takeLethalHit)
        .op("takeHit", &ShooterEnemy::takeHit);
    // The remaining classes bind their own members in a static registerClass, so a new walker
    // field is added there and not in this function.
    OnFootWalker::registerClass(registry);
    OnFootControlLook::registerClass(registry);
    ThirdPersonCamera::registerClass(registry);
}

}  // namespace bl
