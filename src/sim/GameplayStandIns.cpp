#include "platform/Registry.h"
#include "platform/StandIn.h"

namespace bl {

void registerGameplayStandIns(Registry& /*registry*/) {}

std::unique_ptr<StandIn> makeGameplayStandIn() { return std::make_unique<StandIn>(); }

}  // namespace bl
