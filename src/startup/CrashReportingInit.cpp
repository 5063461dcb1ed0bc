#include "startup/CrashReportingInit.h"

#include "engine/Log.h"

namespace bl {

void CrashReportingInit::start() {
    CrashReporting& sdk = CrashReporting::current();
    // The answer may come on the SDK's thread after this scene is gone: it holds nothing of the
    // component and touches only the SDK and the log.
    sdk.checkAndFixDependencies([&sdk](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            sdk.fetchDefaultApp();
            sdk.setReportUncaughtExceptionsAsFatal(true);
        } else {
            Log::error(dependencyErrorLine(status));
        }
    });
}

std::string CrashReportingInit::dependencyErrorLine(DependencyStatus status) {
    return "Not all of the crash-reporting SDK's dependencies could be resolved: " +
           std::string(dependencyStatusName(status));
}

void CrashReportingInit::registerClass(Registry& registry) {
    registry.addClass<CrashReportingInit>("CrashReportingInit");
}

}  // namespace bl
