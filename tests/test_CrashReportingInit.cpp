#include "startup/CrashReportingInit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/StandIn.h"
#include "engine/Trace.h"
#include "engine/World.h"

namespace bl {

// Declared outside the unnamed namespace, since inside it the name would denote a different,
// file-local function.
std::unique_ptr<StandIn> makeStartupStandIn();

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

// The start-up on a scene of its own, with the crash-reporting stand-in answering on its thread.
class CrashStartUp {
public:
    explicit CrashStartUp(StandIn& standIn) : standIn_(standIn) {
        standIn_.beginRun(world);
        SceneObject& holder = world.createObject("CrashReporting");
        holder.addComponent<CrashReportingInit>();
        world.activate(holder);
    }
    // The destructor body runs before the members are destroyed, so the run ends while the world
    // still exists.
    ~CrashStartUp() { standIn_.endRun(); }

    World world;

private:
    StandIn& standIn_;
};

class CrashReportingInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setMainThread();
        // Drained before the sink is set, so lines queued earlier do not end up in this test's
        // list.
        Log::drainQueued();
        // Both sinks append to the same list, which lets a test check the order of log and trace
        // lines together.
        Log::setSink([this](LogLevel level, std::string_view text) {
            lines.push_back((level == LogLevel::Error ? "[error] " : "[info] ") +
                            std::string(text));
        });
        setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The sinks capture this, so they must be removed before the fixture goes away.
        Log::setSink({});
        setTraceSink({});
    }

    std::string status(const std::string& name) {
        // An empty result means the status was accepted; otherwise the text says what was wrong.
        return standIn->command({"crash", "status", name}, /*booted=*/false);
    }

    std::unique_ptr<StandIn> standIn = makeStartupStandIn();
    std::vector<std::string> lines;
};

TEST_F(CrashReportingInitTest, EachStatusIsAnsweredAtTheStartOfTheNextFrame) {
    struct Case {
        std::string status;
        std::string answer;  // the line the answer prints
    };
    const std::string failed =
        "[error] Not all of the crash-reporting SDK's dependencies could be resolved: ";
    const std::vector<Case> cases{
        {"available", "[crash] fatal-exceptions on"},
        {"disabled", failed + "disabled"},
        {"invalid", failed + "invalid"},
        {"missing", failed + "missing"},
        {"permission", failed + "permission"},
        {"update-required", failed + "update-required"},
        {"updating", failed + "updating"},
        {"other", failed + "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        lines.clear();
        // The status is set before the run, so it is in force when the component asks.
        ASSERT_EQ(status(c.status), "");
        CrashStartUp run(*standIn);
        // The first frame prints only the question; the answer has to wait for the next one.
        run.world.step(kFrame);
        EXPECT_EQ(lines, std::vector<std::string>{"[crash] check"});
        // The answer does not need the component: the scene may be gone by then.
        run.world.destroy(*run.world.findByPath("/CrashReporting"));
        run.world.step(kFrame);
        EXPECT_EQ(lines, (std::vector<std::string>{"[crash] check", c.answer}));
        // A third frame shows that the answer is delivered once and not repeated.
        run.world.step(kFrame);
        EXPECT_EQ(lines.size(), 2u);
    }
}

TEST_F(CrashReportingInitTest, TheStatusIsTheOutsideWorldsAndStaysAcrossRuns) {
    // An unknown status, a missing one and a misspelt subcommand must each be refused with a
    // message.
    EXPECT_NE(status("unavailable"), "");
    EXPECT_NE(standIn->command({"crash", "status"}, false), "");
    EXPECT_NE(standIn->command({"crash", "state", "missing"}, false), "");

    ASSERT_EQ(status("missing"), "");
    { CrashStartUp first(*standIn); }
    // Drops whatever the first run printed, so the count below belongs to the second run alone.
    // The status is not set again in between.
    lines.clear();
    CrashStartUp second(*standIn);
    second.world.step(kFrame);
    second.world.step(kFrame);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[1],
        "[error] Not all of the crash-reporting SDK's dependencies could be resolved: missing");
}

// ---- a crash after the start-up, in a child process ----

