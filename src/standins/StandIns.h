#pragma once

#include <memory>

#include "engine/StandIn.h"

namespace bl {

class Registry;

// The stand-ins behind the packages' and SDKs' faces: the classes each registers, and the run
// state and driver commands each keeps.
void registerGameplayStandIns(Registry& registry);
void registerMenuStandIns(Registry& registry);
void registerAdStandIns(Registry& registry);
void registerStartupStandIns(Registry& registry);
std::unique_ptr<StandIn> makeGameplayStandIn();
std::unique_ptr<StandIn> makeMenuStandIn();
std::unique_ptr<StandIn> makeAdStandIn();
std::unique_ptr<StandIn> makeStartupStandIn();

}  // namespace bl
