#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bl {

// What the crash-reporting SDK's dependency check can answer.
enum class DependencyStatus {
    Available,
    Disabled,
    Invalid,
    Missing,
    Permission,
    UpdateRequired,
    Updating,
    Other,
};

// "available", "disabled", "invalid", "missing", "permission", "update-required", "updating",
// "other": the names the log and the driver use.
std::string_view dependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name);

// The crash-reporting SDK as the game reaches it.
class CrashReporting {
public:
    using CheckDone = std::function<void(DependencyStatus)>;

    virtual ~CrashReporting() = default;
    // Checks, and where it can fixes, the SDK's dependencies without blocking. `done` is called
    // once with the result, on whatever thread the SDK finishes on: it may touch only the SDK
    // and the log.
    virtual void checkAndFixDependencies(CheckDone done) = 0;
    // Fetches the SDK's default app object, creating it when needed. Safe from any thread.
    virtual void fetchDefaultApp() = 0;
    // Whether uncaught exceptions are reported as fatal crashes. Safe from any thread.
    virtual void setReportUncaughtExceptionsAsFatal(bool on) = 0;

    // The SDK of this run. Until one is installed: a build without the SDK, whose check answers
    // "missing" at once.
    static CrashReporting& current();
    static void setCurrent(CrashReporting* sdk);
};

// The crash-report writer. Once installed, an uncaught exception or a call of std::terminate
// writes a report (time, reason, the last log lines) into `folder` and an error line to the log,
// then hands over to the terminate handler that was there before, so the process ends as it
// would have. Installing again only changes the folder.
void installCrashReportWriter(std::filesystem::path folder);
// Puts the previous terminate handler back.
void removeCrashReportWriter();
// Writes one report now; its path, or nothing (with an error line) when it could not. The file
// is readable by the user only; `folder` is made (private to the user) when missing.
std::optional<std::filesystem::path> writeCrashReport(const std::filesystem::path& folder,
                                                      std::string_view reason);

}  // namespace bl
