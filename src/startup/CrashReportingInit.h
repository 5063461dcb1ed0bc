#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Registry.h"
#include "services/CrashReporting.h"

namespace bl {

// Crash-reporting start-up: asks the SDK to check its dependencies and, when they are in
// order, has uncaught exceptions reported as fatal crashes. The game never waits for it.
class CrashReportingInit : public Component {
public:
    void start() override;

    // The line logged when the check fails, ending with the status's name.
    static std::string dependencyErrorLine(DependencyStatus status);

    static void registerClass(Registry& registry);
};

}  // namespace bl
