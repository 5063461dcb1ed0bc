// The on-foot officer: the kit's own behaviour behind the declarations the game sees.
#include <cmath>
#include <limits>
#include <string>

#include "engine/PortableMath.h"
#include "engine/World.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "shooter/Fighters.h"
#include "shooter/Raycast.h"
#include "shooter/ShooterPlayerKit.h"
#include "shooter/ShotEffects.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

// A notice shows while its timer runs. The object stays active, as the on-foot set left it; its
// picture is switched on and off.
void showFor(const Ref<SceneObject>& piece, bool shown) {
    SceneObject* o = piece.get();
    Image* picture = o ? o->getComponent<Image>() : nullptr;
    if (picture && picture->enabled() != shown) picture->setEnabled(shown);
}

}  // namespace

ShooterPlayer::ShooterPlayer()
    : kit_(std::make_unique<ShooterPlayerKit>(magazineSize, reloadSeconds, shotInterval)) {}

ShooterPlayer::~ShooterPlayer() = default;

void ShooterPlayer::update() {
    ShooterPlayerKit& k = *kit_;
    const Clock& clock = world().clock();
    // The first update after the on-foot set was shown: the rig takes its place.
    if (k.lastFrame == 0 || k.lastFrame + 1 != clock.frame) appear();
    k.lastFrame = clock.frame;
    const auto dt = static_cast<float>(clock.deltaTime);
    if (dt <= 0.0f) return;  // paused: no aiming, no shots
    k.flashTimer = std::max(0.0f, k.flashTimer - dt);
    k.hitMarkerTimer = std::max(0.0f, k.hitMarkerTimer - dt);
    k.headshotTimer = std::max(0.0f, k.headshotTimer - dt);
    if (!dead_) {
        const OnFootIntent intent = k.controls.read(world().input());
        k.mover.step(object(), intent, walkSpeed, runSpeed, dt);
        const Vec3 here = object().position();
        k.steps.walk(world(), here, groundDistance(here, k.lastPlace), 0.5f);
        k.lastPlace = here;
        k.magazine.tick(dt);
        if (intent.reload) k.magazine.reload();
        if (intent.fire && k.magazine.trigger()) fire();
    }
    showHud();
}

void ShooterPlayer::appear() {
    ShooterPlayerKit& k = *kit_;
    // Built here rather than in the constructor: the scene data has set the sizes by now.
    if (k.shotsFired == 0 && !k.magazine.reloading())
        k.magazine = Magazine(magazineSize, reloadSeconds, shotInterval);
    k.flashTimer = k.hitMarkerTimer = k.headshotTimer = 0;
    SceneObject& self = object();
    if (SceneObject* car = vehicle.get()) {
        // Out of the driver's door, on the car's left.
        const Vec3 left = car->rotation() * Vec3(-1, 0, 0);
        self.setPosition(car->position() + left * 2.0f);
        self.setRotation(car->rotation());
    }
    k.mover.takeFacing(self);
    k.lastPlace = self.position();
    // Facing the nearest enemy still standing, fighting or not yet shown.
    const ShooterEnemy* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Component* c : world().findAll(typeid(ShooterEnemy))) {
        auto* enemy = static_cast<ShooterEnemy*>(c);
        if (enemy->dead()) continue;
        const Vec3 d = enemy->object().position() - self.position();
        const float distance = d.x * d.x + d.z * d.z;
        if (distance < best) {
            best = distance;
            nearest = enemy;
        }
    }
    if (nearest) k.mover.faceToward(self, nearest->object().position());
}

