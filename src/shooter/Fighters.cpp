/*
 * Small lookups for the on-foot fights that keep no state: each answer is worked out from the
 * arguments on every call.
 */
#include "shooter/Fighters.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "packages/physics/Collider.h"
#include "packages/shooter/ShooterPlayer.h"

namespace bl {

float bodyHeight(const SceneObject& object) {
    if (const auto* collider = object.getComponent<Collider>()) {
        // A negative size still gives a height; a zero one falls through to the default.
        const float h = std::fabs(collider->size.y);
        if (h > 0.0f) return h;
    }
    return 1.8f;
}

ShooterPlayer* activeShooterPlayer(World& world) {
    for (Component* c : world.findAll(typeid(ShooterPlayer))) {
        auto* player = static_cast<ShooterPlayer*>(c);
        if (player->isActiveAndEnabled() && !player->dead()) return player;
    }
    return nullptr;
}

uint64_t stableHash(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (char ch : text) {
        // Bytes above 127 must hash alike whether char is signed or not.
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace bl
