#pragma once

#include <memory>

#include "engine/World.h"

namespace bl {

// The one T of `world`, made empty for each new world (another run of the app, or a test's
// world) and, with `eachFrame`, told of each of its frames at their start. A world that is
// destroyed drops its hook, so a new world made in the same place is still told apart.
template <class T>
T& perWorld(World& world, void (*eachFrame)(T&, World&) = nullptr) {
    static T value;
    static const World* owner = nullptr;
    static std::weak_ptr<int> hooked;
    if (owner != &world || hooked.expired()) {
        value.clear();
        owner = &world;
        auto token = std::make_shared<int>(0);
        hooked = token;
        world.addFrameStartHook([&world, eachFrame, token] {
            if (eachFrame) eachFrame(value, world);
        });
    }
    return value;
}

}  // namespace bl
