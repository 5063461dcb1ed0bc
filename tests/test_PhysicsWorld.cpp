// Box2D behind RigidBody and Collider: contacts reach both parties once, triggers report
// entries, game code's writes take effect at the next step, parked bodies are not pushed,
// switched-off objects take no part, rays find the nearest collider.
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "packages/physics/Collider.h"
#include "packages/physics/PhysicsBackend.h"
#include "packages/physics/RigidBody.h"

namespace bl::test {
namespace {

using PhysicsWorldTest = PhysicsFixture;

long count(const std::string& line) {
    return std::count(journal().begin(), journal().end(), line);
}

TEST_F(PhysicsWorldTest, ACollisionReachesBothPartiesOnceWhilePushingAndScraping) {
    SceneObject& wall = make("Wall", {0, 0, 20}, true);
    box(wall, {40, 3, 2});
    world.activate(wall);
    RigidBody& b = mover("Crate", {0, 0, 0}, 1000, {2, 2, 2});
    SceneObject& crate = b.object();
    b.velocity = Vec3(0, 0, 15);
    push(b, Vec3(3000, 0, 8000), 300);
    EXPECT_EQ(count("Crate collision Wall"), 1);
    EXPECT_EQ(count("Wall collision Crate"), 1);
    EXPECT_GT(crate.position().x, 5.0f);   // it slid along
    EXPECT_LT(crate.position().z, 19.0f);  // without passing through
}

TEST_F(PhysicsWorldTest, ATriggerReportsAnEntryToBothAndStopsNothing) {
    SceneObject& gate = make("Gate", {0, 0, 10}, true);
    box(gate, {6, 3, 2}, true);
    world.activate(gate);
    SceneObject& ball = make("Ball", {0, 0, 0}, true);
    RigidBody& b = body(ball, 10);
    box(ball, {1, 1, 1}).shape = ColliderShape::Circle;
    world.activate(ball);
    b.velocity = Vec3(0, 0, 10);
    seconds(3);
    EXPECT_EQ(count("Ball trigger Gate"), 1);
    EXPECT_EQ(count("Gate trigger Ball"), 1);
    EXPECT_EQ(count("Ball collision Gate"), 0);
    EXPECT_GT(ball.position().z, 25.0f);
}

TEST_F(PhysicsWorldTest, WritesOfGameCodeTakeEffectAtTheNextStep) {
    SceneObject& o = make("Car", {0, 0, 0});
    RigidBody& b = body(o);
    box(o, {2, 1, 4});
    world.activate(o);
    world.step(0.02);
    b.velocity = Vec3(5, 0, 0);
    o.setPosition({100, 2, 50});
    o.setEulerAngles({0, 90, 0});
    EXPECT_EQ(o.position(), Vec3(100, 2, 50));  // nothing moves between steps
    world.step(0.02);
    EXPECT_NEAR(o.position().x, 100.1f, 1e-4f);
    EXPECT_EQ(o.position().y, 2.0f);  // the height is the object's own
    EXPECT_EQ(o.position().z, 50.0f);
    EXPECT_NEAR(o.eulerAngles().y, 90.0f, 1e-3f);
    // Heavy drag stops it within a second.
    b.drag = 30;
    seconds(1);
    EXPECT_LT(glm::length(b.velocity), 0.01f);
}

// The garage camera carries a body with frozen rotation and is placed by its controller every
// frame: the physics must hand back exactly the pose it was given, tilt included.
TEST_F(PhysicsWorldTest, ABodyPlacedByGameCodeEachFrameKeepsItsExactPose) {
    SceneObject& cam = make("GarageCamera", {0, 2, -10});
    body(cam, 1).freezeRotation = true;
    world.activate(cam);
    for (int i = 0; i < 120; ++i) {
        const Vec3 p(std::sin(i * 0.05f) * 10, 2 + i * 0.01f, std::cos(i * 0.05f) * -10);
        const Quat q = quatFromEuler({12.5f, i * 1.5f, 0});
        cam.setPosition(p);
        cam.setRotation(q);
        world.step(kFrame);
        ASSERT_EQ(cam.position(), p) << i;
        ASSERT_EQ(cam.rotation(), q) << i;
    }
}

TEST_F(PhysicsWorldTest, AKinematicBodyIsNeverPushed) {
    RigidBody& p = mover("Parked", {0, 0, 10}, 1400, {2, 1.5f, 4.6f});
    SceneObject& parked = p.object();
    world.step(0.02);
    p.isKinematic = true;
    p.velocity = Vec3(0, 0, 3);  // a kinematic body is moved by game code only
    RigidBody& r = mover("Rammer", {0, 0, 0}, 3000, {2, 1.5f, 4.6f});
    SceneObject& rammer = r.object();
    r.velocity = Vec3(0.3f, 0, 25);
    push(r, Vec3(0, 0, 60000), 120);
    EXPECT_EQ(parked.position(), Vec3(0, 0, 10));
    EXPECT_EQ(parked.rotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(p.velocity, Vec3(0));
    EXPECT_EQ(count("Parked collision Rammer"), 1);
    EXPECT_LT(rammer.position().z, 10.0f - 4.5f);
}

// The park step makes a car kinematic while it is still against the other car: Box2D
// rebuilds the touch, which is still the same contact.
TEST_F(PhysicsWorldTest, ParkingWhileTouchingIsNoNewContact) {
    // The suspect has its back to a wall, so the patrol car pins it there.
    SceneObject& wall = make("Wall", {0, 0, 13.3f});
    box(wall, {10, 3, 2});
    world.activate(wall);
    SceneObject& suspect = mover("Suspect", {0, 0, 10}, 1400, {2, 1.5f, 4.6f}).object();
    RigidBody& p = mover("Police", {0, 0, 0}, 1400, {2, 1.5f, 4.6f});
    SceneObject& police = p.object();
    p.velocity = Vec3(0, 0, 8);
    push(p, Vec3(0, 0, 30000), 100);
    ASSERT_EQ(count("Police collision Suspect"), 1);
    p.isKinematic = true;
    seconds(1);
    EXPECT_EQ(count("Police collision Suspect"), 1);
    EXPECT_EQ(count("Suspect collision Police"), 1);
    EXPECT_NEAR(suspect.position().z - police.position().z, 4.6f, 0.05f);
}

TEST_F(PhysicsWorldTest, SwitchedOffObjectsAndDisabledCollidersTakeNoPart) {
    SceneObject& wall = make("Wall", {0, 0, 10}, true);
    box(wall, {10, 3, 2});
    world.activate(wall);
    SceneObject& ghost = make("Ghost", {0, 0, 20}, true);
    box(ghost, {10, 3, 2}).setEnabled(false);
    world.activate(ghost);
    wall.setActive(false);
    RigidBody& b = mover("Car", {0, 0, 0}, 1000, {2, 1, 2});
    SceneObject& o = b.object();
    b.velocity = Vec3(0, 0, 20);
    seconds(2);
    EXPECT_GT(o.position().z, 30.0f);
    EXPECT_EQ(count("Car collision Wall"), 0);
    EXPECT_EQ(count("Car collision Ghost"), 0);
    // Back on, the wall is where its object stands.
    wall.setPosition({0, 0, 60});
    wall.setActive(true);
    seconds(2);
    EXPECT_EQ(count("Car collision Wall"), 1);
    EXPECT_LT(o.position().z, 60.0f);
}

// A static collider is looked at in sweeps: moved by game code, it is in its new place within
// a third of a second, however many others there are.
TEST_F(PhysicsWorldTest, AStaticColliderMovedByGameCodeFollowsWithinASweep) {
    for (int i = 0; i < 1000; ++i) {
        SceneObject& b = make("Building", {i * 20.0f, 0, 500});
        box(b, {12, 20, 12});
        world.activate(b);
    }
    SceneObject& wall = make("Wall", {0, 0, 10});
    box(wall, {4, 3, 2});
    world.activate(wall);
    world.step(0.02);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object, &wall);
    wall.setPosition({0, 0, 30});
    seconds(0.35);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 29.0f, 1e-3f);
}

// A city of fixed buildings is never looked at again: a static collider that may move is
// followed at the next step however big the city, and a fixed one still hears its switches,
// coming back where its object stands.
TEST_F(PhysicsWorldTest, FixedCollidersAreLeftAloneButForTheirSwitches) {
    for (int i = 0; i < 1000; ++i) {
        SceneObject& b = make("Building", {i * 20.0f, 0, 500});
        box(b, {12, 20, 12}).fixedInPlace = true;
        world.activate(b);
    }
    SceneObject& wall = make("Wall", {0, 0, 10});
    box(wall, {4, 3, 2});
    world.activate(wall);
    SceneObject& shed = make("Shed", {10, 0, 10});
    box(shed, {4, 3, 2}).fixedInPlace = true;
    world.activate(shed);
    world.step(0.02);
    RaycastHit hit;
    wall.setPosition({0, 0, 30});
    world.step(0.02);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 29.0f, 1e-3f);

