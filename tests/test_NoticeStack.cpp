#include "ui/NoticeStack.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneFile.h"
#include "ui/UiCanvas.h"
#include "ui/Widgets.h"

namespace bl {
void registerGameClasses(Registry& registry);

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Three messages that all sit at the top by their own layout: an instruction (a panel and a
// line), a second one, and a one-line notice placed lower.
class NoticeStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameClasses(Registry::instance());
        std::string error;
        blueprint = readSceneText(R"({"objects": [{"name": "Messages",
          "components": [{"class": "RectTransform"}, {"class": "NoticeStack", "gap": 10}],
          "children": [
            {"name": "First", "active": false, "components": [{"class": "Image"},
              {"class": "Text", "text": "Follow the arrows."},
              {"class": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
               "pivot": [0.5, 0], "offset": [0, 100], "size": [500, 80]}]},
            {"name": "Second", "active": false, "components": [{"class": "Image"},
              {"class": "Text", "text": "Ram the car."},
              {"class": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
               "pivot": [0.5, 0], "offset": [0, 100], "size": [500, 80]}]},
            {"name": "Skipped", "active": false, "components": [
              {"class": "Text", "text": "Cutscene skipped."},
              {"class": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
               "pivot": [0.5, 0], "offset": [0, 300], "size": [500, 40]}]}]}]})",
                                  "scenes/T.json", Registry::instance(), error);
        ASSERT_TRUE(blueprint) << error;
        blueprint->build(world, {});
    }
    SceneObject& message(const char* name) {
        return *world.findByPath(std::string("/Messages/") + name);
    }
    float top(const char* name) { return world.canvas().rectOf(message(name))->y; }

    World world;
    std::shared_ptr<const SceneBlueprint> blueprint;
};

TEST_F(NoticeStackTest, MessagesDrawnTogetherStandOneUnderTheOther) {
    struct Case {
        const char* what;
        bool first, second, skipped, firstPictureOff;
        float firstTop, secondTop, skippedTop;
    };
    // The column starts at the first message's own top; a message not drawn keeps its own place.
    for (const Case& c : {
             Case{"all three", true, true, true, false, 100, 190, 280},
             Case{"the notice alone takes the top", false, false, true, false, 100, 100, 100},
             Case{"the second and the notice", false, true, true, false, 100, 100, 190},
             Case{"the first and the notice", true, false, true, false, 100, 100, 190},
             // Its picture stepped aside but its line still drawn: it keeps its place.
             Case{"the first's line only", true, false, true, true, 100, 100, 190},
         }) {
        message("First").setActive(c.first);
        message("Second").setActive(c.second);
        message("Skipped").setActive(c.skipped);
        message("First").getComponent<Image>()->setEnabled(!c.firstPictureOff);
        world.step(kFrame);
        EXPECT_EQ(top("First"), c.firstTop) << c.what;
        EXPECT_EQ(top("Second"), c.secondTop) << c.what;
        EXPECT_EQ(top("Skipped"), c.skippedTop) << c.what;
    }
    // Once nothing is drawn, each message is back where the scene put it.
    for (const char* name : {"First", "Second", "Skipped"}) message(name).setActive(false);
    world.step(kFrame);
    EXPECT_EQ(top("Skipped"), 300);
    message("Second").setActive(true);
    message("Second").getComponent<Image>()->setEnabled(false);
    message("Second").getComponent<Text>()->setEnabled(false);
    message("Skipped").setActive(true);
    world.step(kFrame);
    EXPECT_EQ(top("Skipped"), 100) << "a message whose drawing stepped aside leaves no gap";
}

}  // namespace
}  // namespace bl
