/*
 * Keeps one list of named death steps, shared by all players, and runs them in order with the
 * dying player as argument.
 */
#include "packages/shooter/ShooterPlayer.h"

#include <utility>
#include <vector>

namespace bl {

namespace {
std::vector<std::pair<std::string, ShooterPlayer::DeathHook>>& deathHooks() {
    static std::vector<std::pair<std::string, ShooterPlayer::DeathHook>> hooks;
    return hooks;
}
}  // namespace

void ShooterPlayer::addDeathHook(std::string name, DeathHook hook) {
    for (auto& [existing, step] : deathHooks()) {
        if (existing == name) {
            // Replaced in place, so the step keeps its original position in the running order.
            step = std::move(hook);
            return;
        }
    }
    deathHooks().emplace_back(std::move(name), std::move(hook));
}

void ShooterPlayer::runDeathHooks() {
    // A copy: a step may add hooks of its own.
    const auto hooks = deathHooks();
    for (const auto& [name, step] : hooks) step(*this);
}

}  // namespace bl
