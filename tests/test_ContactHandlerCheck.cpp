// The data check's contact handlers: only a vehicle carries the level's contact handler.
#include "assembly/ContactHandlerCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Registry.h"
#include "engine/StandIn.h"
#include "scene/SceneReader.h"

namespace bl {
namespace {

std::string checked(const std::string& objects) {
    // The reader resolves class names through this registry, so it must be filled before a scene
    // is read.
    registerGameClasses(Registry::instance());
    SceneReader reader(Registry::instance(), "scenes/Gameplay.json");
    std::string error;
    // The controller is added to each scene so that the handlers' "/LevelController" references
    // have a target.
    const std::string text = R"({"objects": [{"name": "LevelController",
        "components": [{"class": "GAMEPLAYPOLICE"}]}, )" +
                             objects + "]}";
    std::unique_ptr<SceneBlueprint> scene = reader.read(text, error);
    EXPECT_TRUE(scene) << error;
    // If reading failed, the reader's error is returned instead, so the caller's comparison shows
    // it and no null scene is dereferenced.
    return scene ? checkContactHandlers(*scene, "scenes/Gameplay.json") : error;
}

TEST(ContactHandlerCheck, AHandlerBelongsOnAVehicle) {
    EXPECT_EQ(checked(R"({"name": "Car", "components": [{"class": "VehicleController"},
        {"class": "RigidBody"}, {"class": "PLAYERPOLICE", "Game": "/LevelController"}]})"),
              "");
    // Neither a RigidBody nor a walker makes an object a vehicle. Each offender gets its own line
    // with its full path, parent included, in scene order, and no newline follows the last.
    EXPECT_EQ(checked(R"({"name": "Level1", "children": [{"name": "Walker", "components": [
        {"class": "RigidBody"}, {"class": "PLAYERPOLICE", "Game": "/LevelController"},
        {"class": "OnFootWalker"}]}]}, {"name": "Crate", "components": [
        {"class": "PLAYERPOLICE", "Game": "/LevelController"}]})"),
              "scenes/Gameplay.json: /Level1/Walker: a contact handler (PLAYERPOLICE) on an object "
              "with no vehicle controller\n"
              "scenes/Gameplay.json: /Crate: a contact handler (PLAYERPOLICE) on an object with no "
              "vehicle controller");
}

}  // namespace
}  // namespace bl
