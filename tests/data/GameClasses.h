#pragma once

#include "engine/Registry.h"
#include "engine/StandIn.h"

namespace bl::test {

// The game's classes, registered once in this process, as the app does.
inline const Registry& gameRegistry() {
    static const bool registered = [] {
        registerGameClasses(Registry::instance());
        return true;
    }();
    (void)registered;
    return Registry::instance();
}

}  // namespace bl::test
