#include "gameplay/GameplayClasses.h"
#include "engine/Registry.h"
#include "gameplay/GAMEPLAYPOLICE.h"
#include "gameplay/MissionTally.h"
#include "gameplay/NextTrigger.h"
#include "gameplay/PLAYERPOLICE.h"
#include "gameplay/StageNotice.h"

namespace bl {

void registerGameplayClasses(Registry& registry) {
    // The controller first: the contact handler's field refers to it.
    GAMEPLAYPOLICE::registerClass(registry);
    PLAYERPOLICE::registerClass(registry);
    NextTrigger::registerClass(registry);
    StageNotice::registerClass(registry);
    MissionTally::registerClass(registry);
}

}  // namespace bl
