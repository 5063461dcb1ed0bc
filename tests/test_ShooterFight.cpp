// Every level's fight on foot, from the real scene file, played by a careful bot: it turns to
// the nearest enemy no faster than a player with a mouse, waits a moment before it fires, and
// shoots only when its aim is on the body (never for the head). The enemy groups are tuned so
// that such a player wins every level on the first or second try.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/RunSeed.h"
#include "engine/StandIn.h"
#include "engine/World.h"
#include "gameplay/GAMEPLAYPOLICE.h"
#include "gameplay/PLAYERPOLICE.h"
#include "menu/PlayerSelectionController.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "physics/PhysicsWorld.h"
#include "prefs/PreferenceStore.h"
#include "scene/SceneFile.h"
#include "shooter/Fighters.h"
#include "shooter/OnFootControls.h"
#include "shooter/Raycast.h"
#include "shooter/ShooterPlayerKit.h"
#include "startup/PreferenceKeys.h"

namespace bl {
namespace {

constexpr double kFrame = 1.0 / 60.0;

enum class Outcome { Won, Lost, Undecided };

struct Bot {
    float turnRate = 120.0f;  // degrees per second
    float reaction = 0.5f;    // seconds on a new target before the first shot
    float walkUntil = 40.0f;  // walks toward enemies farther than this
    float shake = 0.6f;       // degrees the hand wavers either side of the aim
};

float turnBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

struct Fight {
    PreferenceStore store{""};
    World world;
    PhysicsWorld physics{world};  // cars, walls and the rays as the game has them
    JsonSceneSource source{BL_DATA_DIR};
    GAMEPLAYPOLICE* game = nullptr;
    ShooterPlayer* officer = nullptr;

    Fight(int32_t level, Vec3 carSpot, uint64_t seed) {
        registerGameClasses(Registry::instance());
        Log::setSink([](LogLevel, std::string_view) {});
        PreferenceStore::setCurrent(&store);
        GAMEPLAYPOLICE::_instance = {};
        PlayerSelectionController::currentPlayer = 0;
        scriptedOnFoot() = ScriptedOnFoot{};
        setRunSeed(seed);
        writePref(PrefKey::currentLevel, level);
        world.setSceneSource(&source);
        if (!world.loadSceneNow("Gameplay")) return;
        game = world.findFirst<GAMEPLAYPOLICE>();
        world.step(kFrame);
        game->skip();
        run(2.0);
        game->ENGINE();
        run(0.5);
        // Driven to the place of the fight.
        SceneObject* car = game->PLAYER[0].get();
        car->setPosition(carSpot);
        if (level == 2) {
            // The chase stopped the getaway car short of the rest area, heading north: its gang
            // waits 40 m ahead of it, where the story has them.
            SceneObject* suspect = game->AI_CARS[1].get();
            suspect->setPosition(Vec3(2420, 0, 785));
            suspect->setRotation(Quat(1, 0, 0, 0));
            run(kFrame);
        }
        if (level == 0 || level == 2) {
            game->decreaseAmount = 1.0f;
            game->DecreaseSliderValue();
        } else {
            for (SceneObject* root : world.roots())
                for (SceneObject* child : root->children())
                    if (child->activeInHierarchy() && child->tag() == "shootingperson")
                        car->getComponent<PLAYERPOLICE>()->onTriggerEnter(*child);
        }
        run(0.6);
        officer = game->thirdpersonshooting[0]->getComponent<ShooterPlayer>();
    }

    ~Fight() {
        scriptedOnFoot() = ScriptedOnFoot{};
        setRunSeed(1);
        Log::setSink({});
        PreferenceStore::setCurrent(nullptr);
        GAMEPLAYPOLICE::_instance = {};
    }

    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) world.step(kFrame);
    }

    Outcome outcome() const {
        if (game->panel[0]->activeSelf()) return Outcome::Won;
        if (officer->FAIL->activeSelf()) return Outcome::Lost;
        return Outcome::Undecided;
    }

