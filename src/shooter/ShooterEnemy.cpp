// An enemy of the on-foot fights: the kit's own behaviour behind the declarations the game sees.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/PortableMath.h"
#include "engine/RunSeed.h"
#include "engine/World.h"
#include "fx/FallenBodies.h"
#include "look/MeshRenderer.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "shooter/Fighters.h"
#include "shooter/Raycast.h"
#include "shooter/ShooterEnemyKit.h"
#include "shooter/ShotEffects.h"
#include "shooter/Spread.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

// The signed turn in degrees from `from` to `to`, in (-180, 180].
float turnBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float yawToward(const Vec3& from, const Vec3& to) {
    return wrapDegrees(glm::degrees(portable::atan2(to.x - from.x, to.z - from.z)));
}

Vec3 flatDirection(float yawDegrees) {
    const float r = glm::radians(yawDegrees);
    return Vec3(portable::sin(r), 0, portable::cos(r));
}

// A ray of an enemy: its own group's fighters neither hide the officer nor take its bullets, so
// the ray goes on past them (a few at most).
std::optional<RayHit> castPastFighters(const Vec3& from, const Vec3& direction, float range,
                                       const SceneObject* self) {
    Vec3 start = from;
    float left = range;
    const SceneObject* skip = self;
    for (int passed = 0; passed < 4; ++passed) {
        auto hit = castShooterRay(start, direction, left, skip);
        if (!hit || !hit->object->getComponent<ShooterEnemy>()) return hit;
        constexpr float kPast = 0.05f;
        const float travelled =
            glm::length(Vec3(hit->point.x - start.x, 0, hit->point.z - start.z));
        left -= travelled + kPast;
        if (left <= 0.0f) return std::nullopt;
        start = Vec3(hit->point.x, start.y, hit->point.z) + direction * kPast;
        skip = hit->object;
    }
    return std::nullopt;
}

}  // namespace

ShooterEnemy::ShooterEnemy() : kit_(std::make_unique<ShooterEnemyKit>()) {}

ShooterEnemy::~ShooterEnemy() = default;

void ShooterEnemy::start() {
    ShooterEnemyKit& k = *kit_;
    const uint64_t h = stableHash(object().path());
    k.random = runRandom(h);
    k.mover.takeFacing(object());
    // Looks are spread over the interval so a group never casts all its rays in one frame.
    k.sightTimer = sightInterval * static_cast<float>(h % 97) / 97.0f;
}

void ShooterEnemy::update() {
    ShooterEnemyKit& k = *kit_;
    const auto dt = static_cast<float>(world().clock().deltaTime);
    if (dt <= 0.0f || k.state == ShooterEnemyKit::State::Dead) return;
    k.flashTimer = std::max(0.0f, k.flashTimer - dt);
    k.sightTimer -= dt;
    if (k.sightTimer <= 0.0f) {
        k.sightTimer = std::max(0.05f, k.sightTimer + sightInterval);
        look();
        // Lost sight of the officer in a fight: go after it.
        if (k.state == ShooterEnemyKit::State::Fighting && !k.seesTarget) chooseSpot();
    }
    if (k.state == ShooterEnemyKit::State::Idle) {
        if (k.seesTarget) engage();
        return;
    }
    fight(dt);
}

void ShooterEnemy::look() {
    ShooterEnemyKit& k = *kit_;
    ShooterPlayer* player = k.target.get();
    if (!player || player->dead() || !player->isActiveAndEnabled()) {
        player = activeShooterPlayer(world());
        k.target = Ref<ShooterPlayer>(player);
    }
    k.seesTarget = false;
    if (!player) return;
    const Vec3 eyes = object().position() + Vec3(0, kGunHeight, 0);
    Vec3 toPlayer = player->object().position() - object().position();
    toPlayer.y = 0;
    const float distance = glm::length(toPlayer);
    if (distance > sightRange) return;
    if (distance < 1e-3f) {
        k.seesTarget = true;
        return;
    }
    ++k.looks;
    auto hit = castPastFighters(eyes, toPlayer / distance, distance + 1.0f, &object());
    k.seesTarget = hit && hit->object == &player->object();
}

void ShooterEnemy::engage() {
    ShooterEnemyKit& k = *kit_;
    if (k.state != ShooterEnemyKit::State::Idle) return;
    ShooterPlayer* player = k.target.get();
    if (!player) {
        player = activeShooterPlayer(world());
        k.target = Ref<ShooterPlayer>(player);
    }
    if (!player) return;
    k.state = ShooterEnemyKit::State::Fighting;
    k.engagedAt = world().clock().gameTime;
    k.shotsLeft = burstShots;
    k.shotTimer = reactionTime;
    k.sideStep = k.random.signedUnit() * 2.0f;
    chooseSpot();
}

void ShooterEnemy::chooseSpot() {
    ShooterEnemyKit& k = *kit_;
    const ShooterPlayer* player = k.target.get();
    if (!player) return;
    // Within firingDistance of the officer, on the line to it, a step to its own side.
    const Vec3 self = object().position();
    Vec3 away = self - player->object().position();
    away.y = 0;
    const float distance = glm::length(away);
    const Vec3 dir = distance > 1e-3f ? away / distance : Vec3(0, 0, 1);
    const Vec3 side(dir.z, 0, -dir.x);
    const float reach = std::min(distance, firingDistance);
    k.firingSpot = player->object().position() + dir * reach + side * k.sideStep;
    k.firingSpot.y = self.y;
}

