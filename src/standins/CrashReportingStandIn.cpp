// The crash-reporting SDK's stand-in. Its dependency check answers on a thread of its own, as
// the real SDK's task machinery does; the main thread collects the answer at the start of the
// next frame, so its lines land at the same place on every run. A build without threads runs
// the check at that moment instead, as if it had run on its own thread meanwhile.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "standins/StandIns.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/StandIn.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "prefs/UserPaths.h"
#include "services/CrashReporting.h"

namespace bl {
namespace {

class CrashReportingStandIn final : public StandIn, public CrashReporting {
public:
    ~CrashReportingStandIn() override {
        collectAnswers();
        if (CrashReporting* sdk = &CrashReporting::current(); sdk == this)
            CrashReporting::setCurrent(nullptr);
    }

    void beginRun(World& world) override {
        ++run_;
        world.addFrameStartHook([this, run = run_] {
            if (run == run_) collectAnswers();
        });
        CrashReporting::setCurrent(this);
    }

    void endRun() override {
        collectAnswers();
        ++run_;
        removeCrashReportWriter();
        CrashReporting::setCurrent(nullptr);
    }

    std::vector<std::string> commandWords() const override { return {"crash"}; }

    // `crash status NAME`. The status is the outside world's, so it stays across runs; given
    // after boot it holds for the checks asked from then on.
    std::string command(const std::vector<std::string>& words, bool /*booted*/) override {
        if (words.size() != 3 || words[1] != "status")
            return "usage: crash status available|disabled|invalid|missing|permission|"
                   "update-required|updating|other";
        const auto status = dependencyStatusFromName(words[2]);
        if (!status) return "unknown crash-reporting status \"" + words[2] + "\"";
        status_ = *status;
        return {};
    }

    void checkAndFixDependencies(CheckDone done) override {
        trace("[crash] check");
        checks_.emplace_back([answer = status_, done = std::move(done)] {
            if (done) done(answer);
        });
    }

    void fetchDefaultApp() override {}

    void setReportUncaughtExceptionsAsFatal(bool on) override {
        if (on) {
            installCrashReportWriter(UserPaths::crashReportFolder());
        } else {
            removeCrashReportWriter();
        }
        std::lock_guard lock(mutex_);
        lines_.push_back(on ? "[crash] fatal-exceptions on" : "[crash] fatal-exceptions off");
    }

private:
    // On the main thread: waits for every check asked so far, then prints what they did.
    void collectAnswers() {
        if (checks_.empty()) return;
        for (Check& check : checks_) {
#if defined(BL_SINGLE_THREADED)
            Log::runAsOtherThread(check);
#else
            check.join();
#endif
        }
        checks_.clear();
        std::vector<std::string> lines;
        {
            std::lock_guard lock(mutex_);
            lines.swap(lines_);
        }
        for (const std::string& line : lines) trace(line);
        Log::drainQueued();
    }

    DependencyStatus status_ = DependencyStatus::Available;
    uint64_t run_ = 0;
#if defined(BL_SINGLE_THREADED)
    using Check = std::function<void()>;
#else
    using Check = std::thread;
#endif
    std::vector<Check> checks_;

    std::mutex mutex_;  // lines_: written by the checks' threads
    std::vector<std::string> lines_;
};

}  // namespace

void registerStartupStandIns(Registry& /*registry*/) {}

std::unique_ptr<StandIn> makeStartupStandIn() {
    return std::make_unique<CrashReportingStandIn>();
}

}  // namespace bl
