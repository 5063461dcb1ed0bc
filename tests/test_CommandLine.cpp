/*
 * Feeds argument lists to CommandLine::parse and checks both outcomes. Accepted lists must fill in
 * the mode and options, with defaults where an option is absent; rejected ones must return false
 * and leave a message. No program name is passed, so a list begins with the first real argument.
 */
#include "assembly/CommandLine.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

using Mode = CommandLine::Mode;

TEST(CommandLine, ReadsEachWayOfRunning) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(CommandLine::parse(
        {"--headless", "--script", "-", "--prefs", "p.txt", "--data", "d", "--seed", "42"}, cl,
        error))
        << error;
    EXPECT_EQ(cl.mode, Mode::Headless);
    // The dash is kept as written; parsing gives it no meaning of its own.
    EXPECT_EQ(cl.script, "-");
    EXPECT_EQ(cl.prefsFile, "p.txt");
    EXPECT_EQ(cl.dataDir, "d");
    EXPECT_EQ(cl.seed, 42u);

    // Each list gets a new object, so no option can carry over from the parse before.
    CommandLine window;
    ASSERT_TRUE(
        CommandLine::parse({"--window", "--script", "s.txt", "--size", "854x480"}, window, error))
        << error;
    EXPECT_EQ(window.mode, Mode::Window);
    EXPECT_EQ(window.width, 854);
    EXPECT_EQ(window.height, 480);
    // Headless too: the canvas the driver lays out follows the shape.
    CommandLine phone;
    ASSERT_TRUE(CommandLine::parse(
        {"--headless", "--script", "s.txt", "--size", "2340x1080", "--safe-area", "132,0,132,63"},
        phone, error))
        << error;
    EXPECT_EQ(phone.width, 2340);
    EXPECT_EQ(phone.height, 1080);
    // The four numbers keep the order in which they were given.
    EXPECT_EQ(phone.safeArea, (std::array<int, 4>{132, 0, 132, 63}));

    CommandLine check;
    ASSERT_TRUE(CommandLine::parse({"--check-data"}, check, error));
    EXPECT_EQ(check.mode, Mode::CheckData);
    CommandLine desktop;
    // An empty list is valid and selects the desktop, with seed 1 and no autoplay.
    ASSERT_TRUE(CommandLine::parse({}, desktop, error));
    EXPECT_EQ(desktop.mode, Mode::Desktop);
    EXPECT_EQ(desktop.seed, 1u);
    EXPECT_FALSE(desktop.autoplay);

    CommandLine recorded;
    ASSERT_TRUE(CommandLine::parse({"--record", "run.rec"}, recorded, error)) << error;
    // Recording, like autoplay below, is an option of the desktop mode and not a mode of its own.
    EXPECT_EQ(recorded.mode, Mode::Desktop);
    EXPECT_EQ(recorded.recordFile, "run.rec");
    CommandLine demo;
    ASSERT_TRUE(CommandLine::parse({"--autoplay", "--data", "d"}, demo, error)) << error;
    EXPECT_EQ(demo.mode, Mode::Desktop);
    EXPECT_TRUE(demo.autoplay);
}

TEST(CommandLine, RejectsArgumentsThatMakeNoSense) {
    // The lists cover missing companions (headless or window without a script), missing or
    // malformed values, a size too small to accept (8x8), unknown options, and options that
    // exclude each other, such as autoplay with record.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless"},
        {"--headless", "--script"},
        {"--headless", "--script", "s", "--seed", "-1"},
        {"--headless", "--script", "s", "--check-data"},
        {"--check-data", "--script", "s"},
        {"--script", "s"},
        {"--fast"},
        {"--window"},
        {"--window", "--headless", "--script", "s"},
        {"--check-data", "--size", "640x480"},
        {"--headless", "--script", "s", "--size", "640x480", "--record", "run.rec"},
        {"--headless", "--script", "s", "--safe-area", "1,2,3"},
        {"--headless", "--script", "s", "--safe-area", "1,2,3,4,5"},
        {"--headless", "--script", "s", "--safe-area", "1,-2,3,4"},
        {"--window", "--script", "s", "--size", "640"},
        {"--window", "--script", "s", "--size", "8x8"},
        {"--window", "--script", "s", "--size", "640x480x2"},
        {"--autoplay", "--headless", "--script", "s"},
        {"--autoplay", "--record", "run.rec"},
    };
    for (const auto& args : cases) {
        CommandLine cl;
        // Starts empty, so the later check proves that the rejection itself wrote a message.
        std::string error;
        // The first argument labels a failure, so every list needs at least one entry.
        EXPECT_FALSE(CommandLine::parse(args, cl, error)) << args[0];
        EXPECT_NE(error, "");
    }
}

}  // namespace
}  // namespace bl