    shed.setActive(false);
    world.step(0.02);
    EXPECT_FALSE(Physics::raycast({10, 0, 0}, {0, 0, 1}, 100, hit));
    shed.setPosition({10, 0, 40});
    shed.setActive(true);
    world.step(0.02);
    ASSERT_TRUE(Physics::raycast({10, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object, &shed);
    EXPECT_NEAR(hit.distance, 39.0f, 1e-3f);
    ASSERT_TRUE(Physics::raycast({200, 0, 0}, {0, 0, 1}, 1000, hit));
    EXPECT_NEAR(hit.distance, 494.0f, 1e-3f);  // the buildings stand where they were made
}

TEST_F(PhysicsWorldTest, FrozenRotationKeepsTheHeadingThroughAGlancingBlow) {
    SceneObject& post = make("Post", {1.3f, 0, 10});
    box(post, {1, 1, 1});
    world.activate(post);
    SceneObject& o = make("Walker", {0, 0, 0}, true);
    RigidBody& b = body(o, 80);
    b.freezeRotation = true;
    box(o, {2, 1, 2});
    world.activate(o);
    b.velocity = Vec3(0, 0, 10);
    seconds(2);
    EXPECT_EQ(count("Walker collision Post"), 1);
    EXPECT_EQ(o.rotation(), Quat(1, 0, 0, 0));
}

TEST_F(PhysicsWorldTest, ARayMeetsTheNearestSolidCollider) {
    SceneObject& sensor = make("Sensor", {0, 0, 5});
    box(sensor, {4, 1, 1}, true);
    world.activate(sensor);
    SceneObject& near = make("Near", {0, 0, 10});
    box(near, {4, 1, 2});
    world.activate(near);
    SceneObject& far = make("Far", {0, 0, 20});
    box(far, {4, 1, 2});
    world.activate(far);
    world.step(0.02);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object, &near);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_EQ(hit.point.y, 1.0f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, 100, hit, true));
    EXPECT_EQ(hit.object, &sensor);
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, 100, hit, false, &near));
    EXPECT_EQ(hit.object, &far);
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 1}, 8, hit));
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, -1}, 100, hit));
}

TEST_F(PhysicsWorldTest, ACityOfStaticCollidersAddsNoBodies) {
    for (int i = 0; i < 500; ++i) {
        SceneObject& b = make("Building" + std::to_string(i), {i * 20.0f, 0, 50});
        box(b, {12, 20, 12});
        world.activate(b);
    }
    world.step(0.02);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(physics.colliderCount(), 500u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({200, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Building10");
}

}  // namespace
}  // namespace bl::test
