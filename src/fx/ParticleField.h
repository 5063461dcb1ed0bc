#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/Math.h"

namespace bl {

class World;

// What a particle is: each kind moves, grows and fades in its own way (sparks fall fast and
// die young, smoke rises and spreads, a muzzle flash is a blink).
enum class ParticleKind : uint8_t { Spark, Debris, Smoke, Dust, MuzzleFlash, Puff };
constexpr std::size_t kParticleKinds = 6;

// One particle as the renderer draws it: where it is, how big, how far through its life.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;   // seconds
    float life = 1;  // seconds it lasts
    float size = 0.1f;
    float spin = 0;  // radians, for debris and smoke to turn as they go
    ParticleKind kind = ParticleKind::Spark;

    // 0 when just made, 1 at the end of its life.
    float fraction() const { return life > 0 ? age / life : 1.0f; }
    // How opaque it is now: fading out over its life (a spark stays bright until late).
    float opacity() const;
};

// The sparks, debris, smoke, dust, muzzle flashes and puffs of a run, simulated in game time
// and read by the renderer. A fixed pool: nothing is allocated once it is made; when it is
// full a new particle takes the place of an old one.
//
//   ParticleField& fx = ParticleField::of(world);  // stepped by the world at each frame
//   fx.emit(ParticleKind::Spark, contact, carVelocity * 0.3f, 12);
//   for (const Particle& p : fx.particles()) draw(p);
class ParticleField {
public:
    static constexpr std::size_t kCapacity = 2048;

    // `count` particles of `kind` at `position`, moving at `velocity` plus a scatter of the
    // kind's own speed times `spread`. Each gets a little of the kind's random size and life.
    void emit(ParticleKind kind, const Vec3& position, const Vec3& velocity, int count,
              float spread = 1.0f);
    // Moves, ages and drops particles over `seconds` of game time.
    void step(float seconds);
    void clear();

    std::span<const Particle> particles() const { return {live_.data(), count_}; }
    std::size_t count() const { return count_; }
    // Particles ever made, for tests and the curious.
    uint64_t emitted() const { return emitted_; }

    // The field of `world`, stepped by its frame time at the start of each of its frames. A new
    // world (another run) starts with an empty field.
    static ParticleField& of(World& world);

private:
    float random();  // 0..1, the same sequence on every run

    std::array<Particle, kCapacity> live_{};
    std::size_t count_ = 0;
    std::size_t replace_ = 0;  // the slot a new particle takes when the pool is full
    uint64_t emitted_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace bl
