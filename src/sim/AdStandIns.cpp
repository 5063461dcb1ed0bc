/*
 * Registers no classes and hands out a plain base StandIn.
 */
#include "platform/Registry.h"
#include "platform/StandIn.h"

namespace bl {

void registerAdStandIns(Registry& /*registry*/) {}

std::unique_ptr<StandIn> makeAdStandIn() { return std::make_unique<StandIn>(); }

}  // namespace bl
