// The suspect's driver on real physics: it laps its route at its own speed, and switched off
// it brakes to a stop and stays there.
#include "PhysicsFixture.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/VehicleController.h"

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

}  // namespace
}  // namespace bl::test
