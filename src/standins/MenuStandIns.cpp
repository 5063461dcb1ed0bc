#include "engine/Registry.h"
#include "engine/StandIn.h"
#include "packages/tween/TweenPlayer.h"
#include "standins/StandIns.h"

namespace bl {

// The tween package is a component and keeps nothing across runs, so its stand-in has no run
// state and takes no driver commands.
void registerMenuStandIns(Registry& registry) {
    TweenPlayer::registerClass(registry);
}

std::unique_ptr<StandIn> makeMenuStandIn() {
    return std::make_unique<StandIn>();
}

}  // namespace bl
