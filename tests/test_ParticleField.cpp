/*
 * Exercises the particle pool by emitting a known number of particles, stepping time forward and
 * reading back the count, the positions and the running total. The first tests step a field of
 * their own directly. The last one takes the field that belongs to a World, so that time reaches
 * it only through the world's step and time scale.
 */
#include "fx/ParticleField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/World.h"

namespace bl {
namespace {

TEST(ParticleField, EachKindLivesMovesAndFadesInItsOwnWay) {
    struct Case {
        ParticleKind kind;
        float longest;  // seconds every one of them is gone by
        bool rises;     // ends higher than it began
    };
    for (const Case& c :
         {Case{ParticleKind::Spark, 0.5f, false}, Case{ParticleKind::Debris, 2.0f, false},
          Case{ParticleKind::Smoke, 3.5f, true}, Case{ParticleKind::Dust, 1.6f, true},
          Case{ParticleKind::MuzzleFlash, 0.1f, false}, Case{ParticleKind::Puff, 0.7f, true}}) {
        ParticleField field;
        field.emit(c.kind, Vec3(0, 1, 0), Vec3(0), 20);
        ASSERT_EQ(field.count(), 20u);
        // One short step comes first because the flash is gone by 0.1 s: there must still be
        // particles to average, as the mean divides by the count.
        field.step(0.05f);
        ASSERT_GT(field.count(), 0u) << static_cast<int>(c.kind);
        if (c.kind != ParticleKind::MuzzleFlash) {
            float mean = 0;
            for (const Particle& p : field.particles()) mean += p.position.y;
            mean /= static_cast<float>(field.count());
            if (c.rises)
                EXPECT_GT(mean, 1.0f) << static_cast<int>(c.kind);
            else
                EXPECT_LT(mean, 1.0f + 0.5f) << static_cast<int>(c.kind);
        }
        // Starts at 0.05 for the step already taken; the flash thus gets one more step and is
        // checked at 0.1 s.
        for (float t = 0.05f; t < c.longest; t += 0.05f) field.step(0.05f);
        EXPECT_EQ(field.count(), 0u) << static_cast<int>(c.kind);
    }
}

TEST(ParticleField, SparksAndDebrisSettleOnTheRoadInsteadOfSinking) {
    ParticleField field;
    field.emit(ParticleKind::Debris, Vec3(0, 0.5f, 0), Vec3(0, -5, 0), 30);
    // The given velocity alone covers the 0.5 down to the road in 0.1 s, two of these ten steps,
    // so the rest would carry debris below zero if nothing held it.
    for (int i = 0; i < 10; ++i) field.step(0.05f);
    for (const Particle& p : field.particles()) EXPECT_GE(p.position.y, 0.0f);
}

TEST(ParticleField, AFullPoolTakesNewParticlesInPlaceOfOldOnes) {
    ParticleField field;
    field.emit(ParticleKind::Smoke, Vec3(0), Vec3(0), static_cast<int>(ParticleField::kCapacity));
    field.step(0.5f);
    field.emit(ParticleKind::Spark, Vec3(5, 0, 0), Vec3(0), 100);
    EXPECT_EQ(field.count(), ParticleField::kCapacity);
    const auto sparks =
        std::count_if(field.particles().begin(), field.particles().end(),
                      [](const Particle& p) { return p.kind == ParticleKind::Spark; });
    EXPECT_EQ(sparks, 100);
    // The total also counts the particles that were replaced, while the count stays at capacity.
    EXPECT_EQ(field.emitted(), ParticleField::kCapacity + 100);
}

TEST(ParticleField, NonsenseIsNotEmittedAndALongFrameClearsTheField) {
    ParticleField field;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    field.emit(ParticleKind::Spark, Vec3(nan, 0, 0), Vec3(0), 5);
    field.emit(ParticleKind::Spark, Vec3(0), Vec3(0, nan, 0), 5);
    field.emit(ParticleKind::Spark, Vec3(0), Vec3(0), -3);
    EXPECT_EQ(field.count(), 0u);
    field.emit(ParticleKind::Smoke, Vec3(0), Vec3(0), 5);
    field.step(nan);
    EXPECT_EQ(field.count(), 5u);
    field.step(60.0f);  // fast-forward: every particle has long gone
    EXPECT_EQ(field.count(), 0u);
}

TEST(ParticleField, TheWorldsFieldIsSteppedInGameTimeAndANewWorldStartsEmpty) {
    auto world = std::make_unique<World>();
    ParticleField& field = ParticleField::of(*world);
    field.emit(ParticleKind::Spark, Vec3(0, 1, 0), Vec3(0), 4);
    world->setTimeScale(0);
    // One second of steps, twice the longest life of a spark, so four survivors mean that no game
    // time passed.
    for (int i = 0; i < 60; ++i) world->step(1.0 / 60);
    EXPECT_EQ(field.count(), 4u);  // frozen with the game
    world->setTimeScale(1);
    for (int i = 0; i < 60; ++i) world->step(1.0 / 60);
    EXPECT_EQ(field.count(), 0u);
    field.emit(ParticleKind::Smoke, Vec3(0), Vec3(0), 3);
    world = std::make_unique<World>();
    EXPECT_EQ(ParticleField::of(*world).count(), 0u);
}

}  // namespace
}  // namespace bl
