#include "platform/ShooterKit.h"

#include <utility>
#include <vector>

namespace bl {

namespace {
// Created at the first call, so a hook can be added even during static initialisation.
std::vector<std::pair<std::string, ShooterPlayer::DeathHook>>& deathHooks() {
    static std::vector<std::pair<std::string, ShooterPlayer::DeathHook>> hooks;
    return hooks;
}
}  // namespace

void ShooterPlayer::addDeathHook(std::string name, DeathHook hook) {
    for (auto& [existing, step] : deathHooks()) {
        if (existing == name) {
            // The new step takes over the old one's place in the order.
            step = std::move(hook);
            return;
        }
    }
    deathHooks().emplace_back(std::move(name), std::move(hook));
}

void ShooterPlayer::takeHit(int32_t damage) {
    if (dead_ || damage <= 0) return;
    health = damage >= health ? 0 : health - damage;
    if (health == 0) die();
}

void ShooterPlayer::takeLethalHit() {
    if (dead_) return;
    health = 0;
    die();
}

void ShooterPlayer::die() {
    // The kit's own handling: a dead player takes no more hits and dies once.
    dead_ = true;
    // A copy: a step may add hooks of its own.
    const auto hooks = deathHooks();
    for (const auto& [name, step] : hooks) step(*this);
}

void ShooterEnemy::takeHit(int32_t damage) {
    if (health <= 0 || damage <= 0) return;
    health = damage >= health ? 0 : health - damage;
    if (health == 0) object().setActive(false);
}

void ShooterEnemy::takeLethalHit() {
    health = 0;
    object().setActive(false);
}

}  // namespace bl
