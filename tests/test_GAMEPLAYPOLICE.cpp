/*
 * Plays the level controller through a whole built scene: choosing level and vehicle, the chase,
 * the fight on foot, reward and unlock, pause, skip, death and moving on. Most tests store
 * preferences, start a level, force a situation by switching objects or calling the controller
 * directly, and then step time and look at panels, stored values and the clock. Preferences and
 * the static vehicle index carry the choices into the scene, so they have to be set before it
 * begins. Delayed steps are tested by stopping just before and just after they are due.
 */
#include "gameplay/GAMEPLAYPOLICE.h"

#include <gtest/gtest.h>

#include <limits>

#include "GameplayFixture.h"
#include "packages/physics/RigidBody.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/MobileControlMode.h"

namespace bl::test {
namespace {

// Builds the scene for each test but does not begin it, which leaves room to write preferences
// first. Tests that need a running level call startLevel.
class GAMEPLAYPOLICETest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        build();
    }

    void startLevel(int32_t level, int32_t vehicle = 0) {
        // Both choices must be in place before begin, because the scene's start reads them to pick
        // the level and vehicle.
        writePref(PrefKey::currentLevel, level);
        PlayerSelectionController::currentPlayer = vehicle;
        begin();
    }

    void fresh() {
        // Gives each table row its own scene within one test. Rows write their preferences after
        // this call, since the rebuild starts them over: the reward rows expect 500 each time, not
        // a growing sum.
        TearDown();
        SetUp();
    }

    // The on-foot fight of the level is running: its enemy group is up and the check armed.
    void fightRunning(int32_t group) {
        // Both halves are needed: the win check acts only when armed, and an active group keeps it
        // from firing on the next frame.
        game->Enimey[group]->setActive(true);
        game->IsLvlStart = true;
    }
};

TEST_F(GAMEPLAYPOLICETest, SceneStartPlacesTheChosenVehicleInTheChosenLevel) {
    startLevel(2, 1);
    EXPECT_EQ(game->LEVELINDEX, 2);
    EXPECT_TRUE(active(game->LEVEL[2]));
    EXPECT_FALSE(active(game->LEVEL[0]));
    EXPECT_TRUE(active(game->PLAYER[1]));
    EXPECT_FALSE(active(game->PLAYER[0]));
    // The starting place follows the level, 2, and not the vehicle, 1.
    EXPECT_EQ(game->PLAYER[1]->position(), game->POS[2]->position());
    EXPECT_TRUE(active(game->CUTSCENE[2]));
    EXPECT_FALSE(active(game->sirenbuttonoff));
    EXPECT_TRUE(errors.empty());
}

TEST_F(GAMEPLAYPOLICETest, TamperedIndicesAreReportedAndSkipped) {
    // A preference file edited by hand, a vehicle index from a longer garage.
    startLevel(9, 5);
    run(1.0);
    EXPECT_TRUE(loggedError("LEVEL[9] is out of range (5 entries)"));
    EXPECT_TRUE(loggedError("PLAYER[5] is out of range (2 entries)"));
    EXPECT_TRUE(loggedError("POS[9]"));
    // These calls also use the chosen vehicle, so they must get through an index of 5 in a list of
    // 2 without touching an entry.
    game->pause();
    game->resume();
    game->sirenon();
    EXPECT_TRUE(loggedError("policesirens[5]"));
    // No opening runs for a level that does not exist, and the completion check stays quiet.
    game->IsLvlStart = true;
    run(0.1);
    EXPECT_FALSE(active(game->panel[0]));
}