void ShooterPlayer::fire() {
    ShooterPlayerKit& k = *kit_;
    ++k.shotsFired;
    k.flashTimer = ShooterPlayerKit::kFlashSeconds;
    if (AudioSource* sound = shotSound.get()) sound->play();
    SceneObject& self = object();
    const Vec3 from = self.position() + Vec3(0, kGunHeight, 0);
    const Vec3 forward = k.mover.forward();
    muzzleFlash(world(), from + forward * 0.6f, forward);
    auto hit = castShooterRay(from, forward, range, &self);
    if (!hit) return;
    auto* enemy = hit->object->getComponent<ShooterEnemy>();
    if (!enemy) shotStrikes(world(), *hit, forward);
    if (!enemy || enemy->dead()) return;
    // The ray's height where it meets the enemy decides: over the head, the body or the head.
    const float height = kGunHeight + portable::tan(glm::radians(k.mover.pitch)) * hit->distance;
    const float base = hit->object->position().y;
    const float top = base + bodyHeight(*hit->object);
    if (height < base || height > top) return;
    const bool head = height >= top - kHeadHeight;
    ++k.hits;
    k.hitMarkerTimer = ShooterPlayerKit::kHitMarkerSeconds;
    if (AudioSource* sound = hitSound.get()) sound->play();
    if (head) {
        ++k.headshots;
        k.headshotTimer = ShooterPlayerKit::kHeadshotSeconds;
    }
    enemy->takeHit(head ? headshotDamage : damage);
}

void ShooterPlayer::showHud() {
    const ShooterPlayerKit& k = *kit_;
    if (Image* bar = healthBar.get())
        bar->setFillAmount(maxHealth > 0 ? static_cast<float>(health) / maxHealth : 0.0f);
    if (Image* ammo = ammoCount.get()) {
        const Magazine& m = k.magazine;
        ammo->setFillAmount(m.reloading() ? m.reloadProgress()
                                          : static_cast<float>(m.rounds()) / m.size());
        // The rounds as a number too, and what to do when none are left.
        if (Text* count = ammo->object().getComponent<Text>()) {
            std::string shown = m.reloading() ? std::string("RELOADING")
                                : m.rounds() > 0
                                    ? std::to_string(m.rounds()) + " / " + std::to_string(m.size())
                                    : std::string("EMPTY: RELOAD");
            if (count->text() != shown) count->setText(std::move(shown));
        }
    }
    showFor(hitMarker, k.hitMarkerTimer > 0.0f);
    showFor(headshotNotice, k.headshotTimer > 0.0f);
}

void ShooterPlayer::takeHit(int32_t amount) {
    if (dead_ || amount <= 0) return;
    lastHit_ = HitTaken{world().clock().gameTime, false, Vec3(0)};
    health = amount >= health ? 0 : health - amount;
    if (health == 0) die(false);
}

void ShooterPlayer::takeHit(int32_t amount, const Vec3& from) {
    if (dead_ || amount <= 0) return;
    takeHit(amount);
    lastHit_.fromKnown = true;
    lastHit_.from = from;
}

void ShooterPlayer::takeLethalHit() {
    if (dead_) {
        // Shot down and still falling: the game's steps come now, and only once.
        finishDeath();
        return;
    }
    lastHit_ = HitTaken{world().clock().gameTime, false, Vec3(0)};
    health = 0;
    die(true);
}

void ShooterPlayer::die(bool atOnce) {
    // The kit's own handling: a dead officer takes no more hits, falls, and dies once.
    dead_ = true;
    health = 0;
    kit_->diedAt = world().clock().gameTime;
    showHud();
    if (atOnce)
        finishDeath();
    else
        startRoutine(fallAndPause());
}

Routine ShooterPlayer::fallAndPause() {
    Ref<ShooterPlayer> self(this);
    co_await wait(deathPause);
    if (self) self->finishDeath();
}

void ShooterPlayer::finishDeath() {
    if (kit_->hooksRun) return;
    kit_->hooksRun = true;
    runDeathHooks();
}

int32_t ShooterPlayer::shotsFired() const {
    return kit_->shotsFired;
}

double ShooterPlayer::diedAt() const {
    return kit_->diedAt;
}

int32_t ShooterPlayer::shotsHit() const {
    return kit_->hits;
}

}  // namespace bl
