// One headless frame of the biggest fight on foot (level 4's hideout gang, five fighters) with
// every enemy fighting: they have seen the officer, close in and fire their bursts, while the
// officer holds the trigger. The officer's health is topped up so the fight never ends.
#include <benchmark/benchmark.h>

#include <string>

#include "GameplayScene.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "shooter/OnFootControls.h"
#include "shooter/ShooterEnemyKit.h"

namespace bl::bench {
namespace {

void FightFrame_level4_allEnemiesFighting(benchmark::State& state) {
    GameplayScene scene(4, Phase::Driving);
    if (!scene.game) {
        state.SkipWithError("the Gameplay scene did not load");
        return;
    }
    // Driven to the hideout; out of the car and into the open.
    scene.game->PLAYER[0]->setPosition(Vec3(4490, 0, 790));
    scene.startFight(4);
    scene.run(1.0);
    auto* officer = scene.game->thirdpersonshooting[0]->getComponent<ShooterPlayer>();
    officer->object().setPosition(Vec3(4500, 0, 800));
    scene.run(3.0);
    officer->damage = 0;  // the fight goes on
    officer->headshotDamage = 0;
    scriptedOnFoot().fire = true;
    int fighting = 0;
    for (Component* c : scene.world.findAll(typeid(ShooterEnemy)))
        if (c->isActiveAndEnabled() &&
            static_cast<ShooterEnemy*>(c)->kit().state == ShooterEnemyKit::State::Fighting)
            ++fighting;
    if (fighting == 5) {
        for (auto _ : state) {
            officer->health = 100;
            scene.world.step(kFrame);
        }
    } else {
        state.SkipWithError(("only " + std::to_string(fighting) + " enemies fight").c_str());
    }
    scriptedOnFoot() = ScriptedOnFoot{};
}
BENCHMARK(FightFrame_level4_allEnemiesFighting);

}  // namespace
}  // namespace bl::bench
