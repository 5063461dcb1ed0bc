// The vehicle package's car on real physics: top speed, braking, the engine, steering, and
// the same run twice giving the same bits.
#include <array>
#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"
#include "packages/vehicle/DrivingControls.h"
#include "packages/vehicle/VehicleController.h"
#include "vehicle/CarModel.h"

namespace bl::test {
namespace {

using CarModelTest = PhysicsFixture;

struct Ratings {
    std::vector<float> stats;
};

class CarRatingsTest : public PhysicsFixture, public ::testing::WithParamInterface<Ratings> {};

TEST_P(CarRatingsTest, ReachesAndHoldsItsTopSpeed) {
    VehicleController& c = car("Car", {0, 0, 0}, GetParam().stats);
    const CarHandling handling = CarHandling::fromStats(GetParam().stats);
    holdDrive({1, 0, 0});
    seconds(20);
    EXPECT_NEAR(forwardSpeed(c.object()), handling.topSpeed, 0.01f * handling.topSpeed);
    seconds(10);
    EXPECT_NEAR(forwardSpeed(c.object()), handling.topSpeed, 0.01f * handling.topSpeed);
    EXPECT_LE(forwardSpeed(c.object()), handling.topSpeed);
    // Straight ahead: no drift sideways, no turn.
    EXPECT_EQ(c.object().position().x, 0.0f);
    EXPECT_NEAR(c.object().eulerAngles().y, 0.0f, 1e-4f);
}

TEST_P(CarRatingsTest, StopsWithinItsBrakingDistance) {
    VehicleController& c = car("Car", {0, 0, 0}, GetParam().stats);
    const CarHandling handling = CarHandling::fromStats(GetParam().stats);
    holdDrive({1, 0, 0});
    seconds(20);
    const float v = forwardSpeed(c.object());
    const float from = c.object().position().z;
    holdDrive({0, 0, 1});
    seconds(10);
    EXPECT_EQ(forwardSpeed(c.object()), 0.0f);
    const float distance = c.object().position().z - from;
    // v^2 / 2a with the brakes, engine braking and rolling resistance together; the body's
    // own light drag and the frame of latency make up the rest.
    const float a = handling.brakeDecel + handling.engineBraking + handling.rolling;
    const float ideal = v * v / (2 * a);
    EXPECT_GT(distance, 0.9f * ideal);
    EXPECT_LT(distance, 1.1f * ideal + v * 0.05f);
}

INSTANTIATE_TEST_SUITE_P(GarageRatings, CarRatingsTest,
                         ::testing::Values(Ratings{{0.45f, 0.4f, 0.6f, 0.5f}},
                                           Ratings{{0.9f, 0.85f, 0.8f, 0.9f}},
                                           Ratings{{0, 0, 0, 0}}, Ratings{{1, 1, 1, 1}},
                                           Ratings{{}}));

// The garage's cheapest and dearest cars: the fuller bars measure faster off the line, with
// a higher top speed and shorter stops.
TEST(CarModelGarage, AFullerBarIsAFasterQuickerHarderBrakingCar) {
    struct Run {
        float after3s, top, stop;
    };
    auto run = [](std::vector<float> stats) {
        resetDrivingControls();
        World world;
        PhysicsWorld physics(world);
        SceneObject& o = world.createObject("Car");
        o.addComponent<RigidBody>()->mass = 1400;
        o.addComponent<Collider>()->size = Vec3(2, 1.5f, 4.6f);
        o.addComponent<VehicleController>()->stats = std::move(stats);
        world.activate(o);
        auto steps = [&](int n) {
            for (int i = 0; i < n; ++i) world.step(0.02);
        };
        const RigidBody& b = *o.getComponent<RigidBody>();
        holdDrive({1, 0, 0});
        steps(150);
        Run r{b.velocity.z, 0, 0};
        steps(1500);
        r.top = b.velocity.z;
        const float from = o.position().z;
        holdDrive({0, 0, 1});
        steps(1000);
        r.stop = o.position().z - from;
        resetDrivingControls();
        return r;
    };
    const Run cheap = run({0.45f, 0.4f, 0.6f, 0.5f});
    const Run dear = run({0.9f, 0.85f, 0.8f, 0.9f});
    EXPECT_GT(dear.after3s, cheap.after3s);
    EXPECT_GT(dear.top, cheap.top);
    // From its own higher top speed, the dearer car still stops in less distance per speed^2.
    EXPECT_LT(dear.stop / (dear.top * dear.top), cheap.stop / (cheap.top * cheap.top));
}

TEST_F(CarModelTest, WithTheEngineOffThrottleMovesNothing) {
    VehicleController& c = car("Car", {3, 0, 7}, {0.5f, 0.5f, 0.5f, 0.5f});
    c.engineRunning = false;
    holdDrive({1, 1, 0});
    seconds(5);
    EXPECT_EQ(c.object().position(), Vec3(3, 0, 7));
    EXPECT_EQ(c.object().rotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(c.object().getComponent<RigidBody>()->velocity, Vec3(0));
    // Started, it drives; stopped again, it coasts to a halt and the brakes still work.
    holdDrive({1, 0, 0});
    c.engineRunning = true;
    seconds(2);
    EXPECT_GT(forwardSpeed(c.object()), 5.0f);
    c.engineRunning = false;
    seconds(1);
    const float coasting = forwardSpeed(c.object());
    EXPECT_GT(coasting, 3.0f);
    holdDrive({1, 0, 1});
    seconds(3);
    EXPECT_EQ(forwardSpeed(c.object()), 0.0f);
}

TEST_F(CarModelTest, SteersRightForPositiveSteerAndReverses) {
    VehicleController& c = car("Car", {0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f});
    holdDrive({1, 0, 0});
    seconds(2);
    holdDrive({1, 1, 0});
    seconds(1);
    // A positive yaw turns the nose towards +x.
    EXPECT_GT(c.object().position().x, 0.5f);
    const float yaw = c.object().eulerAngles().y;
    EXPECT_GT(yaw, 10.0f);
    EXPECT_LT(yaw, 180.0f);
    holdDrive({0, 0, 1});
    seconds(3);
    holdDrive({-1, 0, 0});
    seconds(2);
    EXPECT_LT(c.object().getComponent<RigidBody>()->velocity.x * std::sin(yaw / 57.2958f) +
                  c.object().getComponent<RigidBody>()->velocity.z * std::cos(yaw / 57.2958f),
              -1.0f);
}

TEST_F(CarModelTest, SteeringTightensAtSpeed) {
    CarHandling h = CarHandling::fromStats({0.5f, 0.5f, 0.5f, 0.5f});
    auto turnRate = [&](float v) {
        RigidBody b;
        b.velocity = Vec3(0, 0, v);
        // Many steps so the turn rate settles on the steering's.
        for (int i = 0; i < 100; ++i) {
            b.velocity = Vec3(0, 0, v);
            stepCar(b, Quat(1, 0, 0, 0), h, {0, 1, 0}, false, 0.02f);
        }
        return b.angularVelocity;
    };
    // Standing still it cannot turn; faster it turns, but the lock at speed is smaller, so
    // the turning circle (speed / turn rate) widens.
    EXPECT_EQ(turnRate(0), 0.0f);
    const float slow = turnRate(5), fast = turnRate(30);
    EXPECT_GT(slow, 0.0f);
    EXPECT_GT(fast / 30.0f, 0.0f);
    EXPECT_GT(30.0f / fast, 2.0f * (5.0f / slow));
}

TEST_F(CarModelTest, ParkedKinematicCarIsNotDriven) {
    VehicleController& c = car("Car", {0, 0, 0}, {});
    c.object().getComponent<RigidBody>()->isKinematic = true;
    holdDrive({1, 0, 0});
    seconds(2);
    EXPECT_EQ(c.object().position(), Vec3(0));
}

// A thousand steps with a turn and a crash into a wall, twice in fresh worlds: the same bits.
TEST(CarModelDeterminism, AThousandStepsGiveTheSameBits) {
    auto run = [] {
        resetDrivingControls();
        World world;
        PhysicsWorld physics(world);
        SceneObject& wall = world.createObject("Wall");
        wall.setPosition({12, 0, 60});
        wall.addComponent<Collider>()->size = Vec3(30, 3, 2);
        world.activate(wall);
        SceneObject& o = world.createObject("Car");
        o.addComponent<RigidBody>()->mass = 1400;
        o.addComponent<Collider>()->size = Vec3(2, 1.5f, 4.6f);
        o.addComponent<VehicleController>()->stats = {0.7f, 0.75f, 0.75f, 0.7f};
        world.activate(o);
        for (int i = 0; i < 1000; ++i) {
            holdDrive({1, i > 200 && i < 260 ? 0.6f : 0.0f, 0});
            world.step(0.02);
        }
        EXPECT_EQ(physics.steps(), 1000u);
        const Vec3 p = o.position();
        const Quat q = o.rotation();
        std::array<float, 7> bits{p.x, p.y, p.z, q.w, q.x, q.y, q.z};
        resetDrivingControls();
        return bits;
    };
    const auto a = run();
    const auto b = run();
    EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(a)), 0);
    EXPECT_GT(a[2], 10.0f);  // it did go somewhere
}

}  // namespace
}  // namespace bl::test
