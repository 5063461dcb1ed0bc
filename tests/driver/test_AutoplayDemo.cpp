#include "bot/Autoplay.h"

#include <gtest/gtest.h>

#include <sstream>

#include "DriverProbe.h"
#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "engine/SceneObject.h"
#include "engine/StandIn.h"
#include "engine/World.h"
#include "prefs/PreferenceStore.h"

namespace bl {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The demo, from the splash: through the menu into the first level, through it to its
// completion panel, on by itself into the second and through that one too.
TEST(AutoplayDemoTest, GoesFromTheSplashThroughTheFirstLevelIntoTheNext) {
    test::DriverProbe::registerOnce();
    std::ostringstream out;
    Transcript transcript(out);
    GameApp app({BL_TEST_DIR "/../data", "", 1}, transcript);
    ASSERT_EQ(app.boot(GameApp::kLaunchScene), "");
    // The stand-in's full-screen ads close after a second, as a player closes them.
    for (const auto& standIn : app.standIns())
        for (const std::string& word : standIn->commandWords())
            if (word == "ads") {
                ASSERT_EQ(standIn->command({"ads", "autoclose", "1"}, true), "");
            }
    Autoplay autoplay;
    autoplay.setDemoMode(true);
    bool wonFirst = false;
    long frame = 0;
    for (; frame < 60L * 60 * 8; ++frame) {
        World& world = *app.world();
        autoplay.beforeFrame(world, kFrame);
        world.step(kFrame);
        if (autoplay.atPanel() && app.store().getInt("UnlockLevelGamePLay") == 1) wonFirst = true;
        if (wonFirst && world.sceneName() == "Gameplay" && !autoplay.atPanel() &&
            app.store().getInt("CurrentLevelGameplay") == 1)
            break;
    }
    EXPECT_TRUE(wonFirst);
    EXPECT_EQ(app.world()->sceneName(), "Gameplay");
    EXPECT_EQ(app.store().getInt("CurrentLevelGameplay"), 1);
    // It plays the second level too, to its completion panel, which opens the third.
    for (long more = 0; more < 60L * 60 * 3 && !autoplay.atPanel(); ++more) {
        autoplay.beforeFrame(*app.world(), kFrame);
        app.world()->step(kFrame);
    }
    ASSERT_TRUE(autoplay.atPanel());
    // The unlock comes 0.5 s after the win, behind the interstitial that the win shows.
    for (int more = 0; more < 300; ++more) app.world()->step(kFrame);
    EXPECT_EQ(app.store().getInt("UnlockLevelGamePLay"), 2);
}

}  // namespace
}  // namespace bl