TEST_F(GAMEPLAYPOLICETest, StoredControlModeAppliesOnlyTheMenuNumbering) {
    struct Case {
        int32_t stored;
        const char* steeringSprite;
        const char* touchSprite;
        MobileControlMode mode;
    };
    const Case cases[] = {
        {0, "steering_on", "touch_off", MobileControlMode::SteeringWheel},
        {1, "steering_off", "touch_on", MobileControlMode::TouchScreen},
        {2, "editor_steering", "editor_touch", MobileControlMode::Joystick},
        {3, "editor_steering", "editor_touch", MobileControlMode::Joystick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writePref(PrefKey::controlMode, c.stored);
        // Mode and sprites start at values that rows 0 and 1 never produce, so a setting left
        // alone can be told from one that was applied.
        setMobileControlMode(MobileControlMode::Joystick);
        game->sTEERING_button->setSprite({"editor_steering"});
        game->Touchscreen_Button->setSprite({"editor_touch"});
        game->SteeringControls();
        EXPECT_EQ(game->sTEERING_button->sprite().name, c.steeringSprite);
        EXPECT_EQ(game->Touchscreen_Button->sprite().name, c.touchSprite);
        EXPECT_EQ(mobileControlMode(), c.mode);
    }
}

// The level's buttons store 2 for touch and 3 for the wheel, while the menu numbering uses 1 and
// 0. One preference therefore holds two numberings, and a change to either side has to keep them
// apart.
TEST_F(GAMEPLAYPOLICETest, LevelButtonsStoreTheLevelNumbering) {
    startLevel(3);
    game->Arrowcontrols_Funct();
    EXPECT_EQ(readPref(PrefKey::controlMode), 2);
    EXPECT_EQ(mobileControlMode(), MobileControlMode::TouchScreen);
    game->SteeringControls_Funct();
    EXPECT_EQ(readPref(PrefKey::controlMode), 3);
    EXPECT_EQ(mobileControlMode(), MobileControlMode::SteeringWheel);
    EXPECT_EQ(game->sTEERING_button->sprite().name, "steering_on");
}

TEST_F(GAMEPLAYPOLICETest, FightIsWonOnlyWhenArmedAndNoEnemyIsActive) {
    startLevel(1);
    run(0.1);
    // Armed but the group's fighter still stands.
    fightRunning(0);
    run(0.1);
    EXPECT_FALSE(active(game->panel[0]));
    // Every enemy gone but the check not armed.
    game->IsLvlStart = false;
    game->Enimey[0]->child(0)->getComponent<ShooterEnemy>()->takeLethalHit();
    run(0.1);
    EXPECT_FALSE(active(game->panel[0]));
    EXPECT_EQ(readPref(PrefKey::money), 0);
    game->IsLvlStart = true;
    // A single frame is enough here, as level 1 has no finish cutscene. The check disarms itself
    // in that frame, so the 500 is paid once.
    world().step(kFrame);
    EXPECT_TRUE(active(game->panel[0]));
    EXPECT_FALSE(game->IsLvlStart);
    EXPECT_EQ(readPref(PrefKey::money), 500);
}

TEST_F(GAMEPLAYPOLICETest, FinishCutsceneDelaysTheRewardInLevelsZeroTwoAndFour) {
    struct Case {
        int32_t level, group, finish;
        double wait;
    };
    for (const Case c : {Case{0, 4, 0, 8.2}, Case{2, 1, 1, 8.0}, Case{4, 3, 2, 8.0}}) {
        SCOPED_TRACE(c.level);
        fresh();
        startLevel(c.level);
        fightRunning(c.group);
        game->Enimey[c.group]->setActive(false);
        world().step(kFrame);
        EXPECT_TRUE(active(game->FINISHCUTSCNE[c.finish]));
        EXPECT_FALSE(active(game->panel[0]));
        // Brackets the delay: for level 0 the panel is still hidden at about 8.15 s and must be up
        // by 8.25 s.
        run(c.wait - 0.05);
        EXPECT_FALSE(active(game->panel[0]));
        run(0.1);
        EXPECT_TRUE(active(game->panel[0]));
        EXPECT_FALSE(active(game->FINISHCUTSCNE[c.finish]));
        EXPECT_EQ(readPref(PrefKey::money), 500);
        // A win adds one to the stored value and does not jump to the level won: level 2 with 0
        // stored gives 1. Level 4 is the last and opens nothing.
        EXPECT_EQ(readPref(PrefKey::unlockedLevel), c.level == 4 ? 0 : 1);
    }
}

TEST_F(GAMEPLAYPOLICETest, UnlockComparesTheLevelWonNotTheAdvancedIndex) {
    struct Case {
        int32_t level, unlocked;
        bool nextFirst;
        int32_t expected;
    };
    const Case cases[] = {
        {1, 1, false, 2},  // the highest level won opens the next
        {1, 3, false, 3},  // a replay opens nothing
        {3, 3, true, 4},   // next pressed within the 0.5 s still unlocks what was earned
        {1, 2, true, 2},   // ... and nothing more: the advanced index is not the level won
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 10 + c.unlocked);
        fresh();
        writePref(PrefKey::unlockedLevel, c.unlocked);
        startLevel(c.level);
        fightRunning(c.level == 1 ? 0 : 2);
        game->Enimey[c.level == 1 ? 0 : 2]->setActive(false);
        world().step(kFrame);
        // In the last row next moves the stored level from 1 to 2, which equals the unlocked
        // value; comparing that would wrongly open level 3. The level won, 1, is below 2, so
        // nothing opens.
        if (c.nextFirst) game->next();
        run(0.6);
        EXPECT_EQ(readPref(PrefKey::unlockedLevel), c.expected);
        EXPECT_FALSE(game->isInvoking("completegame"));
    }
}

