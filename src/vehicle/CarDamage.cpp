#include "packages/vehicle/CarDamage.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "fx/ParticleField.h"
#include "fx/SkidMarks.h"
#include "fx/SoundCues.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"

namespace bl {

namespace {
constexpr float kFullDamageSpeed = 40.0f;  // m/s of impacts, added up, that wreck a car
constexpr double kImpactGap = 0.15;        // seconds: one hit's follow-through is not another
constexpr float kScrapeSlide = 1.5f;       // m/s along a surface that scrapes
constexpr float kSmokeFrom = 0.55f;        // damage past which the bonnet smokes
constexpr float kLoudestHit = 22.0f;       // m/s of speed lost that give the loudest crash

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Vec3 flatForward(const SceneObject& object) {
    Vec3 f = object.rotation() * Vec3(0, 0, 1);
    f.y = 0;
    const float len = portable::hypot(f.x, f.z);
    return len > 1e-6f ? f / len : Vec3(0, 0, 1);
}
}  // namespace

float CarDamage::topSpeedFactor() const {
    return 1.0f - 0.15f * clamp01((level - 0.3f) / 0.7f);
}

void CarDamage::awake() {
    // The world's effects are made as the scene is, so that the first crash of a drive costs
    // no allocation.
    World& w = world();
    ParticleField::of(w);
    SkidMarks::of(w);
    SoundCues::of(w);
}

void CarDamage::fixedUpdate() {
    auto* body = object().getComponent<RigidBody>();
    if (!body) return;
    const float h = static_cast<float>(Time::fixedDeltaTime());
    const BodyImpact hit = body->impact;
    scraping = false;
    if (hit.impulse > 0 && std::isfinite(hit.impulse)) {
        const float mass = std::max(body->mass, 1.0f);
        const float speedLoss = hit.impulse / mass;
        const SceneObject* other = world().resolve(hit.other);
        const bool otherDamage = other && other->getComponent<CarDamage>() != nullptr;
        const bool withCar =
            other && (other->tag() == "Player" || other->tag() == "Ai_Car" || otherDamage);
        // Two cars that meet hear one crash: the one made first asks for it.
        speaks_ = !otherDamage || object().id().index < hit.other.index;
        const double now = Time::time();
        if (speedLoss >= kImpactSpeed &&
            (now - lastImpactTime_ > kImpactGap || speedLoss > 2.0f * lastSpeedLoss)) {
            impact(hit.point, hit.normal, speedLoss, hit.impulse, withCar);
            lastImpactTime_ = now;
        } else {
            // Still in touch: how fast the car slides along what it touches.
            const Vec3 v = body->velocity;
            const float across = v.x * hit.normal.x + v.z * hit.normal.z;
            const Vec3 along = v - hit.normal * across;
            const float slide = portable::hypot(along.x, along.z);
            if (slide > kScrapeSlide && !body->isKinematic) scrape(hit.point, hit.normal, slide);
        }
    }
    smoking = level >= kSmokeFrom;
    if (smoking) smoke(h);
}

void CarDamage::impact(const Vec3& point, const Vec3& normal, float speedLoss, float impulse,
                       bool withCar) {
    const float dent =
        (speedLoss - kImpactSpeed * 0.5f) / kFullDamageSpeed / std::max(strength, 0.05f);
    // Which side took it: the push goes away from the contact, so a push backwards is a hit
    // on the front.
    const Vec3 forward = flatForward(object());
    const Vec3 rightward(forward.z, 0, -forward.x);
    const float ahead = -(normal.x * forward.x + normal.z * forward.z);
    const float aside = -(normal.x * rightward.x + normal.z * rightward.z);
    if (std::abs(ahead) >= std::abs(aside))
        (ahead > 0 ? front : rear) = clamp01((ahead > 0 ? front : rear) + dent * 1.6f);
    else
        (aside > 0 ? right : left) = clamp01((aside > 0 ? right : left) + dent * 1.6f);
    level = clamp01(level + dent);
    if (front >= 0.5f || level >= 0.5f) windscreenCracked = true;

    ++impacts;
    lastImpulse = impulse;
    lastSpeedLoss = speedLoss;
    lastImpactPoint = point;
    lastImpactNormal = normal;

    World& w = world();
    const Vec3 at(point.x, 0.6f, point.z);
    ParticleField& fx = ParticleField::of(w);
    const Vec3 carVelocity = [&] {
        const auto* body = object().getComponent<RigidBody>();
        return body ? body->velocity * 0.3f : Vec3(0);
    }();
    fx.emit(ParticleKind::Spark, at, carVelocity + normal * 2.0f,
            std::clamp(static_cast<int>(speedLoss * 2.0f), 6, 48), 1.0f + speedLoss / 15.0f);
    if (speedLoss > 6.0f)
        fx.emit(ParticleKind::Debris, at, carVelocity + normal * 1.5f,
                std::clamp(static_cast<int>(speedLoss * 0.6f), 3, 20), 1.0f);
    fx.emit(ParticleKind::Dust, Vec3(point.x, 0.3f, point.z), Vec3(0), 4, 1.0f);

    lastSoundVolume = std::clamp(0.2f + 0.8f * speedLoss / kLoudestHit, 0.2f, 1.0f);
    if (!speaks_) return;
    SoundCues::of(w).play(withCar ? SoundCue::Ram : SoundCue::Crash, lastSoundVolume, at);
    if (withCar && speedLoss > 8.0f) SoundCues::of(w).play(SoundCue::Crash, lastSoundVolume, at);
}

void CarDamage::scrape(const Vec3& point, const Vec3& normal, float slide) {
    scraping = true;
    World& w = world();
    const Vec3 at(point.x, 0.5f, point.z);
    SoundCues::of(w).hold(SoundLoop::Scrape, std::clamp(slide / 15.0f, 0.25f, 1.0f), at,
                          w.clock().realTime);
    // A steady trickle of sparks, more the faster it goes.
    scrapeSparksDue_ -= static_cast<float>(Time::fixedDeltaTime()) * slide;
    if (scrapeSparksDue_ <= 0) {
        scrapeSparksDue_ += 1.5f;
        ParticleField::of(w).emit(ParticleKind::Spark, at, normal * 1.5f, 3, 0.6f);
    }
}

void CarDamage::smoke(float h) {
    // Thicker the worse it is: from a puff a third of a second to one every tenth.
    smokeDue_ -= h;
    if (smokeDue_ > 0) return;
    smokeDue_ = 0.1f + 0.25f * (1.0f - clamp01((level - kSmokeFrom) / (1.0f - kSmokeFrom)));
    const Vec3 forward = flatForward(object());
    float reach = 1.8f;
    if (const auto* c = object().getComponent<Collider>()) reach = std::max(0.5f, c->size.z * 0.4f);
    const Vec3 bonnet = object().position() + forward * reach + Vec3(0, 1.0f, 0);
    Vec3 drift(0, 0.6f, 0);
    if (const auto* body = object().getComponent<RigidBody>()) drift += body->velocity * 0.5f;
    ParticleField::of(world()).emit(ParticleKind::Smoke, bonnet, drift, 1, 0.6f);
}

void CarDamage::registerClass(Registry& r) {
    r.addClass<CarDamage>("CarDamage")
        .field("strength", &CarDamage::strength)
        .field("level", &CarDamage::level)
        .field("front", &CarDamage::front)
        .field("rear", &CarDamage::rear)
        .field("left", &CarDamage::left)
        .field("right", &CarDamage::right)
        .field("windscreenCracked", &CarDamage::windscreenCracked)
        .field("smoking", &CarDamage::smoking)
        .field("hazardLights", &CarDamage::hazardLights)
        .field("impacts", &CarDamage::impacts)
        .field("lastImpulse", &CarDamage::lastImpulse)
        .field("lastSpeedLoss", &CarDamage::lastSpeedLoss)
        .field("lastSoundVolume", &CarDamage::lastSoundVolume)
        .field("scraping", &CarDamage::scraping);
}

}  // namespace bl
