/*
 * Builds small scenes from JSON text and runs the asset check on them against the game's real data
 * directory. An empty result means that the assets the scene names were found; otherwise the text
 * begins with the scene file, the object's path, the component and the field at fault. The cases
 * therefore depend on files such as the police_car model and the talk animation staying in the
 * data.
 */
#include "scene/AssetFiles.h"

#include <gtest/gtest.h>

#include "engine/Registry.h"
#include "engine/StandIn.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneFile.h"

namespace bl {
namespace {

// What the data check says of a one-object scene holding `component`, against the game's data.
std::string checkOne(const std::string& component) {
    // Reading a scene looks its classes up in the registry, so they are registered first. This
    // runs on every call, so registering them again has to be harmless.
    registerGameClasses(Registry::instance());
    std::string error;
    // The component text is pasted in as it stands, so it must be one complete JSON object.
    auto scene =
        readSceneText(R"({"objects": [{"name": "Thing", "components": [)" + component + "]}]}",
                      "scenes/T.json", Registry::instance(), error);
    EXPECT_TRUE(scene) << error;
    // Returning the read error keeps a broken scene from passing as one with nothing to report,
    // which would be an empty string.
    if (!scene) return error;
    return AssetFiles::checkSceneAssets(*scene, "scenes/T.json", BL_DATA_DIR);
}

TEST(AssetFiles, TheCheckNamesTheFileAndTheObjectThatAsksForIt) {
    // The second string is how the message must begin, or empty where the check should find
    // nothing. A list is checked past its first entry: tree exists, but ghost after it is still
    // reported. A clip may sit in a subfolder, as sfx/coin_pickup does, but may not climb out with
    // dots.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"class": "MeshRenderer", "model": "police_car"})", ""},
        {R"({"class": "MeshRenderer", "shape": "Box"})", ""},
        {R"({"class": "Image", "sprite": "btn_back"})", ""},
        {R"({"class": "Text", "text": "Hello"})", ""},
        {R"({"class": "MeshRenderer", "model": "ghost"})",
         "scenes/T.json: /Thing: components[0] MeshRenderer: model "},
        {R"({"class": "MeshRenderer", "model": "../scenes/Gameplay"})",
         "scenes/T.json: /Thing: components[0] MeshRenderer: model \"../scenes/Gameplay\" is not "
         "a plain name"},
        {R"({"class": "Image", "sprite": "no_such_sprite"})",
         "scenes/T.json: /Thing: components[0] Image: sprite "},
        {R"({"class": "AudioSource", "clip": "sfx/coin_pickup"})", ""},
        {R"({"class": "AudioSource", "clip": "sfx/no_such_clip"})",
         "scenes/T.json: /Thing: components[0] AudioSource: clip "},
        {R"({"class": "AudioSource", "clip": "sfx/../../scenes/Gameplay"})",
         "scenes/T.json: /Thing: components[0] AudioSource: clip \"sfx/../../scenes/Gameplay\" "
         "is not a plain name"},
        {R"({"class": "PropRow", "models": ["tree", "lamp_post"]})", ""},
        {R"({"class": "PropRow", "models": ["tree", "ghost"]})",
         "scenes/T.json: /Thing: components[0] PropRow: model "},
    };
    for (const auto& [component, expected] : cases) {
        std::string said = checkOne(component);
        // Searching backwards from position 0 can match at the very start alone, so rfind serves
        // as a prefix test.
        if (expected.empty())
            EXPECT_EQ(said, "") << component;
        else
            EXPECT_EQ(said.rfind(expected, 0), 0u) << component << " gave: " << said;
    }
    // The prefixes above stop before the file name, so these two look for it in the rest of the
    // message.
    EXPECT_NE(checkOne(R"({"class": "MeshRenderer", "model": "ghost"})").find("ghost.json"),
              std::string::npos);
    EXPECT_NE(checkOne(R"({"class": "Image", "sprite": "no_such_sprite"})")
                  .find("sprites/no_such_sprite.svg is missing"),
              std::string::npos);
}

TEST(AssetFiles, ACutscenesGesturesNameClipsThatAreThere) {
    registerGameClasses(Registry::instance());
    // The clip name goes into a gesture key whose target is the child Man, while the Timeline sits
    // on the parent Cut.
    auto check = [](const std::string& clip) {
        std::string error;
        auto scene = readSceneText(
            R"({"objects": [{"name": "Cut", "components": [{"class": "Timeline", "gestures": [
                {"target": "/Cut/Man", "keys": [{"time": 0, "animation": ")" +
                clip + R"("}]}]}], "children": [{"name": "Man"}]}]})",
            "scenes/T.json", Registry::instance(), error);
        EXPECT_TRUE(scene) << error;
        return scene ? AssetFiles::checkSceneAssets(*scene, "scenes/T.json", BL_DATA_DIR) : error;
    };
    EXPECT_EQ(check("talk"), "");
    EXPECT_EQ(check(""), "");  // the end of a gesture
    // The message names /Cut, which holds the Timeline, and not /Cut/Man, which the gesture moves.
    const std::string said = check("juggle");
    EXPECT_EQ(said.rfind("scenes/T.json: /Cut: components[0] Timeline: animation ", 0), 0u) << said;
    EXPECT_NE(said.find("animations/juggle.json: cannot be read"), std::string::npos) << said;
}

}  // namespace
}  // namespace bl
