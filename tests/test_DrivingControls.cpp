// The player's driving controls: keys, the on-screen arrows and pedals, the steering wheel
// dragged round, and the driver's held drive; the strongest of each input wins.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/World.h"
#include "packages/vehicle/DriveInput.h"
#include "packages/vehicle/DrivingControls.h"
#include "packages/vehicle/MobileControlMode.h"
#include "packages/vehicle/TiltSteering.h"
#include "packages/vehicle/VehicleController.h"

namespace bl {
namespace {

class DrivingControlsTest : public ::testing::Test {
protected:
    World world;
    const DrivingControlsLayout& layout = drivingControlsLayout();

    void SetUp() override { resetDrivingControls(); }
    void TearDown() override {
        resetDrivingControls();
        resetMobileControlMode();
    }
    const DriveInput& frame() {
        world.step(1.0 / 60.0);
        return playerDriveInput();
    }
    void key(const char* name, bool down) { world.input().queueKey(name, down); }
    void finger(InputEvent::Kind kind, int32_t id, float x, float y) {
        world.input().queue({kind, id, x, y, {}});
    }
    static float centreX(const CanvasRect& r) { return r.x + r.w / 2; }
    static float centreY(const CanvasRect& r) { return r.y + r.h / 2; }
};

TEST_F(DrivingControlsTest, KeysDriveSteerAndBrake) {
    struct KeyCase {
        const char* key;
        DriveInput want;
    };
    for (const KeyCase& c :
         {KeyCase{"Up", {1, 0, 0}}, KeyCase{"W", {1, 0, 0}}, KeyCase{"Down", {-1, 0, 0}},
          KeyCase{"S", {-1, 0, 0}}, KeyCase{"Left", {0, -1, 0}}, KeyCase{"A", {0, -1, 0}},
          KeyCase{"Right", {0, 1, 0}}, KeyCase{"D", {0, 1, 0}}, KeyCase{"Space", {0, 0, 1}}}) {
        key(c.key, true);
        const DriveInput held = frame();
        EXPECT_EQ(held.throttle, c.want.throttle) << c.key;
        EXPECT_EQ(held.steer, c.want.steer) << c.key;
        EXPECT_EQ(held.brake, c.want.brake) << c.key;
        key(c.key, false);
        const DriveInput let = frame();
        EXPECT_EQ(let.throttle, 0.0f) << c.key;
        EXPECT_EQ(let.steer, 0.0f) << c.key;
        EXPECT_EQ(let.brake, 0.0f) << c.key;
    }
}

TEST_F(DrivingControlsTest, TheStrongestOfTheHeldDriveAndTheKeysWins) {
    holdDrive({0.3f, -0.5f, 0});
    EXPECT_FLOAT_EQ(frame().throttle, 0.3f);
    key("Up", true);
    key("Right", true);
    const DriveInput& in = frame();
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.steer, 1.0f);
    holdDrive({0, 0, 0});
    key("Up", false);
    key("Right", false);
    EXPECT_EQ(frame().throttle, 0.0f);
}

TEST_F(DrivingControlsTest, TouchScreenArrowsAndPedals) {
    setMobileControlMode(MobileControlMode::TouchScreen);
    finger(InputEvent::Kind::TouchDown, 1, centreX(layout.left), centreY(layout.left));
    finger(InputEvent::Kind::TouchDown, 2, centreX(layout.gas), centreY(layout.gas));
    DriveInput in = frame();
    EXPECT_EQ(in.steer, -1.0f);
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_TRUE(drivingControlsState().left);
    EXPECT_TRUE(drivingControlsState().gas);
    // The steering finger slides onto the right arrow; the other lifts and presses the brake.
    finger(InputEvent::Kind::TouchMove, 1, centreX(layout.right), centreY(layout.right));
    finger(InputEvent::Kind::TouchUp, 2, centreX(layout.gas), centreY(layout.gas));
    frame();
    finger(InputEvent::Kind::TouchDown, 3, centreX(layout.brake), centreY(layout.brake));
    in = frame();
    EXPECT_EQ(in.steer, 1.0f);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 1.0f);
    // The wheel's place means nothing in this mode.
    finger(InputEvent::Kind::TouchUp, 1, 0, 0);
    finger(InputEvent::Kind::TouchDown, 4, layout.wheelX + 50, layout.wheelY - 100);
    EXPECT_EQ(frame().steer, 0.0f);
}

