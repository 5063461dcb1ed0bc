/*
 * Checks how long a notice's panel and text stay drawn and which clock counts that time. The
 * fixture builds a one-object scene that starts inactive; a test activates the object, steps the
 * world in frames of 1/60 s and reads whether its Image and Text are enabled. Each activation
 * starts a new showing.
 */
#include "ui/TimedNotice.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneFile.h"
#include "ui/Widgets.h"

namespace bl {
void registerGameClasses(Registry& registry);

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A level's instruction: a panel and its line, shown for 2 s each time the level shows it.
class TimedNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameClasses(Registry::instance());
        std::string error;
        blueprint = readSceneText(R"({"objects": [{"name": "Note", "active": false,
          "components": [{"class": "Image"}, {"class": "Text", "text": "Follow the arrows."},
                         {"class": "TimedNotice", "seconds": 2}]}]})",
                                  "scenes/T.json", Registry::instance(), error);
        ASSERT_TRUE(blueprint) << error;
        blueprint->build(world, {});
        note = world.findByPath("/Note");
    }
    // Scale changes the game time in a frame, not the number of frames. Adding 0.5 rounds to the
    // nearest, so 0.2 s is 12 frames even if the division lands just below 12.
    void seconds(double s, double scale = 1) {
        world.setTimeScale(scale);
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) world.step(kFrame);
    }
    bool drawn() const {
        return note->getComponent<Text>()->enabled() && note->getComponent<Image>()->enabled();
    }
    // Not the opposite of drawn(): if just one of the two components is enabled, both return
    // false.
    bool hidden() const {
        return !note->getComponent<Text>()->enabled() && !note->getComponent<Image>()->enabled();
    }

    World world;
    std::shared_ptr<const SceneBlueprint> blueprint;
    SceneObject* note = nullptr;
};

TEST_F(TimedNoticeTest, StepsAsideAfterItsTimeAndShowsInFullWhenShownAgain) {
    note->setActive(true);
    seconds(1.9);
    EXPECT_TRUE(drawn());
    seconds(0.2);
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(note->activeSelf());  // the level's own flag is left as it set it
    note->setActive(false);
    note->setActive(true);
    seconds(1);
    EXPECT_TRUE(drawn());
    seconds(1.1);
    EXPECT_TRUE(hidden());
}

TEST_F(TimedNoticeTest, CountsTheSecondsAPlayerReadsNotGameTime) {
    // The steps are 60, 30 and 36 frames, 126 in all and past the 120 of 2 s. Counted in game
    // time, the first call would have hidden the notice by its third frame.
    note->setActive(true);
    seconds(1, 50);  // the skip's fast-forward
    EXPECT_TRUE(drawn());
    seconds(0.5, 0);  // paused
    EXPECT_TRUE(drawn());
    seconds(0.6, 0);
    EXPECT_TRUE(hidden());
}

TEST_F(TimedNoticeTest, NoLengthShowsItForAsLongAsItsObject) {
    for (const float length : {0.0f, -1.0f, std::nanf("")}) {
        note->setActive(false);
        note->getComponent<TimedNotice>()->seconds = length;
        note->setActive(true);
        seconds(5);
        EXPECT_TRUE(drawn()) << length;
    }
}

}  // namespace
}  // namespace bl
