// The data check's buildings: with the city built as the game builds it, a level whose start
// point or story trigger sits inside a building is refused, naming both.
#include "assembly/BuildingCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <unistd.h>

#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/physics/Collider.h"
#include "prefs/PreferenceStore.h"

namespace bl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kData = BL_TEST_DIR "/../data";

// The game's own scenes in a folder of this process, edited by each test.
class BuildingCheckTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("bluelight-buildings-" + std::to_string(getpid()));
    Json gameplay;

    void SetUp() override {
        fs::create_directories(dir / "scenes");
        for (const char* scene : {"Splash.json", "Mainmenu.json"})
            fs::copy_file(kData / "scenes" / scene, dir / "scenes" / scene);
        std::ifstream(kData / "scenes" / "Gameplay.json") >> gameplay;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string check() {
        std::ofstream(dir / "scenes" / "Gameplay.json") << gameplay.dump();
        return checkBuildings(dir);
    }
    // The file's object at a path of names.
    Json& object(const std::string& path) {
        Json* found = nullptr;
        std::stringstream names(path.substr(1));
        for (std::string name; std::getline(names, name, '/');) {
            Json& list = found ? (*found)["children"] : gameplay["objects"];
            found = nullptr;
            for (Json& o : list)
                if (o.value("name", "") == name) found = &o;
            if (!found) throw std::runtime_error("no " + path);
        }
        return *found;
    }
};

// Where level 2's first building stands, and the path of its first trigger, as the game
// builds the level.
struct Level2 {
    Vec3 building;
    std::string trigger;
};

Level2 playLevel2() {
    std::ostringstream quiet;
    Transcript transcript(quiet);
    GameApp app({kData, {}, 1}, transcript);
    app.store().setInt("CurrentLevelGameplay", 2);
    EXPECT_EQ(app.boot("Gameplay"), "");
    app.world()->step(0.02);
    Level2 out;
    out.building = app.world()->findByPath("/Level2/District/Building1")->position();
    for (Component* c : app.world()->findAll(typeid(Collider)))
        if (static_cast<Collider*>(c)->isTrigger && c->object().path().rfind("/Level2/", 0) == 0) {
            out.trigger = c->object().path();
            break;
        }
    return out;
}

TEST_F(BuildingCheckTest, TheGameAsShippedIsClear) {
    EXPECT_EQ(check(), "");
}

TEST_F(BuildingCheckTest, AStartPointOnABuildingIsRefused) {
    const Level2 level = playLevel2();
    // Level 2's root stands at the origin: the start point's own position is the world's.
    object("/Level2/StartPoint")["position"] = {level.building.x, 0, level.building.z};
    EXPECT_EQ(check(),
              "scenes/Gameplay.json: /Level2/District/Building1 touches /PoliceVehicles/PoliceCar0 "
              "put on the start point /Level2/StartPoint (the car would start inside a building)");
}

TEST_F(BuildingCheckTest, ATriggerInsideAWallIsRefused) {
    const Level2 level = playLevel2();
    ASSERT_FALSE(level.trigger.empty());
    object(level.trigger)["children"].push_back(
        {{"name", "Wall"}, {"components", {{{"class", "Collider"}, {"size", {8, 3, 8}}}}}});
    EXPECT_EQ(check(), "scenes/Gameplay.json: " + level.trigger + ": trigger inside " +
                           level.trigger + "/Wall (no car can reach it)");
}

}  // namespace
}  // namespace bl
