// The siren's light bar and the driving camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/vehicle/DrivingCamera.h"
#include "packages/vehicle/DrivingControls.h"
#include "packages/vehicle/SirenLightBar.h"
#include "packages/vehicle/VehicleController.h"

namespace bl {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(SirenLightBar, LampsTakeTurnsWhileTheLightsAreOnAndHoldWhenOff) {
    World world;
    SceneObject& lights = world.createObject("SirenLights");
    auto* bar = lights.addComponent<SirenLightBar>();
    world.activate(lights);
    std::vector<bool> lefts;
    for (int i = 0; i < 60; ++i) {
        world.step(kFrame);
        EXPECT_NE(bar->left, bar->right);
        if (i % 15 == 7) lefts.push_back(bar->left);  // the middle of each quarter second
    }
    EXPECT_EQ(lefts, (std::vector<bool>{true, false, true, false}));
    lights.setActive(false);
    const bool held = bar->left;
    for (int i = 0; i < 30; ++i) world.step(kFrame);
    EXPECT_EQ(bar->left, held);
}

TEST(SirenLightBar, BlinksSoundlyAtAnyFiniteGameTime) {
    // Game time grows with the time scale; the lamps must read any finite clock.
    struct Case {
        double gameTime;
        float interval;
        int left;  // -1: either lamp, as long as one is lit
    };
    const Case cases[] = {
        {0.3, 0.25f, 0},   {0.6, 0.25f, 1},  {3e18, 0.25f, 1}, {3e18 + 1024, 0.25f, 1},
        {1e300, 0.25f, 1}, {1e308, 0.5f, 1}, {2.5, 3e38f, 1},  {1.0, 1e-30f, -1},
    };
    for (const Case& c : cases) {
        World world;
        SceneObject& lights = world.createObject("SirenLights");
        auto* bar = lights.addComponent<SirenLightBar>();
        bar->interval = c.interval;
        world.activate(lights);
        world.setTimeScale(c.gameTime);
        world.step(1.0);
        if (c.left >= 0) {
            EXPECT_EQ(bar->left, c.left == 1) << c.gameTime;
        }
        EXPECT_NE(bar->left, bar->right) << c.gameTime;
    }
}

TEST(DrivingCamera, FollowsTheDrivenVehicleFromBehindSmoothly) {
    resetDrivingControls();
    World world;
    SceneObject& car = world.createObject("Car");
    car.setPosition({10, 0, 20});
    car.setEulerAngles({0, 90, 0});  // facing +x
    car.addComponent<VehicleController>();
    world.activate(car);
    SceneObject& cam = world.createObject("DrivingCamera");
    auto* follow = cam.addComponent<DrivingCamera>();
    world.activate(cam);
    for (int i = 0; i < 3; ++i) world.step(kFrame);
    ASSERT_EQ(VehicleController::driven(), car.getComponent<VehicleController>());
    // Placed right behind it at once, looking at it.
    const Vec3 behind = car.position() - Vec3(follow->distance, 0, 0) + Vec3(0, follow->height, 0);
    EXPECT_NEAR(glm::length(cam.position() - behind), 0.0f, 1e-3f);
    const Vec3 look = cam.rotation() * Vec3(0, 0, 1);
    EXPECT_GT(look.x, 0.9f);
    EXPECT_LT(look.y, 0.0f);
    // The car jumps ahead; the camera closes part of the gap each frame, never overshooting.
    car.setPosition({40, 0, 20});
    world.step(kFrame);
    const float first = cam.position().x;
    EXPECT_GT(first, behind.x);
    EXPECT_LT(first, 40.0f - follow->distance);
    for (int i = 0; i < 240; ++i) world.step(kFrame);
    EXPECT_NEAR(cam.position().x, 40.0f - follow->distance, 0.01f);
    resetDrivingControls();
}

TEST(DrivingCamera, StaysFiniteAtAnyGameTime) {
    resetDrivingControls();
    World world;
    SceneObject& car = world.createObject("Car");
    car.addComponent<VehicleController>();
    world.activate(car);
    SceneObject& cam = world.createObject("DrivingCamera");
    cam.addComponent<DrivingCamera>();
    world.activate(cam);
    world.step(kFrame);
    // One leap of game time (a time scale of ages), then frames as usual.
    world.setTimeScale(1e300);
    world.step(kFrame);
    world.setTimeScale(1);
    for (int i = 0; i < 3; ++i) world.step(kFrame);
    const Vec3 p = cam.position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
        << p.x << ", " << p.y << ", " << p.z;
    resetDrivingControls();
}

}  // namespace
}  // namespace bl
