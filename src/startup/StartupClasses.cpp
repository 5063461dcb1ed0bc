/*
 * Enters the splash screen and the crash-reporting start-up in the class registry.
 */
#include "startup/StartupClasses.h"
#include "engine/Registry.h"
#include "startup/CrashReportingInit.h"
#include "startup/splash.h"

namespace bl {

void registerStartupClasses(Registry& registry) {
    splash::registerClass(registry);
    CrashReportingInit::registerClass(registry);
}

}  // namespace bl
