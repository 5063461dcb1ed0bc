/*
 * Checks which path a log line takes. Lines from the main thread reach the sink at once, while
 * those from other threads, or from work run as one, wait in a queue until drainQueued().
 * Log::recent() records a line when it is written, whichever path it takes. Log's state is shared
 * by the process, so the fixture names the main thread, empties the queue and collects lines in
 * seen_.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bl {
namespace {

std::string formatted(LogLevel level, std::string_view text) {
    return (level == LogLevel::Error ? "[error] " : "[info] ") + std::string(text);
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setMainThread();
        Log::drainQueued();  // lines other tests' threads left behind
        // Set after the drain, so leftover lines go to the previous sink and not into seen_.
        Log::setSink([this](LogLevel level, std::string_view text) {
            seen_.push_back(formatted(level, text));
        });
    }
    void TearDown() override {
        // Drained while this fixture's sink and seen_ still exist; the sink is reset next because
        // it points at the fixture.
        Log::drainQueued();
        Log::setSink({});
    }

    std::vector<std::string> seen_;
};

TEST_F(LogTest, MainThreadLinesReachTheSinkAtOnce) {
    Log::info("a");
    Log::error("b");
    Log::write(LogLevel::Info, "c");
    EXPECT_EQ(seen_, (std::vector<std::string>{"[info] a", "[error] b", "[info] c"}));
}

TEST_F(LogTest, OtherThreadsLinesWaitForTheDrainInOrder) {
    constexpr int kLines = 500;
    auto writeLines = [](char name) {
        for (int i = 0; i < kLines; ++i) {
            std::string line(1, name);
            line += std::to_string(i);
            Log::info(line);
        }
    };
    std::thread first(writeLines, 'x');
    std::thread second(writeLines, 'y');
    first.join();
    second.join();
    // The threads have ended, yet their lines still wait: finishing a thread does not deliver
    // them.
    EXPECT_TRUE(seen_.empty());

    Log::info("main");
    ASSERT_EQ(seen_, std::vector<std::string>{"[info] main"});

    Log::drainQueued();
    // One line from the main thread plus 500 from each of the two others, 1001 in all.
    ASSERT_EQ(seen_.size(), 1u + 2 * kLines);
    int nextX = 0;
    int nextY = 0;
    for (std::size_t i = 1; i < seen_.size(); ++i) {
        const std::string& line = seen_[i];
        // "[info] " takes seven characters, so in "[info] x12" index 7 is the thread's letter and
        // the number starts at 8. Order is checked for each thread alone, since how the two
        // interleave is not fixed.
        int& next = line[7] == 'x' ? nextX : nextY;
        EXPECT_EQ(line.substr(8), std::to_string(next)) << line;
        ++next;
    }
    EXPECT_EQ(nextX, kLines);
    EXPECT_EQ(nextY, kLines);
}

TEST_F(LogTest, WorkRunAsAnotherThreadQueuesItsLinesUntilTheDrain) {
    Log::runAsOtherThread([] {
        Log::info("background");
        // Nested work is still the other thread's; leaving it does not end the outer one.
        Log::runAsOtherThread([] { Log::error("nested"); });
        Log::info("after nested");
    });
    Log::info("main");
    ASSERT_EQ(seen_, std::vector<std::string>{"[info] main"});
    Log::drainQueued();
    // The main line comes first because it skipped the queue; the other three keep the order they
    // were written in.
    EXPECT_EQ(seen_, (std::vector<std::string>{"[info] main", "[info] background", "[error] nested",
                                               "[info] after nested"}));
}

TEST_F(LogTest, WorkRunAsAnotherThreadThatThrowsLeavesTheMainThreadAsItWas) {
    // The exception must pass through to the caller, and the other-thread mark must be taken back
    // on the way. If it stayed set, the next line would be queued and seen_ would be empty.
    EXPECT_THROW(Log::runAsOtherThread([] { throw std::runtime_error("fails"); }),
                 std::runtime_error);
    Log::info("main");
    EXPECT_EQ(seen_, std::vector<std::string>{"[info] main"});
}

TEST_F(LogTest, RecentGivesTheLastLinesOldestFirst) {
    for (int i = 1; i <= 4; ++i) Log::info("recent " + std::to_string(i));
    Log::error("recent 5");
    EXPECT_EQ(Log::recent(3),
              (std::vector<std::string>{"[info] recent 3", "[info] recent 4", "[error] recent 5"}));

    std::thread other([] { Log::info("recent from another thread"); });
    other.join();
    // Recorded when written, not when it reaches the sink.
    EXPECT_EQ(Log::recent(1), std::vector<std::string>{"[info] recent from another thread"});
    // Asking for more than is held gives what there is. Only the last line is compared, since
    // earlier ones may come from other tests.
    EXPECT_EQ(Log::recent(100000).back(), "[info] recent from another thread");
}

TEST_F(LogTest, SinkMayWriteToTheLog) {
    // The sink logs from inside its own call, which would deadlock if a plain lock were held
    // around it. Only "outer" triggers the extra line, so the recursion ends after one level.
    Log::setSink([this](LogLevel level, std::string_view text) {
        seen_.push_back(formatted(level, text));
        if (text == "outer") Log::error("from the sink");
    });
    Log::info("outer");
    Log::info("after");
    EXPECT_EQ(seen_,
              (std::vector<std::string>{"[info] outer", "[error] from the sink", "[info] after"}));
}

TEST_F(LogTest, DefaultSinkPrintsLinesToStandardOutput) {
    // An empty sink means the default one, which prints.
    Log::setSink({});
    testing::internal::CaptureStdout();
    Log::info("shown");
    Log::error("failed");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[info] shown\n[error] failed\n");
}

}  // namespace
}  // namespace bl
