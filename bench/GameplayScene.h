/*
 * Builds a live level in the constructor by calling the game's own methods between fixed 1/60 s
 * steps, then leaves the world for the caller to step on. The later phases pass through the
 * opening and the start of driving first, and the constructor returns as soon as the asked phase
 * should be reached. inPhase then tells whether it was. The log sink, the current preference store
 * and the game's static instance are shared by the whole process, so only one scene may exist at a
 * time.
 */
#pragma once

// The gameplay scene from the real scene file, with real physics, brought to a phase of a level:
// the opening cutscene, driving, the chase, the fight on foot, the pause or the completion panel.

#include <string>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/StandIn.h"
#include "engine/World.h"
#include "gameplay/GAMEPLAYPOLICE.h"
#include "gameplay/PLAYERPOLICE.h"
#include "menu/PlayerSelectionController.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/vehicle/DrivingControls.h"
#include "physics/PhysicsWorld.h"
#include "prefs/PreferenceStore.h"
#include "scene/SceneFile.h"
#include "startup/PreferenceKeys.h"

namespace bl::bench {

constexpr double kFrame = 1.0 / 60.0;

enum class Phase { Opening, Driving, Chase, Fight, Paused, Completed };

struct GameplayScene {
    PreferenceStore store{""};
    World world;
    PhysicsWorld physics{world};
    JsonSceneSource source{BL_DATA_DIR};
    GAMEPLAYPOLICE* game = nullptr;

    GameplayScene(int32_t level, Phase phase) {
        registerGameClasses(Registry::instance());
        Log::setSink([](LogLevel, std::string_view) {});
        PreferenceStore::setCurrent(&store);
        GAMEPLAYPOLICE::_instance = {};
        PlayerSelectionController::currentPlayer = 0;
        writePref(PrefKey::currentLevel, level);
        world.setSceneSource(&source);
        // After a failed load game stays null, so check it before calling inPhase or startFight,
        // which dereference it.
        if (!world.loadSceneNow("Gameplay")) return;
        game = world.findFirst<GAMEPLAYPOLICE>();
        world.step(kFrame);
        if (phase == Phase::Opening) return;
        game->skip();
        run(2.0);
        game->ENGINE();
        run(0.5);
        if (phase == Phase::Driving || phase == Phase::Chase) return;
        if (phase == Phase::Paused) {
            game->pause();
            run(0.5);
            return;
        }
        startFight(level);
        run(1.0);
        if (phase == Phase::Fight) return;
        // No frame runs between hits, so the loop ends only if a hit enemy stops being found by
        // its tag at once.
        while (SceneObject* enemy = world.findWithTag("Enemy"))
            enemy->getComponent<ShooterEnemy>()->takeLethalHit();
        run(10.0);
    }

    // The body runs before the members are destroyed, so the process-wide pointers are cleared
    // while the store and world still exist.
    ~GameplayScene() {
        resetDrivingControls();
        Log::setSink({});
        PreferenceStore::setCurrent(nullptr);
        GAMEPLAYPOLICE::_instance = {};
    }

    void startFight(int32_t level) {
        if (level == 0 || level == 2) {
            game->decreaseAmount = 1.0f;
            game->DecreaseSliderValue();
            return;
        }
        SceneObject* vehicle = game->PLAYER[0].get();
        // Only direct children of roots are searched, and the first active match starts the fight;
        // with no match nothing happens and inPhase(Phase::Fight) can show it.
        for (SceneObject* root : world.roots())
            for (SceneObject* child : root->children())
                if (child->activeInHierarchy() && child->tag() == "shootingperson") {
                    vehicle->getComponent<PLAYERPOLICE>()->onTriggerEnter(*child);
                    return;
                }
    }

    bool inPhase(Phase phase) const {
        const bool enemies = world.findWithTag("Enemy") != nullptr;
        switch (phase) {
            case Phase::Opening:
                return game->skipbutton->activeSelf();
            case Phase::Driving:
            case Phase::Chase:
                return game->CANVAS->activeSelf() && !game->IsLvlStart;
            case Phase::Fight:
                return game->IsLvlStart && enemies;
            case Phase::Paused:
                return world.clock().timeScale == 0.0;
            case Phase::Completed:
                return game->panel[0]->activeSelf() && !enemies;
        }
        return false;
    }

    void run(double seconds) {
        // Whole frames only: 0.5 s takes about 30 steps, and rounding in the sum can add one.
        for (double t = 0; t < seconds; t += kFrame) world.step(kFrame);
    }
};

}  // namespace bl::bench
