/*
 * Registers no classes and supplies a plain StandIn with its default behaviour.
 */
#include "platform/Registry.h"
#include "platform/StandIn.h"

namespace bl {

void registerMenuStandIns(Registry& /*registry*/) {}

std::unique_ptr<StandIn> makeMenuStandIn() { return std::make_unique<StandIn>(); }

}  // namespace bl
