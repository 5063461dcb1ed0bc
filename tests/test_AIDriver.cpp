// The suspect's driver on real physics: it laps its route at its own speed, and switched off
// it brakes to a stop and stays there.
#include "PhysicsFixture.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/VehicleController.h"

#include <cmath>

namespace bl::test {
namespace {

class AIDriverTest : public PhysicsFixture {
protected:
    AIDriver& suspect(bool loop) {
        const Vec3 corners[] = {{0, 0, 120}, {120, 0, 120}, {120, 0, 0}, {0, 0, 0}};
        SceneObject& o = make("Suspect", {0, 0, 0});
        body(o, 1400);
        box(o, {2, 1.5f, 4.6f});
        auto* ai = o.addComponent<AIDriver>();
        for (const Vec3& c : corners) {
            SceneObject& w = make("Waypoint", c);
            world.activate(w);
            ai->waypoints.emplace_back(&w);
        }
        ai->speed = 15;
        ai->loop = loop;
        world.activate(o);
        return *ai;
    }
};

TEST_F(AIDriverTest, LapsItsRouteAtItsOwnSpeed) {
    AIDriver& ai = suspect(true);
    float fastest = 0;
    int laps = 0;
    int last = ai.nextWaypoint;
    for (int i = 0; i < 60 * 80; ++i) {
        world.step(kFrame);
        fastest = std::max(fastest, glm::length(ai.object().getComponent<RigidBody>()->velocity));
        if (ai.nextWaypoint == 1 && last == 0) ++laps;
        last = ai.nextWaypoint;
    }
    // 480 m a lap at no more than 15 m/s (no pursuer is near): at least one full lap, at
    // most two and a bit, in 80 s.
    EXPECT_GE(laps, 1);
    EXPECT_LE(laps, 3);
    EXPECT_LE(fastest, 15.5f);
    EXPECT_GT(fastest, 13.0f);
}

TEST_F(AIDriverTest, FleesFasterWhileThePlayersCarIsClose) {
    AIDriver& ai = suspect(true);
    // The patrol car the player drives sits right behind it, parked so that it stays put.
    VehicleController& police = car("Police", {0, 0, -8}, {});
    police.object().getComponent<RigidBody>()->isKinematic = true;
    seconds(1);
    ASSERT_EQ(VehicleController::driven(), &police);
    float fastest = 0;
    for (int i = 0; i < 60; ++i) {
        world.step(kFrame);
        fastest = std::max(fastest, glm::length(ai.object().getComponent<RigidBody>()->velocity));
    }
    // Still within the flee distance after a second and a half: above its cruise of 15 m/s.
    EXPECT_LT(glm::length(ai.object().position() - police.object().position()), ai.fleeDistance);
    EXPECT_GT(fastest, 15.5f);
    // Far from the patrol car it is back at its own speed.
    police.object().setPosition({5000, 0, 5000});
    seconds(8);
    EXPECT_LE(glm::length(ai.object().getComponent<RigidBody>()->velocity), 15.2f);
}

TEST_F(AIDriverTest, SwitchedOffItBrakesToAStop) {
    AIDriver& ai = suspect(true);
    seconds(6);
    EXPECT_GT(glm::length(ai.object().getComponent<RigidBody>()->velocity), 10.0f);
    ai.setEnabled(false);
    seconds(3);
    const Vec3 stopped = ai.object().position();
    EXPECT_EQ(ai.object().getComponent<RigidBody>()->velocity, Vec3(0));
    seconds(3);
    EXPECT_EQ(ai.object().position(), stopped);
}

TEST_F(AIDriverTest, WithoutALoopItStopsAtTheLastWaypoint) {
    AIDriver& ai = suspect(false);
    seconds(90);
    EXPECT_EQ(ai.nextWaypoint, 4);
    EXPECT_EQ(ai.object().getComponent<RigidBody>()->velocity, Vec3(0));
    EXPECT_LT(glm::length(ai.object().position()), 20.0f);
}

// A car tagged as the player's, rolling at `speed` along `heading` (nobody at the wheel).
RigidBody& rammer(PhysicsFixture& f, World& world, Vec3 at, Vec3 velocity) {
    (void)f;
    SceneObject& o = world.createObject("Rammer");
    o.setTag("Player");
    o.setPosition(at);
    o.setEulerAngles(Vec3(0, glm::degrees(std::atan2(velocity.x, velocity.z)), 0));
    auto* b = o.addComponent<RigidBody>();
    b->mass = 1400;
    o.addComponent<Collider>()->size = {2, 1.5f, 4.6f};
    world.activate(o);
    b->velocity = velocity;
    return *b;
}

TEST_F(AIDriverTest, ARamFromBehindCostsItSpeedRatherThanPushingItOn) {
    AIDriver& ai = suspect(true);
    seconds(5);  // up the first side at its cruise
    RigidBody& body = *ai.object().getComponent<RigidBody>();
    const float before = body.velocity.z;
    ASSERT_GT(before, 13.0f);
    const Vec3 at = ai.object().position();
    RigidBody& pusher = rammer(*this, world, at - Vec3(0, 0, 6), Vec3(0, 0, before + 8));
    while (ai.rams == 0 && world.clock().gameTime < 30) world.step(kFrame);
    // The patrol car backs off; the jolted suspect has lost way.
    pusher.velocity = Vec3(0);
    pusher.drag = 30;
    seconds(0.8);
    EXPECT_EQ(ai.rams, 1);
    EXPECT_LT(body.velocity.z, before - 2.0f);
}

TEST_F(AIDriverTest, ASideHitOnItsTailSwingsItRound) {
    AIDriver& ai = suspect(true);
    seconds(5);
    RigidBody& body = *ai.object().getComponent<RigidBody>();
    const float heading = eulerFromQuat(ai.object().rotation()).y;
    // From its right, square on to its rear wheels as they come by, at a brisk 12 m/s: the
    // two meet after the 2 m between their sides.
    const Vec3 tail = ai.object().position() + body.velocity * (2.0f / 12.0f) - Vec3(0, 0, 1.9f);
    rammer(*this, world, tail + Vec3(4, 0, 0), Vec3(-12, 0, 0));
    seconds(0.8);
    EXPECT_EQ(ai.rams, 1);
    const float turned =
        std::abs(std::remainder(eulerFromQuat(ai.object().rotation()).y - heading, 360.0f));
    EXPECT_GT(turned, 25.0f);
}

TEST_F(AIDriverTest, ParkedAtSpeedItRollsOnToAStopShortOfAWall) {
    struct Case {
        float wallAhead;  // metres ahead of its nose when parked; 0 for none
        float atLeast, atMost;
    };
    for (const Case& c : {Case{0.0f, 8.0f, 16.0f}, Case{6.0f, 2.0f, 6.0f}}) {
        AIDriver& ai = suspect(true);
        ai.object().setPosition({1000.0f * (c.wallAhead + 1), 0, 0});
        ai.waypoints.clear();
        RigidBody& body = *ai.object().getComponent<RigidBody>();
        body.velocity = Vec3(0, 0, 15);
        world.step(kFrame);
        world.step(kFrame);
        if (c.wallAhead > 0) {
            SceneObject& wall =
                make("Wall", ai.object().position() + Vec3(0, 0, 2.3f + c.wallAhead + 1));
            box(wall, {10, 3, 2});
            world.activate(wall);
        }
        const Vec3 from = ai.object().position();
        // The level's end of the chase: the driver switched off, the body parked.
        ai.setEnabled(false);
        body.isKinematic = true;
        world.step(kFrame);
        EXPECT_TRUE(ai.coasting);
        seconds(3);
        EXPECT_FALSE(ai.coasting);
        const float rolled = ai.object().position().z - from.z;
        EXPECT_GE(rolled, c.atLeast) << c.wallAhead;
        EXPECT_LE(rolled, c.atMost) << c.wallAhead;
        const Vec3 rest = ai.object().position();
        seconds(1);
        EXPECT_EQ(ai.object().position(), rest);
    }
}

}  // namespace
}  // namespace bl::test
