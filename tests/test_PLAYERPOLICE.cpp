/*
 * Exercises the contact handler on the player's vehicle, which passes story triggers and rams on
 * to the level controller. Each test picks a level with startLevel(), then calls the trigger or
 * collision method directly with an object made for the purpose. Some effects are checked right
 * after the call, others only after a frame or a stretch of simulated time, because the story runs
 * as timed stages.
 */
#include "gameplay/PLAYERPOLICE.h"

#include <gtest/gtest.h>

#include "GameplayFixture.h"

namespace bl::test {
namespace {

class PLAYERPOLICETest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Only the scene is built here. The level starts later, in startLevel(), once a test has
        // chosen its number.
        build();
    }

    void startLevel(int32_t level) {
        // Stored before begin(), so the level starts with this number already in place.
        writePref(PrefKey::currentLevel, level);
        begin();
        car = game->PLAYER[0];
        handler = car->getComponent<PLAYERPOLICE>();
    }

    SceneObject& storyTrigger(const std::string& tag) {
        SceneObject& t = make("Trigger " + tag);
        t.setTag(tag);
        return t;
    }

    Ref<SceneObject> car;
    PLAYERPOLICE* handler = nullptr;
};

TEST_F(PLAYERPOLICETest, SecondCutsceneRunsOnTheVehicleAndStopsIt) {
    startLevel(0);
    SceneObject& trigger = storyTrigger("cutscenejeep");
    handler->onTriggerEnter(trigger);
    EXPECT_FALSE(trigger.activeSelf());
    EXPECT_TRUE(active(game->CUSCENE2ND[0]));  // the first stage ran within the contact
    EXPECT_FALSE(driving(car).engineRunning);
    EXPECT_FLOAT_EQ(body(car).drag, 30.0f);
    EXPECT_FALSE(body(car).isKinematic);
    // The routine is the vehicle's: hiding the vehicle ends it, the controller's own go on.
    car->setActive(false);
    // Longer than the 35 seconds or so after which the next test sees the second scene object
    // appear. Its absence therefore shows that the routine ended with the vehicle.
    run(36.0);
    EXPECT_TRUE(active(game->CUSCENE2ND[0]));
    EXPECT_FALSE(active(game->CUSCENE2ND[1]));
}

TEST_F(PLAYERPOLICETest, SecondCutsceneHandsOverToTheCheckpoint) {
    startLevel(0);
    handler->onTriggerEnter(storyTrigger("cutscenejeep"));
    // Just past the first handover. The checkpoint must still be hidden, as it comes only after
    // the second scene, about 51.6 seconds in all.
    run(35.05);
    EXPECT_TRUE(active(game->CUSCENE2ND[1]));
    EXPECT_FALSE(active(game->checkpoint[0]));
    run(16.6);
    EXPECT_FALSE(active(game->CUSCENE2ND[1]));
    EXPECT_TRUE(active(game->checkpoint[0]));
    EXPECT_TRUE(active(game->instruction[5]));
}

TEST_F(PLAYERPOLICETest, WalkingPhaseGivesTheVehicleBack) {
    startLevel(1);
    run(0.2);
    // Switched off by hand so that finding it enabled afterwards proves the trigger did it.
    driving(car).setEnabled(false);
    SceneObject& trigger = storyTrigger("thirdperson");
    handler->onTriggerEnter(trigger);
    EXPECT_FALSE(trigger.activeSelf());
    EXPECT_TRUE(active(game->CAM));
    EXPECT_TRUE(driving(car).enabled());
    // Stops the test before size() - 2, which is unsigned and would wrap to a huge index on a
    // shorter list.
    ASSERT_GE(infos.size(), 2u);
    EXPECT_EQ(infos[infos.size() - 2], "Third Person");
    EXPECT_EQ(infos.back(), "Triggered");
    world().step(kFrame);
    EXPECT_FALSE(active(game->thirdperson[1]));
    EXPECT_TRUE(active(game->ENGINEBUTTON));
    EXPECT_TRUE(active(game->arrows[1]));
}

TEST_F(PLAYERPOLICETest, FightTriggerParksTheVehicleAndBringsTheEnemies) {
    startLevel(3);
    SceneObject& trigger = storyTrigger("shootingperson");
    handler->onTriggerEnter(trigger);
    EXPECT_FALSE(driving(car).engineRunning);
    EXPECT_FLOAT_EQ(body(car).drag, 30.0f);
    // The engine and drag change within the contact itself; that the body has become kinematic is
    // checked after one frame.
    world().step(kFrame);
    EXPECT_TRUE(body(car).isKinematic);
    EXPECT_TRUE(active(game->thirdpersonshooting[0]));
    EXPECT_FALSE(active(game->Enimey[2]));
    run(0.5);
    EXPECT_TRUE(active(game->Enimey[2]));
    EXPECT_TRUE(game->IsLvlStart);
}

TEST_F(PLAYERPOLICETest, OnlyTheStoryTagsActAndEachTriggerOnce) {
    startLevel(2);
    for (const char* tag : {"", "Enemy", "Cutscenejeep", "Player"}) {
        // A trigger that still shows after the contact was ignored, since a recognised one hides
        // itself. "Cutscenejeep" differs from the real tag only in its capital letter.
        SceneObject& trigger = storyTrigger(tag);
        handler->onTriggerEnter(trigger);
        EXPECT_TRUE(trigger.activeSelf()) << tag;
    }
    EXPECT_TRUE(driving(car).engineRunning);
    // In level 2 a fight trigger hides itself but starts nothing: the chase begins the fight.
    SceneObject& trigger = storyTrigger("shootingperson");
    handler->onTriggerEnter(trigger);
    // Twice the half second in which the fight starts in level 3, so a delayed start would be
    // noticed.
    run(1.0);
    EXPECT_FALSE(trigger.activeSelf());
    EXPECT_FALSE(game->IsLvlStart);
}

TEST_F(PLAYERPOLICETest, EveryRamOfASuspectCarCounts) {
    startLevel(4);
    game->decreaseAmount = 0.25f;
    handler->onCollisionEnter(*game->AI_CARS[2]);
    handler->onCollisionEnter(make("Wall"));
    // The same car again: two rams at 0.25 each move the bar by 0.5, and the wall between them
    // adds nothing.
    handler->onCollisionEnter(*game->AI_CARS[2]);
    EXPECT_NEAR(game->slider->fillAmount(), 0.5f, 1e-5);
    EXPECT_TRUE(active(game->IMAGESLIDER));
}

TEST_F(PLAYERPOLICETest, HandlerWithoutControllerReportsAndDoesNothing) {
    startLevel(0);
    handler->Game = nullptr;
    SceneObject& trigger = storyTrigger("cutscenejeep");
    handler->onTriggerEnter(trigger);
    handler->onCollisionEnter(*game->AI_CARS[0]);
    // Still visible, so the missing controller is noticed before the trigger is hidden and the
    // contact is not used up.
    EXPECT_TRUE(trigger.activeSelf());
    EXPECT_TRUE(loggedError("PLAYERPOLICE on /Level/Police0: Game is not set"));
}

}  // namespace
}  // namespace bl::test
