/*
 * Runs one level of a driving and shooting game, from its opening cutscene to the panel shown
 * after a win. start() reads the level number, which then picks scene array entries and the branch
 * a stage takes. After the drive, endOfChase() or delayshoot() begins a fight on foot and sets
 * IsLvlStart, and from then on update() takes the absence of enemies as a win. Timed stages are
 * coroutines that wait in game time, so skipping and pausing work through the time scale. A scene
 * reference that is not set is logged and its step passed over, and the rest of the sequence still
 * runs.
 */
#include "gameplay/GAMEPLAYPOLICE.h"

#include <algorithm>
#include <limits>
#include <string>

#include "ads/CallAds.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "menu/PlayerSelectionController.h"
#include "packages/hud/HudNavigation.h"
#include "packages/physics/RigidBody.h"
#include "packages/shooter/ShooterPlayer.h"
#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/MobileControlMode.h"
#include "packages/vehicle/VehicleController.h"
#include "startup/PreferenceKeys.h"

namespace bl {

namespace {

// While IsLvlStart is set, one object found with this tag is enough to keep update() from
// declaring the level won.
const std::string kEnemyTag = "Enemy";

// A screen with no ad facade simply shows no ads.
void ads(void (CallAds::*call)()) {
    if (CallAds* facade = CallAds::instance.get()) (facade->*call)();
}

void controllerError(std::string_view what) {
    Log::error(std::string("GAMEPLAYPOLICE: ").append(what));
}

// A stored value plus one, kept from wrapping round when the store holds the largest value.
int32_t plusOne(int32_t value) {
    return value == std::numeric_limits<int32_t>::max() ? value : value + 1;
}

void copyPlacement(SceneObject& target, const SceneObject& from) {
    target.setPosition(from.position());
    target.setRotation(from.rotation());
}

}  // namespace

// ---- lookups and guarded steps ----

GAMEPLAYPOLICE* GAMEPLAYPOLICE::Instance() {
    // Looked up again whenever the cached reference is empty, and only when there is a current
    // world. The result can still be null, which playerDeathHook() tests for.
    if (!_instance && World::hasCurrent()) _instance = World::current().findFirst<GAMEPLAYPOLICE>();
    return _instance.get();
}

// This one selection indexes PLAYER, policesirens and the nine on-foot arrays alike, so they must
// all list the vehicles in the same order.
int32_t GAMEPLAYPOLICE::vehicleIndex() {
    return PlayerSelectionController::currentPlayer;
}

// Array lookups go through here, so a bad index or an empty slot costs a log line and a skipped
// step. The index is signed and tested for below zero before the cast, since -1 cast to unsigned
// would be a huge number. Index 5 in a LEVEL of 5 entries logs "LEVEL[5] is out of range (5
// entries)" and gives null.
SceneObject* GAMEPLAYPOLICE::entry(const Objects& array, int64_t index, std::string_view field) {
    if (index < 0 || static_cast<uint64_t>(index) >= array.size()) {
        controllerError(std::string(field) + "[" + std::to_string(index) + "] is out of range (" +
                        std::to_string(array.size()) + " entries)");
        return nullptr;
    }
    SceneObject* object = array[static_cast<std::size_t>(index)].get();
    if (!object) controllerError(std::string(field) + "[" + std::to_string(index) + "] is not set");
    return object;
}

SceneObject* GAMEPLAYPOLICE::single(const Ref<SceneObject>& ref, std::string_view field) {
    SceneObject* object = ref.get();
    if (!object) controllerError(std::string(field) + " is not set");
    return object;
}

void GAMEPLAYPOLICE::setActive(const Ref<SceneObject>& ref, bool active, std::string_view field) {
    if (SceneObject* object = single(ref, field)) object->setActive(active);
}

void GAMEPLAYPOLICE::setActive(const Objects& array, int64_t index, bool active,
                               std::string_view field) {
    if (SceneObject* object = entry(array, index, field)) object->setActive(active);
}

void GAMEPLAYPOLICE::setVolume(const Ref<SceneObject>& ref, float volume, std::string_view field) {
    SceneObject* object = single(ref, field);
    if (!object) return;
    if (auto* source = object->getComponent<AudioSource>())
        source->setVolume(volume);
    else
        controllerError(std::string(field) + " has no audio source");
}

// Takes null quietly because entry() has already logged the missing object; the same holds for
// park().
void GAMEPLAYPOLICE::setEngine(SceneObject* vehicle, bool running, std::string_view field) {
    if (!vehicle) return;
    if (auto* controller = vehicle->getComponent<VehicleController>())
        controller->engineRunning = running;
    else
        controllerError(std::string(field) + " has no vehicle controller");
}

// Brings the player's car to rest before a fight on foot. resume() switches only the engine back
// on, so a pause during the fight leaves the body kinematic with its drag of 30.
void GAMEPLAYPOLICE::park(SceneObject* vehicle, std::string_view field) {
    if (!vehicle) return;
    setEngine(vehicle, false, field);
    if (auto* body = vehicle->getComponent<RigidBody>()) {
        body->isKinematic = true;
        body->drag = 30.0f;
    } else {
        controllerError(std::string(field) + " has no physics body");
    }
}

// Shared by delayshoot() and endOfChase(). Each array holds one entry per selectable vehicle; a
// missing one is logged and the others are still switched on. Of these, update() and
// playerDeathHook() later switch off only the thirdpersonshooting entry.
void GAMEPLAYPOLICE::activateOnFootSet() {
    const int32_t v = vehicleIndex();
    setActive(thirdpersonshooting, v, true, "thirdpersonshooting");
    setActive(mobileinput, v, true, "mobileinput");
    setActive(draginput, v, true, "draginput");
    setActive(rader, v, true, "rader");
    setActive(hp, v, true, "hp");
    setActive(bulletsCount, v, true, "bulletsCount");
    setActive(crosshair, v, true, "crosshair");
    setActive(enemyHeadshot, v, true, "enemyHeadshot");
    setActive(hitmaker, v, true, "hitmaker");
}

// ---- scene start ----

void GAMEPLAYPOLICE::start() {
    SteeringControls();
    // Has to be set before the lines below, which choose the LEVEL and POS entries and the opening
    // by it. From here on this copy is the level in play, while next() advances only the stored
    // value.
    LEVELINDEX = readPref(PrefKey::currentLevel);
    setActive(LEVEL, LEVELINDEX, true, "LEVEL");
    const int32_t v = vehicleIndex();
    SceneObject* vehicle = entry(PLAYER, v, "PLAYER");
    if (vehicle) vehicle->setActive(true);
    SceneObject* startPoint = entry(POS, LEVELINDEX, "POS");
    if (vehicle && startPoint) copyPlacement(*vehicle, *startPoint);
    CUTSCENELEVEL();
    const int32_t sound = readPref(PrefKey::sound);
    // Preference 0 switches the object on and 1 switches it off; another value leaves it as the
    // scene has it. The openings and resume() change the volume of its source and not its active
    // state, so they do not undo this choice.
    if (sound == 0) setActive(gameplaysoun, true, "gameplaysoun");
    if (sound == 1) setActive(gameplaysoun, false, "gameplaysoun");
    setActive(sirenbuttonoff, false, "sirenbuttonoff");
    ads(&CallAds::showTopBanner);
    ads(&CallAds::hideBottomLeftBanner);
    // Four independent blinkers, one per light array; each starts its own next cycle.
    startRoutine(lightcomplete());
    startRoutine(lightfailed());
    startRoutine(lightpaused());
    startRoutine(lightloading());
}

// One of the two buttons gets its "on" sprite and the other its "off" sprite. A button that is not
// set is logged, and the control mode is still changed.
void GAMEPLAYPOLICE::applyControlMode(bool steering) {
    if (Image* image = sTEERING_button.get())
        image->setSprite(steering ? Steeringon : steeringoff);
    else
        controllerError("sTEERING_button is not set");
    if (Image* image = Touchscreen_Button.get())
        image->setSprite(steering ? touchscreenoff : Tuchscreenon);
    else
        controllerError("Touchscreen_Button is not set");
    setMobileControlMode(steering ? MobileControlMode::SteeringWheel
                                  : MobileControlMode::TouchScreen);
}

// Only menuSteering and menuTouch change anything here; with another stored value the sprites and
// the mode stay as they are.
void GAMEPLAYPOLICE::SteeringControls() {
    if (readPref(PrefKey::controlMode) == ControlModeValue::menuSteering) applyControlMode(true);
    if (readPref(PrefKey::controlMode) == ControlModeValue::menuTouch) applyControlMode(false);
}

// One cycle of a two-lamp blinker: lamp 0 for 0.5 s, lamp 1 for 0.5 s, then lamp 0 again as the
// restarter begins the next cycle. `lights` and `field` are held across the waits as a reference
// and a view, so what they refer to must outlive the routine; the callers pass a member array and
// a string literal.
Routine GAMEPLAYPOLICE::blink(Objects& lights, std::string_view field,
                              void (GAMEPLAYPOLICE::*restarter)()) {
    setActive(lights, 0, true, field);
    co_await wait(0.5);
    setActive(lights, 0, false, field);
    setActive(lights, 1, true, field);
    co_await wait(0.5);
    setActive(lights, 0, true, field);
    setActive(lights, 1, false, field);
    (this->*restarter)();
}

Routine GAMEPLAYPOLICE::lightcomplete() {
    return blink(comppletelight, "comppletelight", &GAMEPLAYPOLICE::lightcomp);
}
Routine GAMEPLAYPOLICE::lightfailed() {
    return blink(faillight, "faillight", &GAMEPLAYPOLICE::lightfail);
}
Routine GAMEPLAYPOLICE::lightpaused() {
    return blink(pauselight, "pauselight", &GAMEPLAYPOLICE::lightpause);
}
Routine GAMEPLAYPOLICE::lightloading() {
    return blink(loadinglight, "loadinglight", &GAMEPLAYPOLICE::lightload);
}
// Called by blink() as the last act of its cycle, so the new routine takes over from the one that
// is ending and they do not pile up. The three restarters below do the same for their arrays.
void GAMEPLAYPOLICE::lightcomp() {
    startRoutine(lightcomplete());
}
void GAMEPLAYPOLICE::lightfail() {
    startRoutine(lightfailed());
}
void GAMEPLAYPOLICE::lightpause() {
    startRoutine(lightpaused());
}
void GAMEPLAYPOLICE::lightload() {
    startRoutine(lightloading());
}

// ---- openings and skip ----

void GAMEPLAYPOLICE::CUTSCENELEVEL() {
    switch (LEVELINDEX) {
        case 0: {
            // Level 0 opens with the dummy car, which is held still while the cutscene plays: body
            // kinematic, engine off, controller disabled. Delaycutscene() undoes all three, so a
            // change to one place needs the matching change in the other.
            SceneObject* dummy = entry(DUMMYPLAYER, 0, "DUMMYPLAYER");
            if (dummy) {
                if (SceneObject* place = entry(Dummypos, 0, "Dummypos"))
                    copyPlacement(*dummy, *place);
                if (auto* body = dummy->getComponent<RigidBody>())
                    body->isKinematic = true;
                else
                    controllerError("DUMMYPLAYER[0] has no physics body");
                setEngine(dummy, false, "DUMMYPLAYER[0]");
                if (auto* controller = dummy->getComponent<VehicleController>())
                    controller->setEnabled(false);
            }
            startRoutine(Delaycutscene());
            break;
        }
        case 1:
            startRoutine(Delaycutscene1());
            break;
        case 2:
            startRoutine(Delaycutscene2());
            break;
        case 3:
            startRoutine(Delaycutscene3());
            break;
        case 4:
            startRoutine(Delaycutscene4());
            break;
        // An index outside 0 to 4 plays no opening; skip(), update() and ENGINE() return early for
        // it too.
        default:
            break;
    }
}

Routine GAMEPLAYPOLICE::Delaycutscene() {
    setActive(CUTSCENE, 0, true, "CUTSCENE");
    setActive(skipbutton, true, "skipbutton");
    setVolume(gameplaysoun, 0.0f, "gameplaysoun");
    // Game time, so a skip does not cancel this wait but makes it pass 50 times faster: skipped at
    // 9 s, the remaining 20 s go by in about 0.4 s.
    co_await wait(29.0);
    // Undoes the speed-up from fastForward(); without it the level would go on at 50 times the
    // normal pace after a skip.
    Time::setTimeScale(1);
    setVolume(gameplaysoun, 0.5f, "gameplaysoun");
    setActive(CAM, true, "CAM");
    setActive(skipbutton, false, "skipbutton");
    setActive(DUMMYPLAYER, 0, true, "DUMMYPLAYER");
    setActive(CUTSCENE, 0, false, "CUTSCENE");
    setActive(arrows, 0, true, "arrows");
    setActive(person, 2, true, "person");
    setActive(instruction, 0, true, "instruction");
    if (SceneObject* dummy = entry(DUMMYPLAYER, 0, "DUMMYPLAYER")) {
        // A missing body was already logged by CUTSCENELEVEL(), so it is passed over here.
        if (auto* body = dummy->getComponent<RigidBody>()) body->isKinematic = false;
        setEngine(dummy, true, "DUMMYPLAYER[0]");
        if (auto* controller = dummy->getComponent<VehicleController>())
            controller->setEnabled(true);
    }
}

Routine GAMEPLAYPOLICE::Delaycutscene1() {
    co_await wait(0.1);
    // This opening leaves CAM off when it ends, and takes the engine button away with the engine
    // stopped. delaythird() brings the button back later, and ENGINE() then starts the car.
    setActive(CAM, false, "CAM");
    setActive(ENGINEBUTTON, false, "ENGINEBUTTON");
    setEngine(entry(PLAYER, vehicleIndex(), "PLAYER"), false, "PLAYER");
    setVolume(gameplaysoun, 0.0f, "gameplaysoun");
    setActive(skipbutton, true, "skipbutton");
    setActive(CUTSCENE, 1, true, "CUTSCENE");
    co_await wait(50.0);
    Time::setTimeScale(1);
    setActive(skipbutton, false, "skipbutton");
    setActive(CUTSCENE, 1, false, "CUTSCENE");
    setActive(person, 3, false, "person");
    setActive(person, 4, false, "person");
    setVolume(gameplaysoun, 0.5f, "gameplaysoun");
    setActive(instruction, 1, true, "instruction");
}

// Common opening of levels 2 to 4, where the cutscene and the instruction both sit at the level's
// own index. It ends with the vehicle's controller enabled but its engine off, so the car waits
// for ENGINE().
Routine GAMEPLAYPOLICE::opening(int32_t level, double seconds) {
    setVolume(gameplaysoun, 0.0f, "gameplaysoun");
    setActive(skipbutton, true, "skipbutton");
    setActive(CUTSCENE, level, true, "CUTSCENE");
    co_await wait(seconds);
    Time::setTimeScale(1);
    setActive(skipbutton, false, "skipbutton");
    setActive(CUTSCENE, level, false, "CUTSCENE");
    setVolume(gameplaysoun, 0.5f, "gameplaysoun");
    setActive(CAM, true, "CAM");
    if (SceneObject* vehicle = entry(PLAYER, vehicleIndex(), "PLAYER")) {
        if (auto* controller = vehicle->getComponent<VehicleController>())
            controller->setEnabled(true);
        setEngine(vehicle, false, "PLAYER");
    }
    setActive(instruction, level, true, "instruction");
}

Routine GAMEPLAYPOLICE::Delaycutscene2() {
    return opening(2, 28.5);
}
Routine GAMEPLAYPOLICE::Delaycutscene3() {
    return opening(3, 18.0);
}
Routine GAMEPLAYPOLICE::Delaycutscene4() {
    return opening(4, 40.0);
}

// Only speeds things up: the opening routine stays alive and does its own ending work after a skip
// too. The button is hidden at once to keep a second press from starting another fastForward().
void GAMEPLAYPOLICE::skip() {
    if (LEVELINDEX < 0 || LEVELINDEX > 4) return;
    setActive(skipbutton, false, "skipbutton");
    ads(&CallAds::showIntersitial);
    switch (LEVELINDEX) {
        case 0:
            startRoutine(level0());
            break;
        case 1:
            startRoutine(level1());
            break;
        case 2:
            startRoutine(level2());
            break;
        case 3:
            startRoutine(level3());
            break;
        default:
            // The guard at the top leaves only level 4 for this branch.
            startRoutine(level4());
            break;
    }
}

// Instruction 6 is switched on for each level, and entry 6 + level is switched off for levels 1 to
// 4: entry 7 for level 1, entry 10 for level 4. The persons are set here as the opening will set
// them at its end, so they are already right while the rest of it rushes by.
Routine GAMEPLAYPOLICE::fastForward(int32_t level) {
    co_await wait(0.1);
    Time::setTimeScale(50);
    setActive(instruction, 6, true, "instruction");
    switch (level) {
        case 0:
            setActive(person, 2, true, "person");
            break;
        case 1:
            setActive(instruction, 7, false, "instruction");
            setActive(person, 3, false, "person");
            setActive(person, 4, false, "person");
            break;
        default:  // the instruction of levels 2 to 4 is entry 6 + level
            setActive(instruction, 6 + level, false, "instruction");
            break;
    }
}

Routine GAMEPLAYPOLICE::level0() {
    return fastForward(0);
}
Routine GAMEPLAYPOLICE::level1() {
    return fastForward(1);
}
Routine GAMEPLAYPOLICE::level2() {
    return fastForward(2);
}
Routine GAMEPLAYPOLICE::level3() {
    return fastForward(3);
}
Routine GAMEPLAYPOLICE::level4() {
    return fastForward(4);
}

// ---- mid-level sequences, run on the vehicle's object ----
// The vehicle may outlive the controller only in a broken scene; each stage checks it is there.

Routine GAMEPLAYPOLICE::delaycut() {
    // A plain `this` would dangle if the controller went away during a wait; the reference lets
    // each stage test for that before it touches a member.
    Ref<GAMEPLAYPOLICE> self(this);
    // Clears the arrow that Delaycutscene() showed, then plays two cutscenes back to back, 35 s
    // and 16.6 s long, with dummybody 0 hidden during the first and shown for the second. CANVAS
    // stays off at the end, until ENGINE() or resume() shows it.
    setActive(arrows, 0, false, "arrows");
    setActive(CANVAS, false, "CANVAS");
    setActive(CAM, false, "CAM");
    setActive(dummybody, 0, false, "dummybody");
    setActive(CUSCENE2ND, 0, true, "CUSCENE2ND");
    setVolume(gameplaysoun, 0.0f, "gameplaysoun");
    co_await wait(35.0);
    if (!self) co_return;
    setActive(CUSCENE2ND, 0, false, "CUSCENE2ND");
    setActive(dummybody, 0, true, "dummybody");
    setActive(CUSCENE2ND, 1, true, "CUSCENE2ND");
    co_await wait(16.6);
    if (!self) co_return;
    setActive(CUSCENE2ND, 1, false, "CUSCENE2ND");
    setActive(instruction, 5, true, "instruction");
    setVolume(gameplaysoun, 0.5f, "gameplaysoun");
    setActive(checkpoint, 0, true, "checkpoint");
}

Routine GAMEPLAYPOLICE::delaythird() {
    Ref<GAMEPLAYPOLICE> self(this);
    Log::info("Triggered");
    // Copied before the wait so that the stage after it acts on the level that was tested. That
    // value, 0 or 1, is also the index into thirdperson.
    const int32_t level = LEVELINDEX;
    if (level != 0 && level != 1) co_return;
    co_await wait(0.0);
    if (!self) co_return;
    setActive(thirdperson, level, false, "thirdperson");
    // The engine is off as its button appears: ENGINE() is what starts it and moves the level on.
    setEngine(entry(PLAYER, vehicleIndex(), "PLAYER"), false, "PLAYER");
    setActive(ENGINEBUTTON, true, "ENGINEBUTTON");
    if (level == 1) setActive(arrows, 1, true, "arrows");
}

Routine GAMEPLAYPOLICE::delayshoot() {
    Ref<GAMEPLAYPOLICE> self(this);
    // Enemy groups for the levels that come to the fight without endOfChase(): 1, 3 and 4 use
    // groups 0, 2 and 3. Levels 0 and 2 use groups 4 and 1 there, so no two levels share a group.
    int64_t group = -1;
    switch (LEVELINDEX) {
        case 1:
            group = 0;
            break;
        case 3:
            group = 2;
            break;
        case 4:
            group = 3;
            break;
        default:
            co_return;
    }
    co_await wait(0.0);
    if (!self) co_return;
    setActive(CANVAS, false, "CANVAS");
    park(entry(PLAYER, vehicleIndex(), "PLAYER"), "PLAYER");
    setVolume(sirensound, 0.0f, "sirensound");
    activateOnFootSet();
    co_await wait(0.5);
    if (!self) co_return;
    setActive(Enimey, group, true, "Enimey");
    // Set only once the group has been activated: were it set before the 0.5 s wait, update()
    // could find no enemy and count the level as won.
    IsLvlStart = true;
}

// ---- the chase ----

void GAMEPLAYPOLICE::DecreaseSliderValue() {
    if (levelCompleted) return;
    Image* bar = slider.get();
    if (!bar) {
        controllerError("slider is not set");
        return;
    }
    // The bar itself holds the progress of the chase, so the new value is read back from it below.
    // From a full 1.0 with a decreaseAmount of 0.25, the fourth call reaches 0.
    bar->setFillAmount(bar->fillAmount() - decreaseAmount);
    setActive(IMAGESLIDER, true, "IMAGESLIDER");
    if (bar->fillAmount() > 0.0f) return;
    // An empty bar starts the fight only in levels 0 and 2; in 1, 3 and 4 that is the work of
    // delayshoot().
    if (LEVELINDEX == 0 || LEVELINDEX == 2) endOfChase();
}

// Turns the chase into a fight on foot: both cars are stopped, the chase display goes, the on-foot
// set comes on and an enemy group is put at its spawn point. Level 0 uses AI_CARS 0, person 1 and
// group 4; level 2 uses AI_CARS 1, person 0 and group 1.
void GAMEPLAYPOLICE::endOfChase() {
    const bool first = LEVELINDEX == 0;
    if (!first) setActive(CANVAS, false, "CANVAS");
    park(entry(PLAYER, vehicleIndex(), "PLAYER"), "PLAYER");
    // This car is driven by an AIDriver, so that component is disabled where park() would switch
    // an engine off. The body gets the same kinematic and drag settings as the player's car.
    if (SceneObject* suspect = entry(AI_CARS, first ? 0 : 1, "AI_CARS")) {
        if (auto* driver = suspect->getComponent<AIDriver>())
            driver->setEnabled(false);
        else
            controllerError("AI_CARS entry has no AI driver");
        if (auto* body = suspect->getComponent<RigidBody>()) {
            body->isKinematic = true;
            body->drag = 30.0f;
        } else {
            controllerError("AI_CARS entry has no physics body");
        }
    }
    setActive(hudnavigation, false, "hudnavigation");
    setActive(CANVAS, false, "CANVAS");
    setActive(IMAGESLIDER, false, "IMAGESLIDER");
    setVolume(sirensound, 0.0f, "sirensound");
    activateOnFootSet();
    setActive(person, first ? 1 : 0, false, "person");
    if (SceneObject* group = entry(Enimey, first ? 4 : 1, "Enimey")) {
        group->setActive(true);
        // With no spawn point set, the group stays where the scene has it and the fight starts all
        // the same.
        const Ref<SceneObject>& spawn = first ? ENEMYPOSITIN1 : ENEMYPOSITIN3;
        if (SceneObject* place = single(spawn, first ? "ENEMYPOSITIN1" : "ENEMYPOSITIN3"))
            copyPlacement(*group, *place);
    }
    IsLvlStart = true;
}

// ---- completion ----

void GAMEPLAYPOLICE::update() {
    if (LEVELINDEX < 0 || LEVELINDEX > 4) return;
    // The flag is tested first, so the tag search runs only while a fight is on. Each branch below
    // clears it, which keeps one win from being handled again on the next frame.
    if (!IsLvlStart || world().findWithTag(kEnemyTag)) return;
    const int32_t v = vehicleIndex();
    switch (LEVELINDEX) {
        case 0:
        case 2:
            // The unlock is written by completegame() half a second from now, apart from the
            // reward and the panel, which wait in completedelay() until the finish cutscene is
            // over.
            invoke("completegame", 0.5);
            setActive(thirdpersonshooting, v, false, "thirdpersonshooting");
            setVolume(gameplaysoun, 0.0f, "gameplaysoun");
            setVolume(sirensound, 0.0f, "sirensound");
            setActive(FINISHCUTSCNE, LEVELINDEX == 0 ? 0 : 1, true, "FINISHCUTSCNE");
            IsLvlStart = false;
            startRoutine(completedelay());
            break;
        case 1:
        case 3:
            // Levels 1 and 3 have no finish cutscene, so complete() runs at once and the volume of
            // gameplaysoun is left alone.
            invoke("completegame", 0.5);
            setActive(thirdpersonshooting, v, false, "thirdpersonshooting");
            setVolume(sirensound, 0.0f, "sirensound");
            complete();
            IsLvlStart = false;
            break;
        default:
            // Level 4 schedules no completegame(), so winning it leaves unlockedLevel as it was.
            setActive(thirdpersonshooting, v, false, "thirdpersonshooting");
            setVolume(gameplaysoun, 0.0f, "gameplaysoun");
            setVolume(sirensound, 0.0f, "sirensound");
            setActive(FINISHCUTSCNE, 2, true, "FINISHCUTSCNE");
            IsLvlStart = false;
            startRoutine(completedelay());
            break;
    }
}

Routine GAMEPLAYPOLICE::completedelay() {
    int64_t finish = -1;
    double seconds = 0;
    // The entry must be the one update() switched on for the level: 0, 1 and 2 for levels 0, 2 and
    // 4. The seconds are how long that cutscene stays up before the panel.
    switch (LEVELINDEX) {
        case 0:
            finish = 0;
            seconds = 8.2;
            break;
        case 2:
            finish = 1;
            seconds = 8.0;
            break;
        case 4:
            finish = 2;
            seconds = 8.0;
            break;
        default:
            co_return;
    }
    co_await wait(seconds);
    setActive(FINISHCUTSCNE, finish, false, "FINISHCUTSCNE");
    setVolume(gameplaysoun, 0.5f, "gameplaysoun");
    setVolume(sirensound, 0.0f, "sirensound");
    complete();
}

// Reached straight from update() in levels 1 and 3, and through completedelay() in the others. A
// win passes 500 to changeMoney(), where a death passes -100.
void GAMEPLAYPOLICE::complete() {
    changeMoney(500);
    ads(&CallAds::showIntersitial);
    setActive(panel, 0, true, "panel");
    ads(&CallAds::showBottomLeftBanner);
}

void GAMEPLAYPOLICE::completegame() {
    // The level won, not the stored index: a next pressed before this runs has advanced that.
    const int32_t unlocked = readPref(PrefKey::unlockedLevel);
    // Moves the limit only when the level won is at or past it: with 2 stored, winning level 2
    // stores 3, while winning level 1 again stores nothing.
    if (LEVELINDEX >= unlocked) writePref(PrefKey::unlockedLevel, plusOne(unlocked));
    cancelInvoke("completegame");
}

// ---- ways out ----

void GAMEPLAYPOLICE::next() {
    Time::setTimeScale(1);
    // Advances the stored level only. LEVELINDEX keeps the level just played, which the last-level
    // test below still needs.
    writePref(PrefKey::currentLevel, plusOne(readPref(PrefKey::currentLevel)));
    setActive(loading, true, "loading");
    setActive(panel, 0, false, "panel");
    invoke("loadgameplay", 4.0);
    // After level 4 both loads are scheduled, and the one to the menu is due first, at 0.2 s
    // against 4 s.
    if (LEVELINDEX >= 4) invoke("nextbtn", 0.2);
}

void GAMEPLAYPOLICE::loadgameplay() {
    world().loadScene("Gameplay");
}

void GAMEPLAYPOLICE::nextbtn() {
    world().loadScene("Mainmenu");
}

void GAMEPLAYPOLICE::restart() {
    // From the pause panel: a freeze still pending would fire before the scene load at the
    // frame's end and carry the stop into the new attempt.
    cancelPendingFreezes();
    ads(&CallAds::hideBottomLeftBanner);
    Time::setTimeScale(1);
    world().loadScene("Gameplay");
}

void GAMEPLAYPOLICE::home() {
    // From the pause panel: a freeze still pending would stop the 4 s wait for good, leaving
    // the loading screen up forever.
    cancelPendingFreezes();
    // The 4 s in loadhome() are game time, so at the pause's scale of 0 they would never pass.
    Time::setTimeScale(1);
    ads(&CallAds::showIntersitial);
    setActive(loading, true, "loading");
    startRoutine(loadhome());
}

Routine GAMEPLAYPOLICE::loadhome() {
    co_await wait(4.0);
    world().loadScene("Mainmenu");
}

// ---- pause, siren, engine, controls ----

void GAMEPLAYPOLICE::pause() {
    ads(&CallAds::showIntersitial);
    setActive(panel, 2, true, "panel");
    Scheduler& scheduler = world().scheduler();
    // Ids of freezes that have already fired are dropped here, so the list does not grow with each
    // pause.
    std::erase_if(pendingFreezes_, [&](RoutineId id) { return !scheduler.alive(id); });
    pendingFreezes_.push_back(startRoutine(pausedelay()));
    setActive(CANVAS, false, "CANVAS");
    setActive(hudnavigation, false, "hudnavigation");
    ads(&CallAds::showBottomLeftBanner);
    setVolume(gameplaysoun, 0.0f, "gameplaysoun");
    setVolume(sirensound, 0.0f, "sirensound");
    setEngine(entry(DUMMYPLAYER, 0, "DUMMYPLAYER"), false, "DUMMYPLAYER");
    setEngine(entry(PLAYER, vehicleIndex(), "PLAYER"), false, "PLAYER");
}

Routine GAMEPLAYPOLICE::pausedelay() {
    // A resume, restart or home can arrive within this 0.1 s, which is why pause() keeps the
    // routine's id.
    co_await wait(0.1);
    Time::setTimeScale(0);
}

// Works on a list and not on a single id, since pause() may run again before an earlier freeze has
// fired.
void GAMEPLAYPOLICE::cancelPendingFreezes() {
    for (RoutineId id : pendingFreezes_) stopRoutine(id);
    pendingFreezes_.clear();
}

void GAMEPLAYPOLICE::resume() {
    // A freeze still pending from pause would stop the game after the panel has gone.
    cancelPendingFreezes();
    Time::setTimeScale(1);
    ads(&CallAds::hideBottomLeftBanner);
    setActive(panel, 2, false, "panel");
    setActive(CANVAS, true, "CANVAS");
    setActive(hudnavigation, true, "hudnavigation");
    // Fixed values, not those from before the pause: 0.5 is where the openings leave gameplaysoun,
    // and 1.0 is what sirenoff() gives the siren.
    setVolume(gameplaysoun, 0.5f, "gameplaysoun");
    setVolume(sirensound, 1.0f, "sirensound");
    setEngine(entry(DUMMYPLAYER, 0, "DUMMYPLAYER"), true, "DUMMYPLAYER");
    setEngine(entry(PLAYER, vehicleIndex(), "PLAYER"), true, "PLAYER");
}

// Switches the siren off, despite the name, and swaps sirenbuttonon for sirenbuttonoff; sirenoff()
// does the reverse. The sound object is deactivated as well as turned down, so when resume()
// raises the volume the object stays inactive.
void GAMEPLAYPOLICE::sirenon() {
    setActive(sirenbuttonoff, true, "sirenbuttonoff");
    setActive(sirenbuttonon, false, "sirenbuttonon");
    setActive(sirensound, false, "sirensound");
    setVolume(sirensound, 0.0f, "sirensound");
    setActive(policesirens, vehicleIndex(), false, "policesirens");
}

void GAMEPLAYPOLICE::sirenoff() {
    setActive(sirenbuttonoff, false, "sirenbuttonoff");
    setActive(sirenbuttonon, true, "sirenbuttonon");
    setActive(sirensound, true, "sirensound");
    setVolume(sirensound, 1.0f, "sirensound");
    setActive(policesirens, vehicleIndex(), true, "policesirens");
}

void GAMEPLAYPOLICE::ENGINE() {
    if (LEVELINDEX < 0 || LEVELINDEX > 4) return;
    setEngine(entry(PLAYER, vehicleIndex(), "PLAYER"), true, "PLAYER");
    setActive(CANVAS, true, "CANVAS");
    setActive(ENGINEBUTTON, false, "ENGINEBUTTON");
    // Levels 0, 2 and 4 activate AI_CARS 0, 1 and 2. Level 1 needs nothing more, as delaythird()
    // has already shown its arrow.
    switch (LEVELINDEX) {
        case 0:
            setActive(AI_CARS, 0, true, "AI_CARS");
            setActive(hudnavigation, true, "hudnavigation");
            break;
        case 2:
            setActive(AI_CARS, 1, true, "AI_CARS");
            setActive(hudnavigation, true, "hudnavigation");
            break;
        case 3:
            setActive(arrows, 2, true, "arrows");
            break;
        case 4:
            setActive(AI_CARS, 2, true, "AI_CARS");
            setActive(arrows, 3, true, "arrows");
            break;
        default:
            break;
    }
}

void GAMEPLAYPOLICE::SteeringControls_Funct() {
    // Stores the choice and applies it directly. Going through SteeringControls() would not do,
    // since that reacts only to the menu's two values. Arrowcontrols_Funct() works the same way.
    writePref(PrefKey::controlMode, ControlModeValue::levelSteering);
    applyControlMode(true);
}

void GAMEPLAYPOLICE::Arrowcontrols_Funct() {
    writePref(PrefKey::controlMode, ControlModeValue::levelTouch);
    applyControlMode(false);
}

// ---- the on-foot player's death ----

void GAMEPLAYPOLICE::playerDeathHook(ShooterPlayer& player) {
    // A static hook that is handed only the player who died, so it finds the level controller
    // through Instance(). A missing FAIL object or controller is logged, and the -100 goes to
    // changeMoney() in either case.
    ads(&CallAds::showIntersitial);
    if (SceneObject* fail = player.FAIL.get())
        fail->setActive(true);
    else
        Log::error("ShooterPlayer on " + player.object().path() + ": FAIL is not set");
    ads(&CallAds::showBottomLeftBanner);
    if (GAMEPLAYPOLICE* controller = Instance())
        controller->setActive(controller->thirdpersonshooting, vehicleIndex(), false,
                              "thirdpersonshooting");
    else
        controllerError("no level controller in the loaded scenes");
    changeMoney(-100);
}

// ---- registration ----

void GAMEPLAYPOLICE::registerClass(Registry& r) {
    // The names given to invoke(), which are completegame, loadgameplay and nextbtn, appear here
    // as ops, so keep both spellings alike. A loadsScene() line belongs to the op above it and
    // names a scene that op leads to, even after a delay: next() lists two because it can schedule
    // both loadgameplay() and nextbtn(). Keep these lines in step with the methods when a way out
    // changes.
    r.addClass<GAMEPLAYPOLICE>("GAMEPLAYPOLICE")
        .field("LEVEL", &GAMEPLAYPOLICE::LEVEL)
        .field("POS", &GAMEPLAYPOLICE::POS)
        .field("PLAYER", &GAMEPLAYPOLICE::PLAYER)
        .field("DUMMYPLAYER", &GAMEPLAYPOLICE::DUMMYPLAYER)
        .field("Dummypos", &GAMEPLAYPOLICE::Dummypos)
        .field("dummybody", &GAMEPLAYPOLICE::dummybody)
        .field("policesirens", &GAMEPLAYPOLICE::policesirens)
        .field("CUTSCENE", &GAMEPLAYPOLICE::CUTSCENE)
        .field("CUSCENE2ND", &GAMEPLAYPOLICE::CUSCENE2ND)
        .field("FINISHCUTSCNE", &GAMEPLAYPOLICE::FINISHCUTSCNE)
        .field("CAM", &GAMEPLAYPOLICE::CAM)
        .field("skipbutton", &GAMEPLAYPOLICE::skipbutton)
        .field("instruction", &GAMEPLAYPOLICE::instruction)
        .field("arrows", &GAMEPLAYPOLICE::arrows)
        .field("checkpoint", &GAMEPLAYPOLICE::checkpoint)
        .field("person", &GAMEPLAYPOLICE::person)
        .field("thirdperson", &GAMEPLAYPOLICE::thirdperson)
        .field("AI_CARS", &GAMEPLAYPOLICE::AI_CARS)
        .field("Enimey", &GAMEPLAYPOLICE::Enimey)
        .field("ENEMYPOSITIN1", &GAMEPLAYPOLICE::ENEMYPOSITIN1)
        .field("ENEMYPOSITIN3", &GAMEPLAYPOLICE::ENEMYPOSITIN3)
        .field("thirdpersonshooting", &GAMEPLAYPOLICE::thirdpersonshooting)
        .field("mobileinput", &GAMEPLAYPOLICE::mobileinput)
        .field("draginput", &GAMEPLAYPOLICE::draginput)
        .field("rader", &GAMEPLAYPOLICE::rader)
        .field("hp", &GAMEPLAYPOLICE::hp)
        .field("bulletsCount", &GAMEPLAYPOLICE::bulletsCount)
        .field("crosshair", &GAMEPLAYPOLICE::crosshair)
        .field("enemyHeadshot", &GAMEPLAYPOLICE::enemyHeadshot)
        .field("hitmaker", &GAMEPLAYPOLICE::hitmaker)
        .field("CANVAS", &GAMEPLAYPOLICE::CANVAS)
        .field("hudnavigation", &GAMEPLAYPOLICE::hudnavigation)
        .field("ENGINEBUTTON", &GAMEPLAYPOLICE::ENGINEBUTTON)
        .field("panel", &GAMEPLAYPOLICE::panel)
        .field("loading", &GAMEPLAYPOLICE::loading)
        .field("IMAGESLIDER", &GAMEPLAYPOLICE::IMAGESLIDER)
        .field("slider", &GAMEPLAYPOLICE::slider)
        .field("sTEERING_button", &GAMEPLAYPOLICE::sTEERING_button)
        .field("Touchscreen_Button", &GAMEPLAYPOLICE::Touchscreen_Button)
        .field("Steeringon", &GAMEPLAYPOLICE::Steeringon)
        .field("steeringoff", &GAMEPLAYPOLICE::steeringoff)
        .field("Tuchscreenon", &GAMEPLAYPOLICE::Tuchscreenon)
        .field("touchscreenoff", &GAMEPLAYPOLICE::touchscreenoff)
        .field("comppletelight", &GAMEPLAYPOLICE::comppletelight)
        .field("faillight", &GAMEPLAYPOLICE::faillight)
        .field("pauselight", &GAMEPLAYPOLICE::pauselight)
        .field("loadinglight", &GAMEPLAYPOLICE::loadinglight)
        .field("gameplaysoun", &GAMEPLAYPOLICE::gameplaysoun)
        .field("sirensound", &GAMEPLAYPOLICE::sirensound)
        .field("sirenbuttonon", &GAMEPLAYPOLICE::sirenbuttonon)
        .field("sirenbuttonoff", &GAMEPLAYPOLICE::sirenbuttonoff)
        .field("comletesound", &GAMEPLAYPOLICE::comletesound)
        .field("failsound", &GAMEPLAYPOLICE::failsound)
        .field("LEVELINDEX", &GAMEPLAYPOLICE::LEVELINDEX)
        .field("IsLvlStart", &GAMEPLAYPOLICE::IsLvlStart)
        .field("decreaseAmount", &GAMEPLAYPOLICE::decreaseAmount)
        .field("levelCompleted", &GAMEPLAYPOLICE::levelCompleted)
        .staticField("_instance", &GAMEPLAYPOLICE::_instance)
        .op("SteeringControls", &GAMEPLAYPOLICE::SteeringControls)
        .op("lightcomp", &GAMEPLAYPOLICE::lightcomp)
        .op("lightfail", &GAMEPLAYPOLICE::lightfail)
        .op("lightpause", &GAMEPLAYPOLICE::lightpause)
        .op("lightload", &GAMEPLAYPOLICE::lightload)
        .op("CUTSCENELEVEL", &GAMEPLAYPOLICE::CUTSCENELEVEL)
        .op("skip", &GAMEPLAYPOLICE::skip)
        .op("DecreaseSliderValue", &GAMEPLAYPOLICE::DecreaseSliderValue)
        .op("complete", &GAMEPLAYPOLICE::complete)
        .op("completegame", &GAMEPLAYPOLICE::completegame)
        .op("next", &GAMEPLAYPOLICE::next)
        .loadsScene("Gameplay")
        .loadsScene("Mainmenu")
        .op("loadgameplay", &GAMEPLAYPOLICE::loadgameplay)
        .loadsScene("Gameplay")
        .op("nextbtn", &GAMEPLAYPOLICE::nextbtn)
        .loadsScene("Mainmenu")
        .op("restart", &GAMEPLAYPOLICE::restart)
        .loadsScene("Gameplay")
        .op("home", &GAMEPLAYPOLICE::home)
        .loadsScene("Mainmenu")
        .op("pause", &GAMEPLAYPOLICE::pause)
        .op("resume", &GAMEPLAYPOLICE::resume)
        .op("sirenon", &GAMEPLAYPOLICE::sirenon)
        .op("sirenoff", &GAMEPLAYPOLICE::sirenoff)
        .op("ENGINE", &GAMEPLAYPOLICE::ENGINE)
        .op("SteeringControls_Funct", &GAMEPLAYPOLICE::SteeringControls_Funct)
        .op("Arrowcontrols_Funct", &GAMEPLAYPOLICE::Arrowcontrols_Funct);
    // Installed when the class is registered, with no controller needed yet; the hook looks for
    // one each time it runs.
    ShooterPlayer::addDeathHook("GAMEPLAYPOLICE", &GAMEPLAYPOLICE::playerDeathHook);
}

}  // namespace bl