TEST_F(GAMEPLAYPOLICETest, EndOfChaseStartsTheFightOnlyInTheChaseLevels) {
    struct Case {
        int32_t level;
        int suspect, group, person;  // -1: no end-of-chase step in this level
    };
    const Case cases[] = {
        {0, 0, 4, 1}, {1, -1, -1, -1}, {2, 1, 1, 0}, {3, -1, -1, -1}, {4, -1, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        fresh();
        startLevel(c.level);
        // One call empties the bar with the amount set up here, so every row reaches the end of
        // the bar, and only levels 0 and 2 go on to a fight.
        game->DecreaseSliderValue();
        EXPECT_FLOAT_EQ(game->slider->fillAmount(), 0.0f);
        const bool chase = c.suspect >= 0;
        EXPECT_EQ(game->IsLvlStart, chase);
        EXPECT_EQ(body(game->PLAYER[0]).isKinematic, chase);
        EXPECT_EQ(active(game->IMAGESLIDER), !chase);
        EXPECT_EQ(active(game->thirdpersonshooting[0]), chase);
        if (!chase) continue;
        EXPECT_FALSE(driving(game->PLAYER[0]).engineRunning);
        EXPECT_FLOAT_EQ(body(game->PLAYER[0]).drag, 30.0f);
        SceneObject& suspect = *game->AI_CARS[c.suspect];
        EXPECT_FALSE(suspect.getComponent<AIDriver>()->enabled());
        EXPECT_TRUE(suspect.getComponent<RigidBody>()->isKinematic);
        EXPECT_FALSE(active(game->person[c.person]));
        EXPECT_TRUE(active(game->Enimey[c.group]));
        // The group is moved to the level's own spawn point, so its position is compared with that
        // and not with where it was built.
        const auto& spawn = c.level == 0 ? game->ENEMYPOSITIN1 : game->ENEMYPOSITIN3;
        EXPECT_EQ(game->Enimey[c.group]->position(), spawn->position());
        EXPECT_FALSE(active(game->CANVAS));
    }
}

TEST_F(GAMEPLAYPOLICETest, RamsLowerTheBarStepByStepAndAreIgnoredOnceCompleted) {
    startLevel(0);
    game->decreaseAmount = 0.4f;
    game->DecreaseSliderValue();
    game->DecreaseSliderValue();
    // A full bar of 1 less two rams of 0.4 leaves 0.2. A third would empty it and start the fight,
    // which the completed flag must prevent.
    EXPECT_NEAR(game->slider->fillAmount(), 0.2f, 1e-5);
    EXPECT_FALSE(game->IsLvlStart);
    game->levelCompleted = true;
    game->DecreaseSliderValue();
    EXPECT_NEAR(game->slider->fillAmount(), 0.2f, 1e-5);
}

TEST_F(GAMEPLAYPOLICETest, PauseFreezesAfterATenthAndAnEarlyResumeCancelsTheFreeze) {
    startLevel(3);
    run(20.0);  // past the opening
    game->pause();
    EXPECT_TRUE(active(game->panel[2]));
    EXPECT_FALSE(driving(game->PLAYER[0]).engineRunning);
    run(0.05);
    EXPECT_DOUBLE_EQ(world().clock().timeScale, 1.0);
    game->pause();  // pressed twice: neither freeze may outlive the resume
    game->resume();
    // Runs well past the tenth of a second, so a freeze still pending from either press would show
    // up.
    run(0.3);
    EXPECT_DOUBLE_EQ(world().clock().timeScale, 1.0);
    EXPECT_FALSE(active(game->panel[2]));
    EXPECT_TRUE(driving(game->PLAYER[0]).engineRunning);
    EXPECT_TRUE(driving(game->DUMMYPLAYER[0]).engineRunning);

    game->pause();
    run(0.15);
    EXPECT_DOUBLE_EQ(world().clock().timeScale, 0.0);
    game->resume();
    // Checked without a step in between: at time scale 0 a delayed resume would never come due.
    EXPECT_DOUBLE_EQ(world().clock().timeScale, 1.0);
    EXPECT_FLOAT_EQ(game->sirensound->getComponent<AudioSource>()->volume(), 1.0f);
}

TEST_F(GAMEPLAYPOLICETest, LeavingThePausePanelBeforeTheFreezeCancelsIt) {
    // Home waits 4 s of game time: a late freeze would hold the loading screen for good.
    for (const bool home : {true, false}) {
        SCOPED_TRACE(home ? "home" : "restart");
        fresh();
        startLevel(3);
        run(20.0);
        game->pause();
        // Half of the tenth has passed, so the freeze is still pending when the panel is left.
        run(0.05);
        if (home)
            game->home();
        else
            game->restart();
        run(0.3);
        EXPECT_DOUBLE_EQ(world().clock().timeScale, 1.0);
    }
}

TEST_F(GAMEPLAYPOLICETest, SkipFastForwardsAndTheOpeningEndsAtNormalSpeed) {
    startLevel(3);
    game->instruction[9]->setActive(true);
    game->skip();
    EXPECT_FALSE(active(game->skipbutton));
    run(0.15);
    EXPECT_DOUBLE_EQ(world().clock().timeScale, 50.0);
    EXPECT_TRUE(active(game->instruction[6]));
    EXPECT_FALSE(active(game->instruction[9]));
    // At 50 times speed, 18 s of game time take 0.36 s of run time.
    run(0.5);  // 18 s of game time pass in well under half a second
    EXPECT_DOUBLE_EQ(world().clock().timeScale, 1.0);
    EXPECT_TRUE(active(game->instruction[3]));
    EXPECT_TRUE(driving(game->PLAYER[0]).enabled());
    // Enabled and running are separate states: the opening hands over the controls with the engine
    // still off.
    EXPECT_FALSE(driving(game->PLAYER[0]).engineRunning);
}

TEST_F(GAMEPLAYPOLICETest, PlayerDeathShowsTheFailPanelAndTakesMoneyWithoutWrapping) {
    struct Case {
        int32_t before, after;
    };
    // Death costs 100, and the balance may go below zero. In the last row only 50 remain above the
    // smallest value, so the result stops there instead of wrapping to a large positive sum.
    const Case cases[] = {
        {100, 0},
        {0, -100},
        {std::numeric_limits<int32_t>::min() + 50, std::numeric_limits<int32_t>::min()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        fresh();
        writePref(PrefKey::money, c.before);
        startLevel(1, 1);
        game->thirdpersonshooting[1]->setActive(true);
        game->thirdpersonshooting[1]->getComponent<ShooterPlayer>()->takeLethalHit();
        EXPECT_TRUE(fail->activeSelf());
        EXPECT_FALSE(active(game->thirdpersonshooting[1]));
        EXPECT_EQ(readPref(PrefKey::money), c.after);
    }
}

TEST_F(GAMEPLAYPOLICETest, NextAdvancesTheStoredLevelWithoutWrapping) {
    startLevel(4);
    // Written after the start on purpose: next must advance the stored value. Counting from the
    // running level, 4, would store 5.
    writePref(PrefKey::currentLevel, std::numeric_limits<int32_t>::max());
    game->next();
    EXPECT_EQ(readPref(PrefKey::currentLevel), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(game->isInvoking("nextbtn"));
    EXPECT_TRUE(game->isInvoking("loadgameplay"));
    EXPECT_TRUE(active(game->loading));
}

}  // namespace
}  // namespace bl::test
