/*
 * Opens a Mixer under two SDL audio drivers chosen through the environment and collects the lines
 * it reports.
 */
#include "audio/Mixer.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace bl {
namespace {

// No sound device is one line and a silent game, never a stop.
TEST(Mixer, WithoutADeviceSaysSoOnceAndGoesOnSilent) {
    // Set before the Mixer is built, since SDL reads the variable when audio starts.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    {
        // The inner block destroys the mixer before the count, so lines from closing are included.
        Mixer mixer([&](const std::string& line) { lines.push_back(line); });
        EXPECT_FALSE(mixer.isOpen());
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound ("), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("the game plays silent"), std::string::npos) << lines[0];
}

TEST(Mixer, OpensAndClosesTheDevice) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> lines;
    {
        Mixer mixer([&](const std::string& line) { lines.push_back(line); });
        EXPECT_TRUE(mixer.isOpen());
    }
    EXPECT_TRUE(lines.empty());
    SDL_Quit();
}

}  // namespace
}  // namespace bl
