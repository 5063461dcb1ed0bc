#include "fx/ParticleField.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>

#include "fx/PerWorld.h"

namespace bl {

namespace {

// How each kind behaves: how long it lives, how fast it scatters, what pulls at it, how it
// grows.
struct KindRules {
    float life;     // seconds, before the random share
    float scatter;  // m/s of random speed at spread 1
    float gravity;  // m/s^2 down (negative: it rises)
    float drag;     // per second
    float size;     // metres at birth
    float growth;   // metres per second
    float upward;   // share of the scatter that goes up rather than sideways
};

constexpr std::array<KindRules, kParticleKinds> kRules{{
    {0.35f, 6.0f, 9.8f, 1.5f, 0.05f, 0.0f, 0.6f},   // spark
    {1.4f, 3.5f, 9.8f, 0.6f, 0.12f, 0.0f, 0.8f},    // debris
    {2.4f, 0.6f, -1.2f, 1.2f, 0.35f, 0.7f, 0.3f},   // smoke
    {1.1f, 1.5f, -0.3f, 2.0f, 0.25f, 0.9f, 0.3f},   // dust
    {0.06f, 0.0f, 0.0f, 0.0f, 0.35f, 2.0f, 0.0f},   // muzzle flash
    {0.45f, 1.2f, -0.4f, 4.0f, 0.12f, 0.8f, 0.5f},  // puff
}};

constexpr float kGround = 0.02f;  // debris and sparks settle on the road
constexpr float kLongestStep = 0.05f;

const KindRules& rules(ParticleKind kind) {
    return kRules[static_cast<std::size_t>(kind)];
}

}  // namespace

float Particle::opacity() const {
    const float f = std::clamp(fraction(), 0.0f, 1.0f);
    switch (kind) {
        case ParticleKind::Spark:
        case ParticleKind::MuzzleFlash:
            return f < 0.6f ? 1.0f : (1.0f - f) / 0.4f;
        case ParticleKind::Debris:
            return f < 0.8f ? 1.0f : (1.0f - f) / 0.2f;
        default:
            return (1.0f - f) * std::min(1.0f, f * 8.0f);  // smoke swells in, then thins out
    }
}

float ParticleField::random() {
    // xorshift32: cheap, and the same on every machine.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleField::emit(ParticleKind kind, const Vec3& position, const Vec3& velocity, int count,
                         float spread) {
    if (count <= 0) return;
    if (!std::isfinite(position.x + position.y + position.z) ||
        !std::isfinite(velocity.x + velocity.y + velocity.z) || !std::isfinite(spread))
        return;
    const KindRules& r = rules(kind);
    const float scatter = r.scatter * std::max(0.0f, spread);
    count = std::min(count, static_cast<int>(kCapacity));
    for (int i = 0; i < count; ++i) {
        std::size_t slot = count_;
        if (count_ < kCapacity) {
            ++count_;
        } else {
            slot = replace_;
            replace_ = (replace_ + 1) % kCapacity;
        }
        Particle& p = live_[slot];
        const float angle = random() * 6.2831853f;
        const float speed = scatter * (0.3f + 0.7f * random());
        const float flat = speed * (1.0f - r.upward);
        p.kind = kind;
        p.position = position;
        p.velocity =
            velocity + Vec3(portable::cos(angle) * flat, speed * r.upward * (0.5f + random()),
                            portable::sin(angle) * flat);
        p.age = 0;
        p.life = r.life * (0.7f + 0.6f * random());
        p.size = r.size * (0.7f + 0.6f * random());
        p.spin = random() * 6.2831853f;
        ++emitted_;
    }
}

void ParticleField::step(float seconds) {
    if (!(seconds > 0)) return;
    // A long frame (fast-forward) outlives every particle.
    if (seconds > 3.0f) {
        clear();
        return;
    }
    while (seconds > 0) {
        const float h = std::min(seconds, kLongestStep);
        seconds -= h;
        for (std::size_t i = 0; i < count_;) {
            Particle& p = live_[i];
            p.age += h;
            if (p.age >= p.life) {
                p = live_[--count_];  // the last one fills the gap
                continue;
            }
            const KindRules& r = rules(p.kind);
            p.velocity.y -= r.gravity * h;
            p.velocity *= 1.0f / (1.0f + r.drag * h);
            p.position += p.velocity * h;
            p.size += r.growth * h;
            p.spin += h * 2.0f;
            if (p.position.y < kGround && r.gravity > 0) {
                // On the road: it skids to rest instead of sinking.
                p.position.y = kGround;
                p.velocity = Vec3(p.velocity.x * 0.5f, -p.velocity.y * 0.25f, p.velocity.z * 0.5f);
            }
            ++i;
        }
    }
    if (replace_ >= count_) replace_ = 0;
}

void ParticleField::clear() {
    count_ = 0;
    replace_ = 0;
}

ParticleField& ParticleField::of(World& world) {
    return perWorld<ParticleField>(world, [](ParticleField& field, World& w) {
        field.step(static_cast<float>(w.clock().deltaTime));
    });
}

}  // namespace bl