TEST_F(DrivingControlsTest, TheWheelTurnsWithTheDragAndComesBackWhenLetGo) {
    setMobileControlMode(MobileControlMode::SteeringWheel);
    const float r = layout.wheelRadius * 0.8f;
    // Taken at the top and dragged a quarter turn clockwise, to the right side.
    finger(InputEvent::Kind::TouchDown, 7, layout.wheelX, layout.wheelY - r);
    EXPECT_EQ(frame().steer, 0.0f);
    EXPECT_TRUE(drivingControlsState().wheelHeld);
    finger(InputEvent::Kind::TouchMove, 7, layout.wheelX + r, layout.wheelY);
    EXPECT_NEAR(frame().steer, 90.0f / layout.wheelMaxAngle, 1e-4f);
    // On past the bottom: full lock, no further.
    finger(InputEvent::Kind::TouchMove, 7, layout.wheelX - 1, layout.wheelY + r);
    EXPECT_EQ(frame().steer, 1.0f);
    EXPECT_EQ(drivingControlsState().wheelAngle, layout.wheelMaxAngle);
    // A finger going down elsewhere does not take the wheel; letting go lets it return.
    finger(InputEvent::Kind::TouchUp, 7, 0, 0);
    frame();
    float last = 1.0f;
    for (int i = 0; i < 30; ++i) {
        const float steer = frame().steer;
        EXPECT_LE(steer, last);
        last = steer;
    }
    EXPECT_EQ(last, 0.0f);
    EXPECT_FALSE(drivingControlsState().wheelHeld);
    // A press outside the wheel never takes it.
    finger(InputEvent::Kind::TouchDown, 8, layout.wheelX + layout.wheelRadius + 20, layout.wheelY);
    finger(InputEvent::Kind::TouchMove, 8, layout.wheelX, layout.wheelY + r);
    frame();
    EXPECT_EQ(frame().steer, 0.0f);
}

TEST_F(DrivingControlsTest, TheMouseDragsTheWheelLikeAFinger) {
    setMobileControlMode(MobileControlMode::SteeringWheel);
    const float r = layout.wheelRadius * 0.8f;
    world.input().queuePointerPosition(layout.wheelX, layout.wheelY - r);
    world.input().queuePointerDown();
    frame();
    world.input().queuePointerPosition(layout.wheelX - r, layout.wheelY);
    EXPECT_NEAR(frame().steer, -90.0f / layout.wheelMaxAngle, 1e-4f);
}

TEST_F(DrivingControlsTest, TiltSteersFromTheDeadZoneToFullLock) {
    struct LeanCase {
        float degrees, steer;
    };
    const float span = TiltSteering::kFullLock - TiltSteering::kDeadZone;
    for (const LeanCase& c :
         {LeanCase{0, 0}, LeanCase{2.9f, 0}, LeanCase{-3, 0}, LeanCase{3 + span / 2, 0.5f},
          LeanCase{-3 - span / 2, -0.5f}, LeanCase{30, 1}, LeanCase{-30, -1}, LeanCase{75, 1},
          LeanCase{-90, -1}}) {
        EXPECT_NEAR(TiltSteering::target(c.degrees), c.steer, 1e-6f) << c.degrees;
    }
    // Smoothed: a sudden lean is followed over a few frames, never overshot; straightening
    // up comes back the same way.
    TiltSteering tilt;
    const float first = tilt.follow(30, 1.0f / 60);
    EXPECT_GT(first, 0.05f);
    EXPECT_LT(first, 0.3f);
    float last = first;
    for (int i = 0; i < 60; ++i) {
        const float steer = tilt.follow(30, 1.0f / 60);
        EXPECT_GE(steer, last);
        EXPECT_LE(steer, 1.0f);
        last = steer;
    }
    EXPECT_NEAR(last, 1.0f, 1e-3f);
    for (int i = 0; i < 60; ++i) last = tilt.follow(1, 1.0f / 60);
    EXPECT_NEAR(last, 0.0f, 1e-3f);
}

TEST_F(DrivingControlsTest, InTiltModeTheLeanSteersAndTheArrowsAreGone) {
    // In the other modes the lean means nothing.
    world.input().queueTilt(-30);
    EXPECT_EQ(frame().steer, 0.0f);
    setMobileControlMode(MobileControlMode::Tilt);
    float steer = 0;
    for (int i = 0; i < 60; ++i) steer = frame().steer;
    EXPECT_NEAR(steer, -1.0f, 1e-3f);
    // The pedals stay; where the right arrow was is nothing now, and a key still wins.
    world.input().queueTilt(0);
    finger(InputEvent::Kind::TouchDown, 1, centreX(layout.right), centreY(layout.right));
    finger(InputEvent::Kind::TouchDown, 2, centreX(layout.gas), centreY(layout.gas));
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NEAR(frame().steer, 0.0f, 1e-3f);
    EXPECT_EQ(frame().throttle, 1.0f);
    EXPECT_FALSE(drivingControlsState().right);
    key("Right", true);
    EXPECT_EQ(frame().steer, 1.0f);
}

}  // namespace
}  // namespace bl
