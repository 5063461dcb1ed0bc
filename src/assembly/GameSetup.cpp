// Puts the game together: every registered class and every stand-in, in one place.
#include "ads/AdsClasses.h"
#include "cutscene/HiddenInCutscenes.h"
#include "cutscene/Timeline.h"
#include "engine/AlsoShows.h"
#include "engine/Registry.h"
#include "engine/StandIn.h"
#include "gameplay/GameplayClasses.h"
#include "generators/BuildingKind.h"
#include "generators/CityBlock.h"
#include "generators/KnockableProp.h"
#include "generators/LevelEdge.h"
#include "generators/PropRow.h"
#include "generators/RoadMarkings.h"
#include "generators/StandBeside.h"
#include "hud/DamageVignette.h"
#include "hud/GuideMarker.h"
#include "look/Camera.h"
#include "look/MeshRenderer.h"
#include "look/SceneLook.h"
#include "menu/MenuClasses.h"
#include "packages/physics/Collider.h"
#include "packages/physics/RigidBody.h"
#include "shooter/ShooterClasses.h"
#include "standins/StandIns.h"
#include "startup/StartupClasses.h"
#include "ui/NoticeStack.h"
#include "ui/RectTransform.h"
#include "ui/TimedNotice.h"
#include "ui/Widgets.h"

namespace bl {

void registerGameClasses(Registry& registry) {
    // The registry lives for the process; a second registration would add every class twice.
    static bool registered = false;
    // The flag belongs to this function, not to the registry passed in, so only the registry of
    // the first call is filled.
    if (registered) return;
    registered = true;
    // Each class from here to StandBeside adds itself through its own static registerClass; a new
    // one of this kind needs its line here.
    RectTransform::registerClass(registry);
    Image::registerClass(registry);
    Text::registerClass(registry);
    Button::registerClass(registry);
    Timeline::registerClass(registry);
    HiddenInCutscenes::registerClass(registry);
    TimedNotice::registerClass(registry);
    NoticeStack::registerClass(registry);
    AlsoShows::registerClass(registry);
    AudioSource::registerClass(registry);
    RigidBody::registerClass(registry);
    Collider::registerClass(registry);
    MeshRenderer::registerClass(registry);
    Camera::registerClass(registry);
    SceneLook::registerClass(registry);
    BuildingKind::registerClass(registry);
    CityBlock::registerClass(registry);
    PropRow::registerClass(registry);
    RoadMarkings::registerClass(registry);
    KnockableProp::registerClass(registry);
    LevelEdge::registerClass(registry);
    GuideMarker::registerClass(registry);
    DamageVignette::registerClass(registry);
    StandBeside::registerClass(registry);
    // Stand-ins first: game classes refer to their components.
    registerGameplayStandIns(registry);
    registerShooterClasses(registry);
    registerMenuStandIns(registry);
    registerAdStandIns(registry);
    registerStartupStandIns(registry);
    registerStartupClasses(registry);
    registerAdsClasses(registry);
    registerMenuClasses(registry);
    registerGameplayClasses(registry);
}

std::vector<std::unique_ptr<StandIn>> makeStandIns() {
    std::vector<std::unique_ptr<StandIn>> standIns;
    standIns.push_back(makeStartupStandIn());
    standIns.push_back(makeAdStandIn());
    standIns.push_back(makeMenuStandIn());
    standIns.push_back(makeGameplayStandIn());
    return standIns;
}

}  // namespace bl
