// One headless frame of the biggest fight on foot (level 4's hideout gang, five fighters) with
// every enemy fighting: they have seen the officer, close in and fire their bursts, while the
// officer holds the trigger. The officer's health is topped up so the fight never ends.
#include <benchmark/benchmark.h>

#include <string>

#include "gameplay/GAMEPLAYPOLICE.h"
#include "gameplay/PLAYERPOLICE.h"
#include "menu/PlayerSelectionController.h"
#include "physics/PhysicsWorld.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Registry.h"
#include "platform/SceneFile.h"
#include "platform/ShooterKit.h"
#include "platform/StandIn.h"
#include "platform/World.h"
#include "shooter/OnFootControls.h"
#include "shooter/ShooterEnemyKit.h"
#include "startup/PreferenceKeys.h"

namespace bl::bench {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void run(World& world, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) world.step(kFrame);
}

void FightFrame_level4_allEnemiesFighting(benchmark::State& state) {
    registerGameClasses(Registry::instance());
    Log::setSink([](LogLevel, std::string_view) {});
    PreferenceStore store{""};
    PreferenceStore::setCurrent(&store);
    GAMEPLAYPOLICE::_instance = {};
    PlayerSelectionController::currentPlayer = 0;
    writePref(PrefKey::currentLevel, 4);
    {
        World world;
        PhysicsWorld physics{world};
        JsonSceneSource source{BL_DATA_DIR};
        world.setSceneSource(&source);
        if (!world.loadSceneNow("Gameplay")) {
            state.SkipWithError("the Gameplay scene did not load");
            return;
        }
        auto* game = world.findFirst<GAMEPLAYPOLICE>();
        world.step(kFrame);
        game->skip();
        run(world, 2.0);
        game->ENGINE();
        run(world, 0.5);
        SceneObject* car = game->PLAYER[0].get();
        car->setPosition(Vec3(4490, 0, 790));
        for (SceneObject* root : world.roots())
            for (SceneObject* child : root->children())
                if (child->activeInHierarchy() && child->tag() == "shootingperson")
                    car->getComponent<PLAYERPOLICE>()->onTriggerEnter(*child);
        run(world, 1.0);
        // Out from behind the car, into the open.
        SceneObject& self =
            game->thirdpersonshooting[0].get()->getComponent<ShooterPlayer>()->object();
        self.setPosition(Vec3(4500, 0, 800));
        run(world, 3.0);
        auto* officer = game->thirdpersonshooting[0]->getComponent<ShooterPlayer>();
        officer->damage = 0;  // the fight goes on
        officer->headshotDamage = 0;
        scriptedOnFoot().fire = true;
        int fighting = 0;
        for (Component* c : world.findAll(typeid(ShooterEnemy)))
            if (c->isActiveAndEnabled() &&
                static_cast<ShooterEnemy*>(c)->kit().state == ShooterEnemyKit::State::Fighting)
                ++fighting;
        if (fighting != 5) {
            state.SkipWithError(("only " + std::to_string(fighting) + " enemies fight").c_str());
            return;
        }
        for (auto _ : state) {
            officer->health = 100;
            world.step(kFrame);
        }
        scriptedOnFoot() = ScriptedOnFoot{};
    }
    Log::setSink({});
    PreferenceStore::setCurrent(nullptr);
    GAMEPLAYPOLICE::_instance = {};
}
BENCHMARK(FightFrame_level4_allEnemiesFighting);

}  // namespace
}  // namespace bl::bench