void ShooterEnemy::fight(float dt) {
    ShooterEnemyKit& k = *kit_;
    ShooterPlayer* player = k.target.get();
    if (!player || player->dead() || !player->isActiveAndEnabled()) {
        // Nobody left to fight: back to watching.
        k.state = ShooterEnemyKit::State::Idle;
        k.seesTarget = false;
        return;
    }
    SceneObject& self = object();
    // Turn toward the officer, no faster than turnSpeed.
    const float want = yawToward(self.position(), player->object().position());
    const float turn = turnBetween(k.mover.yaw, want);
    // A negative speed in the data turns and walks nowhere rather than backwards.
    const float step = std::max(0.0f, turnSpeed * dt);
    k.mover.yaw = wrapDegrees(k.mover.yaw + std::clamp(turn, -step, step));
    self.setEulerAngles(Vec3(0, k.mover.yaw, 0));
    // Walk to the firing spot.
    Vec3 toSpot = k.firingSpot - self.position();
    toSpot.y = 0;
    const float left = glm::length(toSpot);
    if (left > 0.05f) {
        const float stride = std::min(left, std::max(0.0f, moveSpeed * dt));
        self.setPosition(self.position() + toSpot * (stride / left));
        k.steps.walk(world(), self.position(), stride, 0.35f);
    }
    // Bursts, while it sees the officer and faces it.
    k.shotTimer -= dt;
    if (k.shotTimer > 0.0f) return;
    if (!k.seesTarget || std::fabs(turnBetween(k.mover.yaw, want)) > 15.0f) {
        k.shotTimer = 0.0f;
        return;
    }
    shoot();
    if (--k.shotsLeft > 0) {
        k.shotTimer += burstShotInterval;
    } else {
        k.shotsLeft = burstShots;
        k.shotTimer += burstPause;
    }
}

void ShooterEnemy::shoot() {
    ShooterEnemyKit& k = *kit_;
    ShooterPlayer* player = k.target.get();
    if (!player || dead()) return;
    ++k.shotsFired;
    k.flashTimer = ShooterEnemyKit::kFlashSeconds;
    if (AudioSource* sound = shotSound.get()) sound->play();
    const Spread spread{spreadStart, spreadMin, spreadTighten};
    const auto fighting = static_cast<float>(world().clock().gameTime - k.engagedAt);
    SceneObject& self = object();
    const float aim = yawToward(self.position(), player->object().position()) +
                      k.random.signedUnit() * spread.at(fighting);
    const Vec3 from = self.position() + Vec3(0, kGunHeight, 0);
    const Vec3 direction = flatDirection(aim);
    muzzleFlash(world(), from + direction * 0.6f, direction);
    auto hit = castPastFighters(from, direction, sightRange * 1.5f, &self);
    if (hit && hit->object == &player->object())
        player->takeHit(damage, self.position());
    else if (hit)
        shotStrikes(world(), *hit, direction);
}

void ShooterEnemy::takeHit(int32_t amount) {
    if (health <= 0 || amount <= 0) return;
    health = amount >= health ? 0 : health - amount;
    if (health == 0) {
        die();
        return;
    }
    kit_->hitAt = world().clock().gameTime;
    // Shot from where it could not see: it fights back at once.
    if (kit_->state == ShooterEnemyKit::State::Idle) {
        kit_->seesTarget = true;
        engage();
    }
}

void ShooterEnemy::takeLethalHit() {
    if (kit_->state == ShooterEnemyKit::State::Dead) return;
    health = 0;
    die();
}

void ShooterEnemy::die() {
    ShooterEnemyKit& k = *kit_;
    if (k.state == ShooterEnemyKit::State::Dead) return;
    k.state = ShooterEnemyKit::State::Dead;
    k.shotsLeft = 0;
    k.diedAt = world().clock().gameTime;
    // The body stays where it fell for the renderer, after the fighter has left the fight.
    const SceneObject& self = object();
    FallenBody body;
    body.who = self.id();
    body.position = self.position();
    body.yaw = eulerFromQuat(self.rotation()).y;
    body.fellAt = k.diedAt;
    body.height = bodyHeight(self);
    if (const auto* mesh = self.getComponent<MeshRenderer>()) {
        body.model = mesh->model;
        body.scale = mesh->size;
        body.position += self.rotation() * mesh->offset;  // where its drawing stood
    }
    FallenBodies::of(world()).add(body);
    // Out of the active "Enemy" objects, so the fight's completion check sees it go; the body
    // keeps its place for the fall.
    object().setActive(false);
}

bool ShooterEnemy::fighting() const {
    return kit_->state == ShooterEnemyKit::State::Fighting;
}

int32_t ShooterEnemy::shotsFired() const {
    return kit_->shotsFired;
}

double ShooterEnemy::hitAt() const {
    return kit_->hitAt;
}

}  // namespace bl