    // Plays until the fight ends or `seconds` have gone.
    Outcome play(const Bot& bot, double seconds) {
        const SceneObject* target = nullptr;
        float onTarget = 0;
        Random64 hand(runSeed() + 7);
        for (double t = 0; t < seconds && outcome() == Outcome::Undecided; t += kFrame) {
            ScriptedOnFoot& input = scriptedOnFoot();
            input = ScriptedOnFoot{};
            if (!officer->dead() && officer->isActiveAndEnabled()) {
                const SceneObject* nearest = nullptr;
                float best = 1e9f;
                for (Component* c : world.findAll(typeid(ShooterEnemy))) {
                    if (!c->isActiveAndEnabled()) continue;
                    const Vec3 d = c->object().position() - officer->object().position();
                    const float distance = std::sqrt(d.x * d.x + d.z * d.z);
                    if (distance < best) {
                        best = distance;
                        nearest = &c->object();
                    }
                }
                if (nearest != target) {
                    target = nearest;
                    onTarget = 0;
                }
                if (target) {
                    OnFootMover& mover = officer->kit().mover;
                    const Vec3 d = target->position() - officer->object().position();
                    const float want = glm::degrees(std::atan2(d.x, d.z));
                    const float error = turnBetween(mover.yaw, want);
                    const auto step = static_cast<float>(bot.turnRate * kFrame);
                    mover.yaw = wrapDegrees(mover.yaw + std::clamp(error, -step, step) +
                                            hand.signedUnit() * bot.shake);
                    mover.pitch = 0;
                    onTarget += static_cast<float>(kFrame);
                    const float miss = best * std::sin(glm::radians(std::fabs(error)));
                    input.fire = onTarget >= bot.reaction && miss < 0.3f;
                    // Out from behind the car (or whatever else is in the way).
                    const Vec3 gun = officer->object().position() + Vec3(0, kGunHeight, 0);
                    auto first = castShooterRay(gun, mover.forward(), 200.0f, &officer->object());
                    const bool clear = first && first->object->getComponent<ShooterEnemy>();
                    if (best > bot.walkUntil || !clear) {
                        input.moveHeld = true;
                        input.moveZ = 1;
                    }
                }
            }
            world.step(kFrame);
        }
        return outcome();
    }
};

struct LevelFight {
    int32_t level;
    Vec3 carSpot;  // where the police car stops for the fight
};

const LevelFight kFights[] = {
    {0, Vec3(470, 0, 470)},  {1, Vec3(1245, 0, 280)}, {2, Vec3(2400, 0, 790)},
    {3, Vec3(3300, 0, 300)}, {4, Vec3(4490, 0, 790)},
};

TEST(ShooterFight, ACarefulPlayerWinsEveryLevelOnTheFirstOrSecondTry) {
    const Bot careful;
    for (const LevelFight& f : kFights) {
        int wins = 0;
        int firstWin = 0;
        std::string healths;
        for (uint64_t attempt = 1; attempt <= 6; ++attempt) {
            Fight fight(f.level, f.carSpot, attempt);
            ASSERT_NE(fight.game, nullptr);
            ASSERT_TRUE(fight.game->IsLvlStart) << "level " << f.level;
            const Outcome o = fight.play(careful, 90.0);
            EXPECT_NE(o, Outcome::Undecided) << "level " << f.level << " try " << attempt;
            if (o == Outcome::Won) {
                ++wins;
                if (!firstWin) firstWin = static_cast<int>(attempt);
            }
            healths += " " + std::to_string(fight.officer->health);
        }
        std::printf("level %d: %d of 6 won, health left:%s\n", f.level, wins, healths.c_str());
        EXPECT_GE(firstWin, 1) << "level " << f.level;
        EXPECT_LE(firstWin, 2) << "level " << f.level;
        EXPECT_GE(wins, 4) << "level " << f.level;
    }
}

TEST(ShooterFight, APlayerWhoNeverFiresLosesEveryLevel) {
    for (const LevelFight& f : kFights) {
        Fight fight(f.level, f.carSpot, 1);
        ASSERT_NE(fight.game, nullptr);
        Bot idle;
        idle.reaction = 1e9f;  // never fires
        idle.walkUntil = 30.0f;
        EXPECT_EQ(fight.play(idle, 120.0), Outcome::Lost) << "level " << f.level;
    }
}

}  // namespace
}  // namespace bl
