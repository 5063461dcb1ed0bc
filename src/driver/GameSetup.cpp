// Puts the game together: every registered class and every stand-in, in one place.
#include "platform/Camera.h"
#include "platform/CityBlock.h"
#include "platform/MeshRenderer.h"
#include "platform/Physics.h"
#include "platform/PropRow.h"
#include "platform/RectTransform.h"
#include "platform/Registry.h"
#include "platform/SceneLook.h"
#include "platform/StandIn.h"
#include "platform/TimedNotice.h"
#include "platform/Timeline.h"
#include "platform/Widgets.h"

namespace bl {

// Each folder registers its own classes; each stand-in is made by its own file.
void registerStartupClasses(Registry& registry);
void registerAdsClasses(Registry& registry);
void registerMenuClasses(Registry& registry);
void registerGameplayClasses(Registry& registry);
void registerGameplayStandIns(Registry& registry);
void registerShooterClasses(Registry& registry);
void registerMenuStandIns(Registry& registry);
void registerAdStandIns(Registry& registry);
void registerStartupStandIns(Registry& registry);
std::unique_ptr<StandIn> makeGameplayStandIn();
std::unique_ptr<StandIn> makeMenuStandIn();
std::unique_ptr<StandIn> makeAdStandIn();
std::unique_ptr<StandIn> makeStartupStandIn();

void registerGameClasses(Registry& registry) {
    // The registry lives for the process; a second registration would add every class twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    RectTransform::registerClass(registry);
    Image::registerClass(registry);
    Text::registerClass(registry);
    Button::registerClass(registry);
    Timeline::registerClass(registry);
    TimedNotice::registerClass(registry);
    AudioSource::registerClass(registry);
    RigidBody::registerClass(registry);
    Collider::registerClass(registry);
    MeshRenderer::registerClass(registry);
    Camera::registerClass(registry);
    SceneLook::registerClass(registry);
    CityBlock::registerClass(registry);
    PropRow::registerClass(registry);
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
