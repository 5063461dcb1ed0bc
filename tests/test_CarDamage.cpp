// Car damage on real physics: a car driven into a wall or into another car is dented on the
// side that took the hit, by how hard it was, and asks for the sounds and sparks of it.
#include "PhysicsFixture.h"
#include "fx/ParticleField.h"
#include "fx/SoundCues.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/CarDamage.h"

namespace bl::test {
namespace {

class CarDamageTest : public PhysicsFixture {
protected:
    // A car rolling at `speed` along +z into a wall 10 m ahead (nobody at the wheel), in a lane
    // of its own at `x`.
    CarDamage& intoWall(float speed, float x) {
        SceneObject& wall = make("Wall", {x, 0, 14});
        box(wall, {8, 3, 2});
        world.activate(wall);
        SceneObject& o = make("Car", {x, 0, 0});
        RigidBody& b = body(o, 1400);
        box(o, {2, 1.5f, 4.6f});
        auto* damage = o.addComponent<CarDamage>();
        world.activate(o);
        b.velocity = Vec3(0, 0, speed);
        return *damage;
    }
};

TEST_F(CarDamageTest, AHarderHitDentsDeeperOnTheSideThatTookIt) {
    struct Case {
        float speed;  // m/s into the wall
        float atLeast, atMost;
        bool cracked;
        bool smoking;
    };
    const Case cases[] = {{2.0f, 0.0f, 0.0f, false, false},
                          {12.0f, 0.1f, 0.35f, false, false},
                          {30.0f, 0.6f, 0.9f, true, true}};
    std::vector<CarDamage*> cars;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        cars.push_back(&intoWall(cases[i].speed, 40.0f * static_cast<float>(i)));
    seconds(1.5);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const CarDamage& d = *cars[i];
        EXPECT_GE(d.level, c.atLeast) << c.speed;
        EXPECT_LE(d.level, c.atMost) << c.speed;
        EXPECT_FLOAT_EQ(d.front, std::min(1.0f, d.level * 1.6f)) << c.speed;
        EXPECT_EQ(d.rear + d.left + d.right, 0.0f) << c.speed;
        EXPECT_EQ(d.windscreenCracked, c.cracked) << c.speed;
        EXPECT_EQ(d.smoking, c.smoking) << c.speed;
        EXPECT_EQ(d.impacts, c.speed > 3 ? 1 : 0) << c.speed;
        if (d.impacts) {
            EXPECT_NEAR(d.lastSpeedLoss, c.speed, 1.0f) << c.speed;
        }
    }
}

TEST_F(CarDamageTest, AnImpactThrowsSparksAndAsksForACrashAsLoudAsTheHit) {
    SoundCues& cues = SoundCues::of(world);
    ParticleField& fx = ParticleField::of(world);
    const uint64_t sparks = fx.emitted();
    CarDamage& soft = intoWall(6.0f, 0);
    CarDamage& hard = intoWall(25.0f, 40);
    seconds(2.5);
    EXPECT_EQ(cues.count(SoundCue::Crash), 2u);
    EXPECT_LT(soft.lastSoundVolume, hard.lastSoundVolume);
    EXPECT_FLOAT_EQ(hard.lastSoundVolume, 1.0f);
    EXPECT_GT(fx.emitted(), sparks + 12);
}

TEST_F(CarDamageTest, HeavyDamageCostsALittleTopSpeedOnly) {
    struct Case {
        float level, factor;
    };
    for (const Case& c :
         {Case{0.0f, 1.0f}, Case{0.3f, 1.0f}, Case{0.65f, 0.925f}, Case{1.0f, 0.85f}}) {
        CarDamage d;
        d.level = c.level;
        EXPECT_NEAR(d.topSpeedFactor(), c.factor, 1e-4f) << c.level;
    }
}

TEST_F(CarDamageTest, TwoCarsThatMeetAreBothDentedAndOneCrashIsHeard) {
    SoundCues& cues = SoundCues::of(world);
    SceneObject& a = make("A", {0, 0, 0});
    RigidBody& ba = body(a, 1400);
    box(a, {2, 1.5f, 4.6f});
    auto* da = a.addComponent<CarDamage>();
    world.activate(a);
    SceneObject& b = make("B", {0, 0, 12});
    body(b, 1400);
    box(b, {2, 1.5f, 4.6f});
    auto* db = b.addComponent<CarDamage>();
    world.activate(b);
    ba.velocity = Vec3(0, 0, 20);
    seconds(1.0);
    EXPECT_GT(da->front, 0.0f);  // A drove into B's tail
    EXPECT_GT(db->rear, 0.0f);
    EXPECT_EQ(cues.count(SoundCue::Ram) + cues.count(SoundCue::Crash), 2u);  // a ram, a crash
}

TEST_F(CarDamageTest, ACarDraggedAlongAWallScrapesAndSparks) {
    SceneObject& wall = make("Wall", {3, 0, 50});
    box(wall, {2, 3, 100});
    world.activate(wall);
    SceneObject& o = make("Car", {0, 0, 0});
    RigidBody& b = body(o, 1400);
    box(o, {2, 1.5f, 4.6f});
    auto* damage = o.addComponent<CarDamage>();
    world.activate(o);
    SoundCues& cues = SoundCues::of(world);
    bool scraped = false;
    float loudest = 0;
    for (int i = 0; i < 90; ++i) {
        // Held against the wall as it goes, as a driver steering into it would.
        b.velocity = Vec3(1.5f, 0, 15);
        world.step(kFrame);
        scraped = scraped || damage->scraping;
        loudest = std::max(loudest, cues.level(SoundLoop::Scrape, world.clock().realTime));
    }
    EXPECT_TRUE(scraped);
    EXPECT_GT(loudest, 0.5f);
    EXPECT_LT(damage->level, 0.05f);  // a scrape is no crash
}

}  // namespace
}  // namespace bl::test
