/*
 * Turns shots and strides into particles and sounds in a world. The two shot functions keep no
 * state, while Footsteps carries leftover distance from one call to the next.
 */
#include "shooter/ShotEffects.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "fx/ParticleField.h"
#include "fx/SoundCues.h"
#include "packages/vehicle/CarDamage.h"

namespace bl {

void muzzleFlash(World& world, const Vec3& muzzle, const Vec3& forward) {
    ParticleField& fx = ParticleField::of(world);
    fx.emit(ParticleKind::MuzzleFlash, muzzle, Vec3(0), 1, 0.0f);
    fx.emit(ParticleKind::Puff, muzzle + forward * 0.1f, forward * 1.5f, 2, 0.3f);
}

void shotStrikes(World& world, const RayHit& hit, const Vec3& direction) {
    if (!hit.object) return;
    // Off the surface, back towards the shooter.
    const Vec3 back = -direction * 1.2f;
    // A strike lower than 0.8 is drawn at 0.8: a hit at y 0.2 is raised, one at 1.5 stays put.
    const Vec3 at(hit.point.x, std::max(hit.point.y, 0.8f), hit.point.z);
    ParticleField& fx = ParticleField::of(world);
    const bool car = hit.object->getComponent<CarDamage>() != nullptr;
    if (car)
        fx.emit(ParticleKind::Spark, at, back, 6, 0.6f);
    else
        fx.emit(ParticleKind::Dust, at, back * 0.5f, 3, 0.5f);
    fx.emit(ParticleKind::Puff, at, back, 3, 0.6f);
    SoundCues::of(world).play(SoundCue::BulletHit, car ? 0.8f : 0.6f, at);
}

void Footsteps::walk(World& world, const Vec3& at, float moved, float volume) {
    // Written as a negation so that NaN is turned away too and never reaches sinceStep_.
    if (!(moved > 0) || moved > 10.0f) return;  // standing, or put somewhere new
    sinceStep_ += moved;
    if (sinceStep_ < kStride) return;
    // Keeps the remainder: 1.2 plus 0.5 makes 1.7, so one step and 0.3 carried over. A longer move
    // still sounds once.
    sinceStep_ = std::fmod(sinceStep_, kStride);
    SoundCues::of(world).play(SoundCue::Footstep, volume, at);
    ParticleField::of(world).emit(ParticleKind::Dust, Vec3(at.x, 0.05f, at.z), Vec3(0), 1, 0.2f);
}

}  // namespace bl
