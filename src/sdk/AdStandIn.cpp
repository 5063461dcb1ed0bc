/*
 * Starts and ends an ad network and a consent service together, making both current for the length
 * of a run, and passes each text command to one of them.
 */
#include "sdk/AdStandIn.h"

#include "platform/AdNetwork.h"
#include "platform/Consent.h"
#include "platform/World.h"

namespace bl {

void AdStandIn::beginRun(World& world) {
    ads_.beginRun(world);
    consent_.beginRun(world);
    AdNetwork::setCurrent(&ads_);
    Consent::setCurrent(&consent_);
    // The hook keeps `this` and a reference to world, so both must outlive it.
    world.addFrameStartHook([this, &world] { due_.deliver(world.clock().realTime); });
}

void AdStandIn::endRun() {
    due_.clear();
    ads_.endRun();
    consent_.endRun();
    AdNetwork::setCurrent(nullptr);
    Consent::setCurrent(nullptr);
}

std::string AdStandIn::command(const std::vector<std::string>& words, bool booted) {
    if (words.empty()) return "unknown command";
    if (words[0] == "consent") return consent_.command(words, booted);
    return ads_.command(words);
}

}  // namespace bl
