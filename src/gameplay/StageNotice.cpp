/*
 * Checks each frame whether the level has moved past a shown instruction, and if so tells the
 * TimedNotice on the same object to step aside. The signs are a cutscene that began after the
 * notice was enabled, or the stage named by until, read from the chosen vehicle or the on-foot
 * players.
 */
#include "gameplay/StageNotice.h"

#include <typeindex>
#include <vector>

#include "cutscene/Timeline.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "gameplay/GAMEPLAYPOLICE.h"
#include "packages/shooter/ShooterPlayer.h"
#include "packages/vehicle/VehicleController.h"
#include "ui/TimedNotice.h"

namespace bl {

namespace {

bool policeCarRunning() {
    GAMEPLAYPOLICE* level = GAMEPLAYPOLICE::Instance();
    if (!level) return false;
    const int32_t v = GAMEPLAYPOLICE::vehicleIndex();
    // Tested here and not through entry(), which would log an error on every frame with a bad
    // index.
    if (v < 0 || v >= static_cast<int32_t>(level->PLAYER.size())) return false;
    SceneObject* car = level->PLAYER[static_cast<std::size_t>(v)].get();
    const auto* controller = car ? car->getComponent<VehicleController>() : nullptr;
    return controller && car->activeInHierarchy() && controller->engineRunning;
}

bool onFootFight(const World& world) {
    thread_local std::vector<Component*> officers;
    world.findAll(std::type_index(typeid(ShooterPlayer)), officers);
    for (const Component* c : officers)
        if (c->enabled() && c->object().activeInHierarchy()) return true;
    return false;
}

}  // namespace

void StageNotice::onEnable() {
    // Shown during the cutscene that leads to it (the skip's notice): that one does not end it.
    sawCutscene_ = Timeline::anyPlaying(world());
}

bool StageNotice::stageOver() const {
    const bool cutscene = Timeline::anyPlaying(world());
    if (cutscene && !sawCutscene_) return true;
    if (until == "driving") return policeCarRunning();
    if (until == "fight") return onFootFight(world());
    // With an empty or unknown until, only a new cutscene ends the notice.
    return false;
}

void StageNotice::lateUpdate() {
    // Cleared before stageOver() is asked, so once the first cutscene has ended the next one
    // counts as new.
    if (!Timeline::anyPlaying(world())) sawCutscene_ = false;
    auto* notice = object().getComponent<TimedNotice>();
    if (notice && notice->shown() && stageOver()) notice->stepAside();
}

void StageNotice::registerClass(Registry& r) {
    r.addClass<StageNotice>("StageNotice").field("until", &StageNotice::until);
}

}  // namespace bl
