// The game's own data, checked as a whole: every sprite and sound clip a scene names exists
// and is sound, so a renamed or broken picture fails the build, not the player's game.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "GameClasses.h"
#include "audio/SoundBank.h"
#include "scene/SceneAssets.h"
#include "scene/SceneFile.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Gathers the uses from the three scenes in order, sprites or clips by the flag, with repeats
// kept. A scene that does not load is reported and skipped, so the others are still checked. The
// check is an EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
std::vector<AssetUse> used(bool sprites) {
    std::vector<AssetUse> all;
    for (const char* scene : {"Splash", "Mainmenu", "Gameplay"}) {
        const std::string label = std::string("scenes/") + scene + ".json";
        std::ifstream in(fs::path(BL_DATA_DIR) / label);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto blueprint = readSceneText(text.str(), label, test::gameRegistry(), error);
        EXPECT_TRUE(blueprint) << error;
        if (!blueprint) continue;
        SceneAssets assets = sceneAssets(*blueprint, label);
        auto& list = sprites ? assets.sprites : assets.clips;
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

TEST(GameData, EverySpriteTheScenesNameHasASoundFile) {
    const auto sprites = used(true);
    // Without a lower bound the loop below would pass on an empty list.
    EXPECT_GT(sprites.size(), 50u);
    std::set<std::string> checked;
    for (const AssetUse& use : sprites) {
        // A sprite shared by several objects is checked once, and a failure names the first place
        // that uses it.
        if (!checked.insert(use.name).second) continue;
        const fs::path file = spriteFile(BL_DATA_DIR, use.name);
        // spriteFile answers an unusable name with an empty path, which is a different fault from
        // a missing file.
        ASSERT_FALSE(file.empty()) << use.where << ": \"" << use.name << "\" is no sprite name";
        EXPECT_TRUE(fs::exists(file)) << use.where << ": no sprite file " << file;
        if (fs::exists(file)) {
            EXPECT_EQ(checkSpriteFile(file), "") << use.where;
        }
    }
}

TEST(GameData, EverySpriteFileIsSound) {
    // Walks the folder rather than the scenes, so a picture that no scene names is checked as
    // well.
    for (const auto& e : fs::recursive_directory_iterator(fs::path(BL_DATA_DIR) / "sprites"))
        if (e.path().extension() == ".svg") {
            EXPECT_EQ(checkSpriteFile(e.path()), "");
        }
}

TEST(GameData, EveryClipTheScenesPlayIsMade) {
    SoundBank bank(PcmFormat{22050, 1});
    for (const std::string& error : bank.loadAll(BL_DATA_DIR)) ADD_FAILURE() << error;
    const auto clips = used(false);
    EXPECT_GE(clips.size(), 6u);
    for (const AssetUse& use : clips)
        EXPECT_NE(bank.find(use.name), nullptr) << use.where << ": no sound \"" << use.name << "\"";
}

}  // namespace
}  // namespace bl
