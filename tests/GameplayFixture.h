/*
 * Gives each test its own world and preference store, and gathers what is logged in two lists the
 * test can search. SetUp() prepares the process-wide state, build() creates the objects and wires
 * them into the controller, begin() wakes them and run() advances time. Whatever a test wants in
 * place before the controller starts has to be changed between build() and begin(). The lookups at
 * the end read the state of objects reached through the controller's own lists.
 */
#pragma once

// A small gameplay scene built in code: the level controller with every array it indexes, two
// police vehicles with the contact handler, a dummy vehicle, suspect cars and enemy groups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/CallAds.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "gameplay/GAMEPLAYPOLICE.h"
#include "gameplay/NextTrigger.h"
#include "gameplay/PLAYERPOLICE.h"
#include "menu/PlayerSelectionController.h"
#include "packages/physics/RigidBody.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/MobileControlMode.h"
#include "packages/vehicle/VehicleController.h"
#include "prefs/PreferenceStore.h"
#include "startup/PreferenceKeys.h"
#include "ui/Widgets.h"

namespace bl {
void registerGameplayClasses(Registry& registry);
void registerGameplayStandIns(Registry& registry);
}  // namespace bl

namespace bl::test {

inline void registerGameplayOnce() {
    Registry& r = Registry::instance();
    if (!r.findClass("VehicleController")) registerGameplayStandIns(r);
    if (!r.findClass("GAMEPLAYPOLICE")) registerGameplayClasses(r);
}

class GameplayFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        registerGameplayOnce();
        // A fresh store and world: SetUp may run again inside a test, for each row of a table.
        world_.reset();
        // The old world is gone by now, so its objects were destroyed while the store they could
        // still reach as the current one existed.
        store_ = std::make_unique<PreferenceStore>("");
        world_ = std::make_unique<World>();
        errors.clear();
        infos.clear();
        PreferenceStore::setCurrent(store_.get());
        // The sink captures this fixture, so TearDown() has to remove it. Every level other than
        // Error lands in infos.
        Log::setSink([this](LogLevel level, std::string_view text) {
            (level == LogLevel::Error ? errors : infos).emplace_back(text);
        });
        // Statics live for a run; every test is a run of its own.
        GAMEPLAYPOLICE::_instance = {};
        CallAds::instance = {};
        PlayerSelectionController::currentPlayer = 0;
        resetMobileControlMode();
    }

    void TearDown() override {
        // The sink goes first because errors and infos, declared after world_, are destroyed
        // before it; a message logged while the world is torn down would otherwise be written to
        // dead lists.
        Log::setSink({});
        PreferenceStore::setCurrent(nullptr);
        GAMEPLAYPOLICE::_instance = {};
        PlayerSelectionController::currentPlayer = 0;
        resetMobileControlMode();
    }

    SceneObject& make(const std::string& name, bool active = true) {
        SceneObject& o = world().createObject(name, root);
        o.setActive(active);
        return o;
    }

    // Names are numbered from zero, so many("Level", 5) makes Level0 to Level4. They start
    // inactive unless told otherwise, and a count of 0 gives an empty list.
    GAMEPLAYPOLICE::Objects many(const std::string& name, int count, bool active = false) {
        GAMEPLAYPOLICE::Objects list;
        for (int i = 0; i < count; ++i) list.emplace_back(&make(name + std::to_string(i), active));
        return list;
    }

    // The controller needs the body beside it: without a RigidBody its fixedUpdate() zeroes speed
    // and revs and returns before driving anything.
    SceneObject& vehicle(const std::string& name, bool active) {
        SceneObject& o = make(name, active);
        o.addComponent<VehicleController>();
        o.addComponent<RigidBody>();
        return o;
    }

    // The controller and its scene; nothing has woken yet (call begin()).
    void build() {
        // This comes before any make(), which hangs its objects under root; begin() then wakes
        // them all through that one object.
        root = &world().createObject("Level");
        controllerObject = &make("Controller");
        game = controllerObject->addComponent<GAMEPLAYPOLICE>();
        GAMEPLAYPOLICE& g = *game;
        g.LEVEL = many("Level", 5);
        g.POS = many("Start", 5, true);
        // The starts stand apart at x = 0, 10, 20, 30 and 40, so a car's position tells which one
        // it was put on.
        for (int i = 0; i < 5; ++i) g.POS[i]->setPosition(Vec3(10.0f * i, 0, 5));
        for (int i = 0; i < 2; ++i) {
            SceneObject& car = vehicle("Police" + std::to_string(i), false);
            car.setTag("Player");
            car.addComponent<PLAYERPOLICE>()->Game = game;
            g.PLAYER.emplace_back(&car);
        }
        g.DUMMYPLAYER = {&vehicle("Dummy", false)};
        g.Dummypos = many("DummyPos", 1, true);
        g.dummybody = many("DummyBody", 1, true);
        g.policesirens = many("Sirens", 2, true);
        g.CUTSCENE = many("Cutscene", 5);
        g.CUSCENE2ND = many("SecondCutscene", 2);
        g.FINISHCUTSCNE = many("Finish", 3);
        g.CAM = &make("Cam");
        g.skipbutton = &make("Skip", false);
        g.instruction = many("Instruction", 11);
        g.arrows = many("Arrows", 4);
        g.checkpoint = many("Checkpoint", 1);
        g.person = many("Person", 5, true);
        g.thirdperson = many("Walker", 2, true);
        for (int i = 0; i < 3; ++i) {
            SceneObject& car = make("Suspect" + std::to_string(i), false);
            car.setTag("Ai_Car");
            car.addComponent<AIDriver>();
            car.addComponent<RigidBody>();
            g.AI_CARS.emplace_back(&car);
        }
        for (int i = 0; i < 5; ++i) {
            SceneObject& group = make("Enemies" + std::to_string(i), false);
            // The fighter is created directly because make() would hang it under root; as a child
            // of its inactive group it comes into play with the group.
            SceneObject& fighter = world().createObject("Fighter", &group);
            fighter.setTag("Enemy");
            fighter.addComponent<ShooterEnemy>();
            g.Enimey.emplace_back(&group);
        }
        g.ENEMYPOSITIN1 = &make("Spawn1");
        g.ENEMYPOSITIN1->setPosition(Vec3(100, 0, 100));
        g.ENEMYPOSITIN3 = &make("Spawn3");
        g.ENEMYPOSITIN3->setPosition(Vec3(300, 0, 300));
        g.thirdpersonshooting = many("OnFoot", 2);
        fail = &make("Fail", false);
        // Both on-foot players share the one fail object, which starts inactive, so active(fail)
        // shows whether something has switched it on.
        for (auto& p : g.thirdpersonshooting) p->addComponent<ShooterPlayer>()->FAIL = fail;
        // The loop takes pointers so that the controller's own lists are filled, not copies. Each
        // list gets two objects of its own, but all eight pairs are named OnFootPiece0 and
        // OnFootPiece1, so reach them through the lists and not by name.
        for (auto* set : {&g.mobileinput, &g.draginput, &g.rader, &g.hp, &g.bulletsCount,
                          &g.crosshair, &g.enemyHeadshot, &g.hitmaker})
            *set = many("OnFootPiece", 2);
        g.CANVAS = &make("Canvas");
        g.hudnavigation = &make("HudNavigation", false);
        g.ENGINEBUTTON = &make("EngineButton");
        g.panel = many("Panel", 3);
        g.loading = &make("Loading", false);
        g.IMAGESLIDER = &make("ChaseBarHolder", false);
        g.slider = make("ChaseBar").addComponent<Image>();
        g.sTEERING_button = make("SteeringButton").addComponent<Image>();
        g.Touchscreen_Button = make("TouchButton").addComponent<Image>();
        // These first sprites differ from the on and off ones below, so a test can tell whether
        // the controller has set a sprite at all.
        g.sTEERING_button->setSprite({"editor_steering"});
        g.Touchscreen_Button->setSprite({"editor_touch"});
        g.Steeringon = {"steering_on"};
        g.steeringoff = {"steering_off"};
        g.Tuchscreenon = {"touch_on"};
        g.touchscreenoff = {"touch_off"};
        g.comppletelight = many("CompleteLight", 2);
        g.faillight = many("FailLight", 2);
        g.pauselight = many("PauseLight", 2);
        g.loadinglight = many("LoadingLight", 2);
        SceneObject& music = make("Music");
        music.addComponent<AudioSource>();
        g.gameplaysoun = &music;
        SceneObject& siren = make("Siren");
        siren.addComponent<AudioSource>();
        g.sirensound = &siren;
        g.sirenbuttonon = &make("SirenOn");
        g.sirenbuttonoff = &make("SirenOff");
    }

    // Wakes the scene and runs its first frame (the controller's start).
    void begin() {
        // Activation has to come before the step. That step already uses up one frame, which
        // counts on top of any later run().
        world().activate(*root);
        world().step(kFrame);
    }

    void run(double seconds) {
        // Part frames round up: run(0.02) takes two steps. The small margin stops rounding in the
        // summed t from adding a frame, so run(0.1) takes six steps and not seven.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world().step(kFrame);
    }

    // Reads the object's own flag only, so it can be true for an object whose parent is inactive.
    bool active(const Ref<SceneObject>& o) const { return o->activeSelf(); }
    // The component is not checked for, so pass a police car or the dummy; the suspect cars carry
    // an AIDriver and no VehicleController. body() accepts all of these.
    VehicleController& driving(const Ref<SceneObject>& o) const {
        return *o->getComponent<VehicleController>();
    }
    RigidBody& body(const Ref<SceneObject>& o) const { return *o->getComponent<RigidBody>(); }
    bool loggedError(const std::string& part) const {
        // Matches any part of a message, among the errors logged since the last SetUp().
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    World& world() { return *world_; }

    // Declared before world_ so that it is destroyed after it, and the objects in the world go
    // first.
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<World> world_;
    // These plain pointers lead into world_ and are stale once SetUp() replaces it, until build()
    // runs again.
    SceneObject* root = nullptr;
    SceneObject* controllerObject = nullptr;
    GAMEPLAYPOLICE* game = nullptr;
    Ref<SceneObject> fail;
    std::vector<std::string> infos, errors;
};

}  // namespace bl::test
