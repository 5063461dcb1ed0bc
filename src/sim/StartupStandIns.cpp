/*
 * Adds nothing to the registry and hands out a plain base StandIn.
 */
#include "platform/Registry.h"
#include "platform/StandIn.h"

namespace bl {

void registerStartupStandIns(Registry& /*registry*/) {}

std::unique_ptr<StandIn> makeStartupStandIn() { return std::make_unique<StandIn>(); }

}  // namespace bl
