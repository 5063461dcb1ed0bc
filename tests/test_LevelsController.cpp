/*
 * Checks the two jobs of LevelsController: opening the level buttons that the stored progress
 * allows, and turning a choice into a stored level and a delayed scene load. The fixture builds
 * the buttons in a World and makes its own PreferenceStore the current one. The store pointer,
 * Mainmenu::_instance and the log sink are shared by the whole process, so they are set before
 * each test and cleared after it.
 */
#include "menu/LevelsController.h"

#include <gtest/gtest.h>

#include "FixtureAccess.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneSource.h"
#include "engine/World.h"
#include "menu/Mainmenu.h"
#include "prefs/PreferenceStore.h"
#include "ui/Widgets.h"

namespace bl {
namespace {

constexpr int kButtons = 4;

// Scenes that load as empty, recording what was asked for and when.
class RecordingSource : public SceneSource {
public:
    std::vector<std::string> loads;
    std::unique_ptr<PreparedScene> prepare(const std::string& name, std::string&) override {
        struct Empty : PreparedScene {
            void instantiate(World&) override {}
        };
        // Noted when the scene is asked for, so the test can tell the moment of the load and not
        // just its result.
        loads.push_back(name);
        return std::make_unique<Empty>();
    }
};

class LevelListTest : public ::testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::setCurrent(&store);
        // Static, so it could otherwise still point at a menu from an earlier test's destroyed
        // World.
        Mainmenu::_instance = nullptr;
        Log::setSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        Log::setSink({});
        PreferenceStore::setCurrent(nullptr);
        Mainmenu::_instance = nullptr;
    }

    // Four locked level buttons, each with a hidden "Open" marker as its first child.
    LevelsController& makeList(World& world, std::size_t sprites = kButtons) {
        SceneObject& panel = world.createObject("LevelSelectionPanel");
        SceneObject& holder = world.createObject("Controllers");
        auto* list = holder.addComponent<LevelsController>();
        for (int i = 0; i < kButtons; ++i) {
            SceneObject& button = world.createObject("Level" + std::to_string(i), &panel);
            // A button that still shows "locked" after the unlock pass was given no level picture.
            button.addComponent<Image>()->setSprite({"locked"});
            button.addComponent<Button>();
            world.createObject("Open", &button).setActive(false);
            list->levelButtons.emplace_back(&button);
        }
        for (std::size_t i = 0; i < sprites; ++i)
            list->levelButtonSprite.push_back({"level" + std::to_string(i)});
        list->loading = &world.createObject("LoadingScreen");
        the(list->loading).setActive(false);
        // Activated only once the buttons, sprites and loading screen are wired, so no component
        // starts on a half-built list.
        world.activate(panel);
        world.activate(holder);
        world.activate(the(list->loading));
        return *list;
    }

    PreferenceStore store{std::filesystem::path{}};
    std::vector<std::string> errors;
};

TEST_F(LevelListTest, UnlockPassOpensTheLevelsUpToTheStoredOne) {
    // The stored value is the highest open index, so 2 opens buttons 0, 1 and 2, three in all. A
    // value of -1 opens none, and 5 lies past the last button and opens all four.
    struct Case {
        std::optional<int32_t> stored;
        int open;
        std::size_t sprites;
    };
    for (const Case& c :
         {Case{std::nullopt, 1, kButtons}, Case{2, 3, kButtons}, Case{5, kButtons, kButtons},
          Case{-1, 0, kButtons}, Case{5, kButtons, 2}}) {
        SCOPED_TRACE(c.stored.value_or(-100));
        // Each case gets a fresh World, but errors is not cleared between cases: the check after
        // the loop covers the whole table.
        World world;
        store.setInt("UnlockLevelGamePLay", c.stored.value_or(0));
        LevelsController& list = makeList(world, c.sprites);
        world.step(1.0 / 60);
        for (int i = 0; i < kButtons; ++i) {
            SceneObject& button = the(list.levelButtons[static_cast<std::size_t>(i)]);
            const bool open = i < c.open;
            // With two sprites, levels 2 and 3 become clickable and show their marker but keep the
            // "locked" picture.
            const bool pictured = open && static_cast<std::size_t>(i) < c.sprites;
            EXPECT_EQ(the(button.getComponent<Button>()).interactable(), open) << i;
            EXPECT_EQ(the(button.getComponent<Image>()).sprite().name,
                      pictured ? "level" + std::to_string(i) : "locked")
                << i;
            EXPECT_EQ(the(button.child(0)).activeSelf(), open) << i;
        }
    }
    // The short sprite list is said once per missing picture; the levels still open.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "LevelsController: levelButtonSprite[2] is out of range (2 entries)",
                          "LevelsController: levelButtonSprite[3] is out of range (2 entries)"}));
}

TEST_F(LevelListTest, ChoiceIsStoredAtOnceAndGameplayLoadsFourSecondsLater) {
    World world;
    RecordingSource source;
    world.setSceneSource(&source);
    LevelsController& list = makeList(world);
    SceneObject& menuObject = world.createObject("Menu");
    auto* menu = menuObject.addComponent<Mainmenu>();
    // The panel holding the buttons, which SelectLevel has to hide.
    menu->levelselection = the(list.levelButtons[0]).parent();
    world.activate(menuObject);
    world.step(0.5);

    // The delay runs on scaled time. At scale 2 each 0.5 s step counts as 1 s, so three steps make
    // 3 s; at scale 0.5 the later 2 s step adds the last one.
    world.setTimeScale(2);
    list.SelectLevel(3);
    // No step has run since the choice, so the level is stored by SelectLevel itself and not when
    // the scene loads.
    EXPECT_EQ(store.getInt("CurrentLevelGameplay"), 3);
    EXPECT_FALSE(the(menu->levelselection).activeSelf());
    EXPECT_TRUE(the(list.loading).activeSelf());
    for (int i = 0; i < 3; ++i) world.step(0.5);  // 3 s of game time
    EXPECT_TRUE(source.loads.empty());
    world.setTimeScale(0.5);
    world.step(2.0);  // the fourth second
    EXPECT_EQ(source.loads, std::vector<std::string>{"Gameplay"});
    // The load puts the scale back to 1, so the 0.5 set above does not carry over into gameplay.
    EXPECT_DOUBLE_EQ(world.clock().timeScale, 1.0);
}

}  // namespace
}  // namespace bl
