#include "engine/Registry.h"
#include "engine/StandIn.h"
#include "standins/AdStandIn.h"
#include "standins/StandIns.h"

namespace bl {

// The ad network and consent stand-ins add no component classes.
void registerAdStandIns(Registry& /*registry*/) {}

std::unique_ptr<StandIn> makeAdStandIn() {
    return std::make_unique<AdStandIn>();
}

}  // namespace bl
