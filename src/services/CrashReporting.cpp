/*
 * Keeps a replaceable pointer to the crash SDK and, apart from it, a terminate handler that writes
 * its own text report. Installing stores the folder and the earlier handler under a mutex; on
 * termination onTerminate() copies both, has terminateReason() describe the exception, passes that
 * to writeCrashReport(), then calls the earlier handler. writeCrashReport() also works without the
 * handler being installed.
 */
#include "services/CrashReporting.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <typeinfo>
#include <utility>

#include "engine/Log.h"
#include "prefs/UserPaths.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kStatusNames{{
    {DependencyStatus::Available, "available"},
    {DependencyStatus::Disabled, "disabled"},
    {DependencyStatus::Invalid, "invalid"},
    {DependencyStatus::Missing, "missing"},
    {DependencyStatus::Permission, "permission"},
    {DependencyStatus::UpdateRequired, "update-required"},
    {DependencyStatus::Updating, "updating"},
    {DependencyStatus::Other, "other"},
}};

// A build without the SDK: nothing to check, so the check fails at once.
class NoCrashReporting final : public CrashReporting {
public:
    void checkAndFixDependencies(CheckDone done) override {
        if (done) done(DependencyStatus::Missing);
    }
    void fetchDefaultApp() override {}
    void setReportUncaughtExceptionsAsFatal(bool /*on*/) override {}
};

// Not owned, and atomic because the SDK's calls may come from different threads.
std::atomic<CrashReporting*> currentSdk{nullptr};

struct WriterState {
    std::mutex mutex;
    fs::path folder;
    std::terminate_handler previous = nullptr;
    bool installed = false;
};

WriterState& writer() {
    // Never destroyed: std::terminate may come while static destructors run.
    static WriterState* const state = new WriterState;
    return *state;
}

// The demangler allocates its result with malloc, hence the free. A name it can't read is returned
// as it was.
std::string demangled(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : name;
    std::free(readable);
    return result;
}

// An exception_ptr can't be inspected directly, so the exception is thrown again and caught here.
// The reference catch keeps the dynamic type, so a std::runtime_error is named as such; a thrown
// int ends in the second catch and reads "uncaught exception of type int".
std::string terminateReason() {
    std::exception_ptr current = std::current_exception();
    if (!current) return "std::terminate was called without an active exception";
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return "uncaught exception " + demangled(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return "uncaught exception of type " + (type ? demangled(type->name()) : "unknown");
    }
}

[[noreturn]] void onTerminate() {
    static std::atomic<bool> reporting{false};
    std::terminate_handler previous = nullptr;
    fs::path folder;
    {
        // The lock covers only the copying: writeCrashReport() and the earlier handler run without
        // it.
        WriterState& state = writer();
        std::lock_guard lock(state.mutex);
        previous = state.previous;
        folder = state.folder;
    }
    // A second failure while the report is written must not loop back here.
    if (!reporting.exchange(true)) {
        writeCrashReport(folder, terminateReason());
        // A crash on another thread would otherwise leave its line in the queue.
        Log::drainQueued();
    }
    // There may be no earlier handler, or it may return; abort() ends the process in both cases.
    if (previous) previous();
    std::abort();
}

std::string utcTime(std::time_t t, const char* format) {
    std::tm parts{};
    gmtime_r(&t, &parts);
    // Room for the two formats in use, which give 15 and 20 characters. strftime returns 0 for a
    // text that doesn't fit, which would give an empty string.
    std::array<char, 32> text{};
    const std::size_t n = std::strftime(text.data(), text.size(), format, &parts);
    return std::string(text.data(), n);
}

// write() may take only part of the data: if 4096 of 5000 bytes went out, the next round sends the
// remaining 904. A call interrupted by a signal is repeated; other errors end the loop with errno
// still set for the caller.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string_view dependencyStatusName(DependencyStatus status) {
    for (const auto& [value, name] : kStatusNames)
        if (value == status) return name;
    return "other";
}

std::optional<DependencyStatus> dependencyStatusFromName(std::string_view name) {
    for (const auto& [value, text] : kStatusNames)
        if (text == name) return value;
    return std::nullopt;
}

CrashReporting& CrashReporting::current() {
    static NoCrashReporting none;
    CrashReporting* sdk = currentSdk.load();
    return sdk ? *sdk : none;
}

void CrashReporting::setCurrent(CrashReporting* sdk) {
    currentSdk.store(sdk);
}

void installCrashReportWriter(fs::path folder) {
    WriterState& state = writer();
    std::lock_guard lock(state.mutex);
    state.folder = std::move(folder);
    // A second set_terminate would return onTerminate itself as the earlier handler, and it would
    // then call itself without end.
    if (state.installed) return;
    state.previous = std::set_terminate(&onTerminate);
    state.installed = true;
}

void removeCrashReportWriter() {
    WriterState& state = writer();
    std::lock_guard lock(state.mutex);
    // Without this check a removal with nothing installed would replace the current handler with
    // null.
    if (!state.installed) return;
    std::set_terminate(state.previous);
    state.previous = nullptr;
    state.installed = false;
}

std::optional<fs::path> writeCrashReport(const fs::path& folder, std::string_view reason) {
    const std::string what = "The game crashed (" + std::string(reason) + ")";
    std::string problem;
    if (!UserPaths::makePrivateFolder(folder, problem)) {
        Log::error(what + "; no crash report written: " + problem);
        return std::nullopt;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::string stem = "crash-" + utcTime(now, "%Y%m%d-%H%M%S") + "-" +
                             std::to_string(static_cast<long>(::getpid()));
    fs::path file;
    int fd = -1;
    // Two reports of one process in the same second share a stem, so the second gets "-2" before
    // ".txt", and so on up to "-100". O_EXCL makes an existing name fail with EEXIST, which moves
    // on to the next; another error, such as a missing permission, would not change with the name
    // and stops the loop.
    for (int attempt = 1; attempt <= 100 && fd < 0; ++attempt) {
        file = folder / (stem + (attempt == 1 ? "" : "-" + std::to_string(attempt)) + ".txt");
        // Created new and private: a report holds the player's log.
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Log::error(what + "; no crash report written to " + folder.string() + ": " +
                   std::strerror(errno));
        return std::nullopt;
    }
    std::string report = "Bluelight crash report\n";
    report += "time: " + utcTime(now, "%Y-%m-%dT%H:%M:%SZ") + "\n";
    report += "reason: " + std::string(reason) + "\n";
    report += "last log lines:\n";
    for (const std::string& line : Log::recent()) report += line + "\n";
    // fsync waits until the report has reached the disk, as the process is usually about to end.
    const bool written = writeAll(fd, report) && ::fsync(fd) == 0;
    // Taken before close() and the logging, which may change errno.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        // The partial file stays in the folder, though the caller gets no path.
        Log::error(what + "; the crash report " + file.string() +
                   " is incomplete: " + std::strerror(writeError));
        return std::nullopt;
    }
    // Logged after the recent lines were copied, so this line is not in the report itself.
    Log::error(what + "; crash report written to " + file.string());
    return file;
}

}  // namespace bl
