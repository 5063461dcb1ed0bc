// What a fight leaves for the eye and the ear, on small fixtures built in code: the flash of
// each shot, the puff where it strikes a wall, the flinch of a gunman who is hit, the body of one
// who falls, and the footsteps of the officer walking.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "fx/FallenBodies.h"
#include "fx/ParticleField.h"
#include "fx/SoundCues.h"
#include "look/MeshRenderer.h"
#include "packages/physics/Collider.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "shooter/OnFootControls.h"
#include "shooter/ShooterEnemyKit.h"
#include "shooter/ShooterPlayerKit.h"

namespace bl {
namespace {

constexpr double kFrame = 1.0 / 60;

class ShotEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scriptedOnFoot() = ScriptedOnFoot{};
        ShooterPlayer::addDeathHook("test", [](ShooterPlayer&) {});
    }
    void TearDown() override { scriptedOnFoot() = ScriptedOnFoot{}; }

    SceneObject& make(const std::string& name, Vec3 at, Vec3 size) {
        SceneObject& o = world.createObject(name);
        o.setPosition(at);
        o.addComponent<Collider>()->size = size;
        return o;
    }
    // The officer at the origin facing +z, firing one shot.
    ShooterPlayer& fireOnce() {
        SceneObject& o = make("Officer", Vec3(0), Vec3(0.6f, 1.8f, 0.6f));
        auto* player = o.addComponent<ShooterPlayer>();
        world.activate(o);
        world.step(kFrame);
        player->kit().mover.yaw = 0;
        player->kit().mover.pitch = 0;
        scriptedOnFoot().fire = true;
        world.step(kFrame);
        scriptedOnFoot().fire = false;
        world.step(kFrame);
        return *player;
    }
    int count(ParticleKind kind) const {
        const auto& all = ParticleField::of(const_cast<World&>(world)).particles();
        return static_cast<int>(std::count_if(all.begin(), all.end(),
                                              [&](const Particle& p) { return p.kind == kind; }));
    }

    World world;
};

TEST_F(ShotEffectsTest, AShotFlashesAtTheMuzzleAndPuffsOnTheWallItStrikes) {
    world.activate(make("Wall", Vec3(0, 0, 8), Vec3(6, 3, 0.5f)));
    fireOnce();
    EXPECT_EQ(count(ParticleKind::MuzzleFlash), 1);
    EXPECT_GE(count(ParticleKind::Puff), 3);
    EXPECT_GE(count(ParticleKind::Dust), 3);
    EXPECT_EQ(SoundCues::of(world).count(SoundCue::BulletHit), 1u);
    // The puff sits where the wall was struck, not at the gun.
    const auto& all = ParticleField::of(world).particles();
    const bool atWall = std::any_of(all.begin(), all.end(), [](const Particle& p) {
        return p.kind == ParticleKind::Dust && p.position.z > 7.0f;
    });
    EXPECT_TRUE(atWall);
}

TEST_F(ShotEffectsTest, AGunmanWhoIsHitFlinchesAndOneWhoFallsLeavesHisBody) {
    SceneObject& g = make("Gunman", Vec3(0, 0, 10), Vec3(0.6f, 1.8f, 0.6f));
    g.setTag("Enemy");
    auto* drawn = g.addComponent<MeshRenderer>();
    drawn->model = "enemy";
    drawn->size = Vec3(1.1f);
    auto* gunman = g.addComponent<ShooterEnemy>();
    gunman->sightRange = 0;  // it never shoots back
    world.activate(g);
    fireOnce();
    ASSERT_EQ(gunman->health, 66);
    const double now = world.clock().gameTime;
    EXPECT_GT(gunman->kit().flinch(now), 0.5f);
    EXPECT_EQ(gunman->kit().flinch(now + 1.0), 0.0f);
    EXPECT_EQ(SoundCues::of(world).count(SoundCue::BulletHit), 0u);  // a hit on him, no puff
    EXPECT_EQ(FallenBodies::of(world).bodies().size(), 0u);
    gunman->takeLethalHit();
    EXPECT_FALSE(g.activeSelf());  // out of the fight at once, as the rules want
    ASSERT_EQ(FallenBodies::of(world).bodies().size(), 1u);
    const FallenBody& body = FallenBodies::of(world).bodies()[0];
    EXPECT_EQ(body.position, g.position());
    // What the renderer needs to draw him falling and lying: who, facing where, drawn as what.
    EXPECT_EQ(body.who, g.id());
    EXPECT_NEAR(body.yaw, eulerFromQuat(g.rotation()).y, 1e-3f);
    EXPECT_EQ(body.model, "enemy");
    EXPECT_EQ(body.scale, Vec3(1.1f));
    EXPECT_TRUE(FallenBodies::lying(body, world, world.clock().gameTime));
    EXPECT_EQ(FallenBodies::fallen(body, body.fellAt), 0.0f);
    EXPECT_EQ(FallenBodies::fallen(body, body.fellAt + 1.0), 1.0f);
}

TEST_F(ShotEffectsTest, TheOfficerWalkingAsksForAFootstepEveryStride) {
    SceneObject& o = make("Officer", Vec3(0), Vec3(0.6f, 1.8f, 0.6f));
    o.addComponent<ShooterPlayer>();
    world.activate(o);
    world.step(kFrame);
    scriptedOnFoot().moveHeld = true;
    scriptedOnFoot().moveZ = 1;
    for (int i = 0; i < 120; ++i) world.step(kFrame);  // 2 s at walking pace: 6 m
    const float walked = groundDistance(o.position(), Vec3(0));
    ASSERT_GT(walked, 4.0f);
    const auto steps = SoundCues::of(world).count(SoundCue::Footstep);
    EXPECT_NEAR(static_cast<float>(steps), walked / 1.4f, 1.0f);
}

}  // namespace
}  // namespace bl
