// The data check's start points: a car put on a level's start point must touch nothing of
// that level, switched on or not, with poses composed through the parents as the file holds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "packages/physics/Collider.h"
#include "physics/StartPointCheck.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Writes a small scene to a temporary folder for each case, runs checkStartPoints on that folder
// and compares the message it returns. The scene stays the same but for the start point's turn and
// one extra child of the level, which come from the case. An empty message means that nothing
// touches the car.
struct Case {
    const char* what;
    const char* levelChildren;  // JSON of the level root's children beside its start point
    const char* startEuler;
    const char* fault;  // the expected message's start, or "" for none
};

// The process number in the folder's name keeps cases that run at the same time from writing over
// each other's scene.
class StartPointCheckTest : public ::testing::TestWithParam<Case> {
protected:
    // One folder per process: ctest runs the cases side by side.
    fs::path dir =
        fs::temp_directory_path() / ("bluelight-startpoints-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir / "scenes"); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(StartPointCheckTest, FindsWhatTouchesACarOnAStartPoint) {
    const Case& c = GetParam();
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // check reads it. The level is moved 100 m along x and switched off, so a check that ignored
    // parents or skipped inactive objects would give other results.
    std::ofstream(dir / "scenes" / "Gameplay.json")
        << R"({"objects": [
      {"name": "LevelController", "components": [{"class": "GAMEPLAYPOLICE",
        "LEVEL": ["/Level0"], "POS": ["/Level0/StartPoint"], "PLAYER": ["/Cars/Car0"]}]},
      {"name": "Level0", "position": [100, 0, 0], "active": false, "children": [
        {"name": "StartPoint", "position": [0, 0, 10], "euler": )"
        << c.startEuler << R"(}, )" << c.levelChildren << R"(]},
      {"name": "Cars", "children": [{"name": "Car0", "components": [
        {"class": "Collider", "size": [2, 1.5, 4.6]}]}]}]})";
    const std::string error = checkStartPoints(dir);
    // An expected fault needs to match only the start of the message, while a clear case must give
    // an empty one.
    if (*c.fault)
        EXPECT_EQ(error.rfind(c.fault, 0), 0u) << c.what << ": " << error;
    else
        EXPECT_EQ(error, "") << c.what;
}

// The car is 2 m wide and 4.6 m long, so on a start point at z = 10 it covers x from -1 to 1 and z
// from 7.7 to 12.3. The gate begins at z = 10 and overlaps it, while the coin begins at 18. The
// door at x = 2.2 begins at 1.2 and clears the side by 0.2 m, but a car turned by 90 degrees
// reaches 2.3 m sideways and touches it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartPointCheckTest,
    ::testing::Values(
        Case{"clear", R"({"name": "Coin", "position": [0, 0, 20],
             "components": [{"class": "Collider", "isTrigger": true, "size": [4, 3, 4]}]})",
             "[0, 0, 0]", ""},
        Case{"a trigger over the start point",
             R"({"name": "Gate", "position": [0, 0, 12],
             "components": [{"class": "Collider", "isTrigger": true, "size": [4, 3, 4]}]})",
             "[0, 0, 0]",
             "scenes/Gameplay.json: /Level0/Gate: trigger touches /Cars/Car0 put on the start "
             "point /Level0/StartPoint"},
        Case{"a switched-off trigger that a sequence shows later",
             R"({"name": "Later", "active": false, "children": [{"name": "Door",
             "position": [1.5, 0, 10], "components": [{"class": "Collider", "isTrigger": true,
             "size": [2, 2, 2]}]}]})",
             "[0, 0, 0]", "scenes/Gameplay.json: /Level0/Later/Door: trigger"},
        Case{"beside the car facing ahead, clear",
             R"({"name": "Door", "position": [2.2, 0, 10],
             "components": [{"class": "Collider", "isTrigger": true, "size": [2, 2, 2]}]})",
             "[0, 0, 0]", ""},
        Case{"the same door, the car turned across it",
             R"({"name": "Door", "position": [2.2, 0, 10],
             "components": [{"class": "Collider", "isTrigger": true, "size": [2, 2, 2]}]})",
             "[0, 90, 0]", "scenes/Gameplay.json: /Level0/Door: trigger"},
        Case{"a parked car in the way",
             R"({"name": "Parked", "position": [0, 0, 13],
             "components": [{"class": "Collider", "size": [2, 1.5, 4.6]}]})",
             "[0, 0, 0]", "scenes/Gameplay.json: /Level0/Parked: collider touches"}));

// A folder without the scene gives an empty message, not an error.
TEST(StartPointCheck, NoGameplaySceneIsNothingToCheck) {
    EXPECT_EQ(checkStartPoints(fs::temp_directory_path() / "bluelight-no-such-data"), "");
}

}  // namespace
}  // namespace bl
