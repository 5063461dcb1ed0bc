/*
 * Tests the garage camera in a small world: how it limits its angles, orbits a centre, follows a
 * drag and moves between stations. The fixture creates the camera but leaves it inactive, so a
 * test can add stations and set the pose and speeds before begin activates it and runs the first
 * frame. After that the tests queue pointer input or request moves, step the world and read the
 * controller's state and the camera's pose. Logged errors are collected for the case with no
 * stations.
 */
#include "menu/CameraGarageController.h"

#include <gtest/gtest.h>

#include "FixtureAccess.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

namespace bl {
namespace {

// A quarter of a second is exact in binary, so frame times add up without rounding.
constexpr double kFrame = 0.25;

void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

TEST(CameraGarageControllerAngles, ClampAngleFoldsOnceThenLimits) {
    struct Case {
        float angle, min, max, expected;
    };
    // Folding comes before limiting: 370 becomes 10 and stays there, while 360 is not folded and
    // is cut to 80. One fold takes 725 to 365, which the wide limits let through.
    for (const Case& c : {
             Case{10, -20, 80, 10},
             Case{-30, -20, 80, -20},
             Case{90, -20, 80, 80},
             Case{350, -20, 80, 80},  // only angles beyond ±360 are folded
             Case{360, -20, 80, 80},
             Case{370, -20, 80, 10},
             Case{-370, -20, 80, -10},
             Case{-730, -400, 400, -370},  // folded once, not brought into range
             Case{725, -400, 400, 365},
         }) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(CameraGarageController::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

// The x field holds the yaw and y the pitch, the other way round from the Euler angles they are
// read from. The extra 0.05 of yaw is the idle circling of that first frame.
TEST(CameraGarageControllerAngles, StartPoseIsReadAsYawAndPitchThenClampedInTheFirstFrame) {
    struct Case {
        Vec3 euler;
        float x, y;
    };
    // A camera tilted slightly up reads as pitch 350, which the limits turn into yMaxLimit.
    for (const Case& c : {Case{{30, 90, 0}, 90.05f, 30}, Case{{350, 0, 0}, 0.05f, 80}}) {
        SCOPED_TRACE(c.euler.x);
        World fresh;
        SceneObject& cam = fresh.createObject("Camera");
        auto* orbit = cam.addComponent<CameraGarageController>();
        SceneObject& station = fresh.createObject("Station");
        // One object serves as both station and orbit centre, since the controller takes an entry
        // from each list.
        orbit->cameraPositions.emplace_back(&station);
        orbit->cartargets.emplace_back(&station);
        cam.setEulerAngles(c.euler);
        fresh.activate(station);
        fresh.activate(cam);
        fresh.step(kFrame);
        EXPECT_NEAR(orbit->x, c.x, 1e-3);
        EXPECT_NEAR(orbit->y, c.y, 1e-3);
    }
}

// A camera with three stations on a line and an orbit centre for each.
class GarageCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
        camera = &world.createObject("GarageCamera");
        controller = camera->addComponent<CameraGarageController>();
    }
    void TearDown() override { Log::setSink({}); }

    // Call this before begin, because the first frame already looks for the stations and centres.
    // Each station has its own place and yaw, so a camera at the wrong one shows up in its pose.
    void addStations(int count) {
        for (int i = 0; i < count; ++i) {
            SceneObject& station = world.createObject("Station" + std::to_string(i));
            station.setPosition({10.0f * static_cast<float>(i), 1, -5});
            station.setEulerAngles({5, 20.0f * static_cast<float>(i), 0});
            controller->cameraPositions.emplace_back(&station);
            SceneObject& centre = world.createObject("Centre" + std::to_string(i));
            centre.setPosition({10.0f * static_cast<float>(i), 0, 0});
            controller->cartargets.emplace_back(&centre);
            world.activate(station);
            world.activate(centre);
        }
    }
    void begin() {
        world.activate(*camera);
        world.step(kFrame);
    }

    World world;
    SceneObject* camera = nullptr;
    CameraGarageController* controller = nullptr;
    std::vector<std::string> errors;
};

TEST_F(GarageCameraTest, OrbitPoseTurnsThePitchFirstThenTheYaw) {
    addStations(1);
    // A centre away from the origin shows that the orbit offset is added to it.
    the(controller->cartargets[0]).setPosition({1, 2, 3});
    controller->xSpeed = 0;  // no idle circling
    camera->setEulerAngles({30, 90, 0});
    begin();
    // (0, 0, -10) pitched up 30 degrees is (0, 5, -8.66); yawed 90 degrees that is (-8.66, 5, 0).
    expectNear(camera->position(), Vec3(1, 2, 3) + Vec3(-8.660254f, 5, 0));
    expectNear(camera->eulerAngles(), {30, 90, 0});
}

TEST_F(GarageCameraTest, DragTurnsFreelyAndStopsThePitchAtItsLimits) {
    addStations(1);
    begin();
    // Read after begin, since idle circling has already moved the yaw in the first frame.
    const float yaw = controller->x;
    world.input().queuePointerDown();
    world.input().queuePointerMove(2, 50);
    world.step(kFrame);
    EXPECT_TRUE(controller->isDrag);
    // A move of 2 gives 2 * 250 * 0.02 = 10 degrees. Neither the frame time nor idle circling adds
    // to it.
    EXPECT_NEAR(controller->x, yaw + 2 * 250 * 0.02f, 1e-3);
    // A positive vertical move lowers the pitch, and 50 is enough to run into the lower limit. The
    // move of -100 below then carries it across to the upper one.
    EXPECT_FLOAT_EQ(controller->y, controller->yMinLimit);
    world.input().queuePointerMove(0, -100);
    world.step(kFrame);
    EXPECT_FLOAT_EQ(controller->y, controller->yMaxLimit);
    world.input().queuePointerUp();
    world.step(kFrame);
    EXPECT_FALSE(controller->isDrag);
}

TEST_F(GarageCameraTest, StationMovesWrapRoundAndIgnoreASecondRequest) {
    addStations(3);
    // Starting at the last of three stations makes the next move wrap to index 0.
    controller->currentIndex = 2;
    controller->transitionDuration = 0.5f;
    begin();
    controller->MoveToNextPosition();
    EXPECT_TRUE(controller->isMoving);
    controller->MoveToPreviousPosition();  // ignored: a move is running
    world.step(kFrame);
    // The move's pose shows over the orbit's in the frame it reaches the station.
    expectNear(camera->position(), the(controller->cameraPositions[0]).position());
    EXPECT_TRUE(controller->isMoving);
    // The move ends a frame after the camera has arrived, so isMoving and the index are checked
    // once more. Index 0 also shows that the ignored request did not take the camera back.
    world.step(kFrame);
    EXPECT_FALSE(controller->isMoving);
    EXPECT_EQ(controller->currentIndex, 0);

    // Stepping back from index 0 wraps to the last station, 2.
    controller->MoveToPreviousPosition();
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_EQ(controller->currentIndex, 2);
}

TEST_F(GarageCameraTest, NoStationsIsReportedOnceAndKeepsTheScenePose) {
    camera->setEulerAngles({30, 90, 0});
    begin();
    // A second frame and a refused move must add no further lines: the list below is compared
    // whole, so a repeat would fail it.
    world.step(kFrame);
    controller->MoveToNextPosition();
    EXPECT_FALSE(controller->isMoving);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "No camera positions assigned to CameraGarageController!",
                          "CameraGarageController: cartargets[0] is out of range (0 entries)"}));
    // The pitch stays 0 although the camera is tilted by 30, so the orbit has not taken up the
    // scene pose, nor written its own angles over it.
    EXPECT_NEAR(controller->y, 0, 1e-6);
    expectNear(camera->eulerAngles(), {30, 90, 0});
}

}  // namespace
}  // namespace bl