void callWithoutExceptions(void (*fn)()) noexcept {
    // An exception leaving a noexcept function calls std::terminate at once. Without this barrier
    // the test framework could catch it, and the process would not die as uncaught.
    fn();
}
void failBrakes() {
    throw std::runtime_error("the brakes failed");
}

struct Crash {
    const char* name;
    void (*crash)();
    std::string reason;  // the report's reason line
    std::string endsAs;  // what the process's usual end prints
};

const std::vector<Crash>& crashes() {
    // Built on first use and kept for good, so references to its rows stay valid. In the thread
    // row the exception escapes the thread's function, which terminates the whole process while
    // join waits.
    static const std::vector<Crash> table{
        {"UncaughtException", [] { callWithoutExceptions(&failBrakes); },
         "reason: uncaught exception std::runtime_error: the brakes failed",
         "terminate called after throwing an instance of 'std::runtime_error'"},
        {"UncaughtOnAnotherThread", [] { std::thread(&failBrakes).join(); },
         "reason: uncaught exception std::runtime_error: the brakes failed",
         "terminate called after throwing an instance of 'std::runtime_error'"},
        {"Terminate", [] { std::terminate(); },
         "reason: std::terminate was called without an active exception",
         "terminate called without an active exception"},
    };
    return table;
}

class CrashReportTest : public ::testing::TestWithParam<std::size_t> {};

// The child re-runs this test from the start, so the folder travels in the environment.
fs::path dataHome() {
    // The parent's first call finds no variable, makes the folder and stores its path; the child
    // inherits it and so writes where the parent will look. The variable stays set, so later rows
    // in the same process get the same path.
    if (const char* dir = std::getenv("BL_TEST_CRASH_DATA_HOME")) return dir;
    // mkdtemp replaces the six X characters in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "bluelight-crash-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    setenv("BL_TEST_CRASH_DATA_HOME", pattern.c_str(), 1);
    return pattern;
}

void startUpThenCrash(const fs::path& home, void (*crash)()) {
    // Set before the start-up, because the report folder is expected under this directory.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    Log::setMainThread();
    std::unique_ptr<StandIn> standIn = makeStartupStandIn();
    CrashStartUp run(*standIn);
    // One frame asks for the status and the next delivers the answer, so both must pass before the
    // crash.
    run.world.step(kFrame);
    run.world.step(kFrame);
    Log::info("the line before the crash");
    crash();
}

TEST_P(CrashReportTest, IsWrittenPrivatelyWithReasonAndLastLines) {
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
    const Crash& c = crashes()[GetParam()];
    const fs::path home = dataHome();
    ASSERT_FALSE(home.empty());
    const fs::path folder = home / "bluelight" / "crashes";
    // The child also runs this line, but before it crashes, so the new report survives. Clearing
    // the folder makes the count of one below meaningful.
    fs::remove_all(home / "bluelight");

    // The pattern is matched against the child's error output, which shows that the usual
    // termination message still appears after the report is written.
    EXPECT_DEATH(startUpThenCrash(home, c.crash), c.endsAs);

    ASSERT_TRUE(fs::is_directory(folder));
    // Masking with all leaves the nine access bits, which must be 0700: only the owner may enter
    // the folder.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(folder)) reports.push_back(entry.path());
    // Fatal unless there is exactly one report, because the first entry is used from here on.
    ASSERT_EQ(reports.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(reports[0].filename().string().rfind("crash-", 0), 0u);
    // Read and write for the owner alone, that is 0600.
    EXPECT_EQ(fs::status(reports[0]).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(reports[0]);
    std::stringstream text;
    text << in.rdbuf();
    const std::string report = text.str();
    // The leading newline ties the match to the start of a line, and 20 is the beginning of the
    // year.
    EXPECT_NE(report.find("\ntime: 20"), std::string::npos) << report;
    EXPECT_NE(report.find("\n" + c.reason + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\n[info] the line before the crash\n"), std::string::npos) << report;
    fs::remove_all(home);
}

// The parameter is an index into the table, so a new row is picked up by itself. Its name becomes
// part of the test's name and must therefore be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Crashes, CrashReportTest,
                         ::testing::Range<std::size_t>(0, crashes().size()),
                         [](const auto& row) { return std::string(crashes()[row.param].name); });

}  // namespace
}  // namespace bl
