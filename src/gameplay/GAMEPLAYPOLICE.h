#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "packages/shooter/ShooterPlayer.h"
#include "ui/Widgets.h"

namespace bl {

class ShooterPlayer;

// The level controller of the gameplay scene: starts the chosen level, runs its cutscenes and
// phases, watches the fight on foot, and leaves the level through its panels.
class GAMEPLAYPOLICE : public Component {
public:
    using Objects = std::vector<Ref<SceneObject>>;

    void start() override;
    // The completion check.
    void update() override;

    // The controller of the loaded scene, cached in _instance; nullptr when there is none.
    static GAMEPLAYPOLICE* Instance();

    // ---- scene start and lights ----
    void SteeringControls();
    Routine lightcomplete();
    Routine lightfailed();
    Routine lightpaused();
    Routine lightloading();
    void lightcomp();
    void lightfail();
    void lightpause();
    void lightload();

    // ---- cutscenes and phases ----
    void CUTSCENELEVEL();
    Routine Delaycutscene();
    Routine Delaycutscene1();
    Routine Delaycutscene2();
    Routine Delaycutscene3();
    Routine Delaycutscene4();
    void skip();
    Routine level0();
    Routine level1();
    Routine level2();
    Routine level3();
    Routine level4();
    // Run by the vehicle's contact handler on its own object.
    Routine delaycut();
    Routine delaythird();
    Routine delayshoot();

    // ---- progress, completion, ways out ----
    void DecreaseSliderValue();
    void complete();
    void completegame();
    Routine completedelay();
    void next();
    void loadgameplay();
    void nextbtn();
    void restart();
    void home();
    Routine loadhome();

    // ---- pause, siren, controls ----
    void pause();
    Routine pausedelay();
    void resume();
    void sirenon();
    void sirenoff();
    void ENGINE();
    void SteeringControls_Funct();
    void Arrowcontrols_Funct();

    // The steps appended to the on-foot player's death.
    static void playerDeathHook(ShooterPlayer& player);

    // The vehicle index chosen in the garage.
    static int32_t vehicleIndex();
    // The entry `index` of the editor array `field`, or nullptr with an error line naming the
    // field and index when it is out of range or not set.
    static SceneObject* entry(const Objects& array, int64_t index, std::string_view field);
    // The object of a single reference, or nullptr with an error line when it is not set.
    static SceneObject* single(const Ref<SceneObject>& ref, std::string_view field);

    static void registerClass(Registry& registry);

    // Level roots and vehicles.
    Objects LEVEL;
    Objects POS;
    Objects PLAYER;
    Objects DUMMYPLAYER;
    Objects Dummypos;
    Objects dummybody;
    Objects policesirens;

    // Cutscenes and phase objects.
    Objects CUTSCENE;
    Objects CUSCENE2ND;
    Objects FINISHCUTSCNE;
    Ref<SceneObject> CAM;
    Ref<SceneObject> skipbutton;
    Objects instruction;
    Objects arrows;
    Objects checkpoint;
    Objects person;
    Objects thirdperson;
    Objects AI_CARS;
    Objects Enimey;
    Ref<SceneObject> ENEMYPOSITIN1;
    Ref<SceneObject> ENEMYPOSITIN3;

    // The on-foot set, by vehicle.
    Objects thirdpersonshooting;
    Objects mobileinput;
    Objects draginput;
    Objects rader;
    Objects hp;
    Objects bulletsCount;
    Objects crosshair;
    Objects enemyHeadshot;
    Objects hitmaker;

    // HUD, panels and lights.
    Ref<SceneObject> CANVAS;
    Ref<SceneObject> hudnavigation;
    Ref<SceneObject> ENGINEBUTTON;
    Objects panel;
    Ref<SceneObject> loading;
    Ref<SceneObject> IMAGESLIDER;
    Ref<Image> slider;
    Ref<Image> sTEERING_button;
    Ref<Image> Touchscreen_Button;
    Sprite Steeringon;
    Sprite steeringoff;
    Sprite Tuchscreenon;
    Sprite touchscreenoff;
    Objects comppletelight;
    Objects faillight;
    Objects pauselight;
    Objects loadinglight;

    // Sound.
    Ref<SceneObject> gameplaysoun;
    Ref<SceneObject> sirensound;
    Ref<SceneObject> sirenbuttonon;
    Ref<SceneObject> sirenbuttonoff;
    Ref<SceneObject> comletesound;
    Ref<SceneObject> failsound;

    // State.
    int32_t LEVELINDEX = 0;
    bool IsLvlStart = false;
    float decreaseAmount = 1.0f;
    bool levelCompleted = false;

    static inline Ref<GAMEPLAYPOLICE> _instance;

private:
    Routine blink(Objects& lights, std::string_view field, void (GAMEPLAYPOLICE::*restarter)());
    Routine opening(int32_t level, double seconds);
    Routine fastForward(int32_t level);
    void endOfChase();
    void activateOnFootSet();
    void park(SceneObject* vehicle, std::string_view field);
    void setActive(const Ref<SceneObject>& ref, bool active, std::string_view field);
    void setActive(const Objects& array, int64_t index, bool active, std::string_view field);
    void setVolume(const Ref<SceneObject>& ref, float volume, std::string_view field);
    void setEngine(SceneObject* vehicle, bool running, std::string_view field);
    // Shows the chosen mode on the two buttons and sets the vehicle package's mode.
    void applyControlMode(bool steering);
    // Stops every pausedelay not yet run: the ways off the pause panel unfreeze for good.
    void cancelPendingFreezes();

    std::vector<RoutineId> pendingFreezes_;
};

}  // namespace bl
